// Shared edges of two colour regions: the first region's outline where it runs within the
// tolerance of the second, in the first outline's direction, joined and trimmed.
#include "prepress/trap/shared_edges.h"

#include <gtest/gtest.h>

#include "artwork/geometry/primitives.h"
#include "tests/prepress/trap_geometry_shapes.h"

namespace pexa {
namespace {

using pexa_trap_test::Frame;
using pexa_trap_test::Rect;
using pexa_trap_test::Reversed;

constexpr double kTol = 4e-6;

double Length(const clip::PathD& line) {
  double length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += PointDistance(line[i - 1], line[i]);
  return length;
}

void ExpectPoint(clip::PointD p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
}

TEST(TrapSharedEdges, SideBySideSquaresShareTheirCommonSideInTheFirstOutlinesDirection) {
  const clip::PathsD right{Rect(1, 0, 2, 1)};
  struct Case {
    const char* name;
    clip::PathD first;
    clip::PointD from, to;
  };
  const Case cases[] = {
      {"counter-clockwise", Rect(0, 0, 1, 1), {1, 0}, {1, 1}},
      {"clockwise", Reversed(Rect(0, 0, 1, 1)), {1, 1}, {1, 0}},
      // Opened at (1, 0.5): the two pieces either side of the start are joined into one.
      {"starting on the shared side", {{1, 0.5}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}, {1, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const clip::PathsD edges = FindSharedEdges({c.first}, right, kTol);
    ASSERT_EQ(edges.size(), 1u);
    ExpectPoint(edges[0].front(), c.from.x, c.from.y);
    ExpectPoint(edges[0].back(), c.to.x, c.to.y);
    EXPECT_NEAR(Length(edges[0]), 1, 1e-6);
    for (const clip::PointD& p : edges[0]) EXPECT_NEAR(p.x, 1, 1e-6);
  }
}

TEST(TrapSharedEdges, ASquareInAFrameSharesOneClosedLoop) {
  const clip::PathsD edges = FindSharedEdges({Rect(1, 1, 2, 2)}, Frame(Rect(0, 0, 3, 3), Rect(1, 1, 2, 2)), kTol);
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ(edges[0].front(), edges[0].back());
  EXPECT_NEAR(Length(edges[0]), 4, 1e-6);
}

TEST(TrapSharedEdges, ACornerTouchGivesOnlyTinyPiecesAndAGapGivesNothing) {
  const clip::PathsD corner = FindSharedEdges({Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}, kTol);
  for (const clip::PathD& piece : corner) EXPECT_LE(Length(piece), 6.4e-5);
  EXPECT_TRUE(FindSharedEdges({Rect(0, 0, 1, 1)}, {Rect(1.00001, 0, 2, 1)}, kTol).empty());
  EXPECT_TRUE(FindSharedEdges({}, {Rect(1, 0, 2, 1)}, kTol).empty());
  EXPECT_TRUE(FindSharedEdges({Rect(0, 0, 1, 1)}, {}, kTol).empty());
}

TEST(TrapSharedEdges, TwoStretchesAroundANotchStayApart) {
  // A U around a square plug: the plug meets it on three sides, one stretch; the bar below the U
  // meets the plug on none.
  const clip::PathsD u{{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}};
  const clip::PathsD edges = FindSharedEdges({Rect(1, 1, 2, 2)}, u, kTol);
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_NEAR(Length(edges[0]), 3, 1e-6);
  // Two squares on the top of a bar meet it along two separate stretches, each reaching the
  // tolerance past the squares' sides (a straight piece has no stub to trim).
  const clip::PathsD two = FindSharedEdges({Rect(0, 0, 5, 1)}, {Rect(1, 1, 2, 2), Rect(3, 1, 4, 2)}, kTol);
  ASSERT_EQ(two.size(), 2u);
  for (const clip::PathD& line : two) EXPECT_NEAR(Length(line), 1 + 2 * kTol, 1e-6);
}

}  // namespace
}  // namespace pexa
