/*
 * Checks boolean operations on paths against areas that can be worked out by hand, along with ring
 * nesting, the rounding grid and the coordinate range. Closed paths mostly go through the one-call
 * functions. The tests of trees and open paths drive ClipperD instead, adding the paths first and
 * then calling Execute, which can run again on the same paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "artwork/clip/clipper.h"
#include "clip_shapes.h"

namespace {

using clip::FillRule;
using clip::PathD;
using clip::PathsD;
using clip_test::Rect;
using clip_test::Reversed;
using clip_test::TotalArea;

// Takes a plain function pointer, so a lambda passed here cannot capture. Exceptions of other
// types are not caught and fail the calling test.
std::string MessageOf(void (*run)()) {
  try {
    run();
  } catch (const clip::Clipper2Exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(ClipBoolean, OverlappingSquaresGiveAnalyticAreas) {
  const PathsD a{Rect(0, 0, 10, 10)};
  const PathsD b{Reversed(Rect(5, 5, 15, 15))};  // orientation does not matter under non-zero
  // The squares share a 5 by 5 corner: 100 + 100 - 25 = 175 for the union, 25 for the intersection
  // and 100 - 25 = 75 for the difference.
  EXPECT_NEAR(TotalArea(clip::Union(a, b, FillRule::NonZero, 6)), 175, 1e-9);
  EXPECT_NEAR(TotalArea(clip::Intersect(a, b, FillRule::NonZero, 6)), 25, 1e-9);
  EXPECT_NEAR(TotalArea(clip::Difference(a, b, FillRule::NonZero, 6)), 75, 1e-9);
  // In one set the windings add up: opposite orientations cancel in the overlap.
  EXPECT_NEAR(TotalArea(clip::Union(PathsD{a[0], Reversed(b[0])}, FillRule::NonZero, 6)), 175, 1e-9);
  // The overlap winds 1 - 1 = 0 and drops out of both squares, leaving 75 + 75 = 150.
  EXPECT_NEAR(TotalArea(clip::Union(PathsD{a[0], b[0]}, FillRule::NonZero, 6)), 150, 1e-9);
  // Both inputs run clockwise here, yet the outer ring must come out with positive area.
  for (const PathD& path : clip::Union(PathsD{Reversed(a[0])}, b, FillRule::NonZero, 6))
    EXPECT_GT(clip::Area(path), 0);
}

TEST(ClipBoolean, FillRulesOfTwoOverlappingSquares) {
  // The overlap winds +2 here and -2 in the reversed set. EvenOdd leaves it out, 200 - 2 * 25 =
  // 150, while Positive and Negative each fill only the set that winds their way.
  const PathsD ccw{Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)};
  const PathsD cw{Reversed(ccw[0]), Reversed(ccw[1])};
  struct Case {
    const PathsD* paths;
    FillRule rule;
    double area;
  } cases[] = {
      {&ccw, FillRule::NonZero, 175}, {&ccw, FillRule::EvenOdd, 150}, {&ccw, FillRule::Positive, 175},
      {&ccw, FillRule::Negative, 0},  {&cw, FillRule::Negative, 175}, {&cw, FillRule::Positive, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TotalArea(clip::Union(*c.paths, c.rule, 6)), c.area, 1e-9) << static_cast<int>(c.rule);
}

TEST(ClipBoolean, HolesComeOutNegativeInTreeOrder) {
  // A ring whose hole is drawn the other way, and an island inside the hole.
  const PathsD ring{Rect(0, 0, 10, 10), Reversed(Rect(1, 1, 9, 9)), Rect(4, 4, 6, 6)};
  // Going inwards the winding is 1, then 1 - 1 = 0 in the hole, then 0 + 1 = 1 on the island, so
  // all three outlines are kept.
  const PathsD flat = clip::Union(ring, FillRule::NonZero, 6);
  ASSERT_EQ(flat.size(), 3u);
  EXPECT_NEAR(clip::Area(flat[0]), 100, 1e-9);
  EXPECT_NEAR(clip::Area(flat[1]), -64, 1e-9);
  EXPECT_NEAR(clip::Area(flat[2]), 4, 1e-9);

  // The same input as a tree: the root carries no ring of its own, the outer ring sits at level 1,
  // and each ring is the child of the one around it.
  clip::ClipperD clipper(6);
  clipper.AddSubject(ring);
  clip::PolyTreeD tree;
  ASSERT_TRUE(clipper.Execute(clip::ClipType::Union, FillRule::NonZero, tree));
  ASSERT_EQ(tree.Count(), 1u);
  const clip::PolyPathD* outer = tree[0];
  EXPECT_FALSE(outer->IsHole());
  EXPECT_EQ(outer->Level(), 1u);
  EXPECT_NEAR(clip::Area(outer->Polygon()), 100, 1e-9);
  ASSERT_EQ(outer->Count(), 1u);
  const clip::PolyPathD* hole = outer->Child(0);
  EXPECT_TRUE(hole->IsHole());
  EXPECT_EQ(hole->Parent(), outer);
  EXPECT_NEAR(clip::Area(hole->Polygon()), -64, 1e-9);
  ASSERT_EQ(hole->Count(), 1u);
  EXPECT_FALSE(hole->Child(0)->IsHole());
  EXPECT_NEAR(clip::Area(hole->Child(0)->Polygon()), 4, 1e-9);
}

TEST(ClipBoolean, OpenSubjectsAreCutByTheClips) {
  clip::ClipperD clipper(6);
  // The line runs from x = -5 to 15 and the square covers 0 to 10 of it.
  clipper.AddOpenSubject({{{-5, 5}, {15, 5}}});
  clipper.AddClip({Rect(0, 0, 10, 10)});
  PathsD closed, open;
  ASSERT_TRUE(clipper.Execute(clip::ClipType::Intersection, FillRule::NonZero, closed, open));
  EXPECT_TRUE(closed.empty());
  ASSERT_EQ(open.size(), 1u);
  ASSERT_EQ(open[0].size(), 2u);
  // The piece may come out in either direction, hence the absolute length and the smaller x.
  EXPECT_NEAR(std::fabs(open[0][1].x - open[0][0].x), 10, 1e-9);
  EXPECT_NEAR(std::min(open[0][0].x, open[0][1].x), 0, 1e-9);

  // The second run reuses the added paths. `open` still holds the piece from the first run, which
  // must be replaced, not added to, for the count to be two.
  clip::PolyTreeD tree;
  ASSERT_TRUE(clipper.Execute(clip::ClipType::Difference, FillRule::NonZero, tree, open));
  EXPECT_EQ(tree.Count(), 0u);
  EXPECT_EQ(open.size(), 2u);  // the two pieces outside the square
}

TEST(ClipBoolean, PrecisionRoundsToItsBinaryGrid) {
  // The grid is the power of two above 10^precision: half units at precision 0, where 0.4
  // and 9.6 land on 0.5 and 9.5 (a decimal grid would give 0 and 10), and 0.2 and 9.8 on 0 and 10.
  EXPECT_EQ(TotalArea(clip::Union(PathsD{Rect(0.4, 0.4, 9.6, 9.6)}, FillRule::NonZero, 0)), 81);
  EXPECT_EQ(TotalArea(clip::Union(PathsD{Rect(0.2, 0.2, 9.8, 9.8)}, FillRule::NonZero, 0)), 100);
  // 1/128 at precision 2: 0.004 is half a step and rounds away from zero.
  EXPECT_EQ(TotalArea(clip::Union(PathsD{Rect(0.004, 0.004, 1, 1)}, FillRule::NonZero, 2)), (127.0 / 128) * (127.0 / 128));
  // 2^20 = 1,048,576 is the first power of two above 10^6. Multiples of such a step are exact in a
  // double, so the areas can be compared without a tolerance.
  const double step = std::ldexp(1.0, -20);
  const double side = (std::round(9.6 / step) - std::round(0.4 / step)) * step;
  EXPECT_EQ(TotalArea(clip::Union(PathsD{Rect(0.4, 0.4, 9.6, 9.6)}, FillRule::NonZero, 6)), side * side);
  // The constructor itself refuses the precision, before a path is added.
  EXPECT_EQ(MessageOf([] { clip::ClipperD clipper(9); }), clip::kPrecisionError);
}

TEST(ClipBoolean, CoordinatesOutOfRangeThrow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 3e12 * 2^20 is about 3.1e18, beyond 2^61 - 1 (about 2.3e18). NaN compares false with every
  // bound, so a range check has to be written to catch it.
  for (double bad : {3e12, -3e12, nan, inf}) {
    const PathsD paths{{{0, 0}, {bad, 0}, {0, 1}}};
    try {
      clip::Union(paths, FillRule::NonZero, 6);
      ADD_FAILURE() << bad;
    } catch (const clip::Clipper2Exception& e) {
      EXPECT_STREQ(e.what(), clip::kRangeError);
    }
    // The bad path is now the clip operand beside a good subject, as both sides have to be
    // checked.
    EXPECT_THROW(clip::Difference(PathsD{Rect(0, 0, 1, 1)}, paths, FillRule::NonZero, 6), clip::Clipper2Exception);
  }
  // 2e12 scales to 2e18, inside 2^61 - 1.
  EXPECT_NEAR(TotalArea(clip::Union(PathsD{Rect(0, 0, 2e12, 1)}, FillRule::NonZero, 6)), 2e12, 1);
}

}  // namespace
