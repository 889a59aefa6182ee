// How boolean results pass through points where their outline crosses itself: filled wedges
// kept apart, a pocket closed off at the point a ring of its own, horizontal edges swept from
// their start.
#include <gtest/gtest.h>

#include <vector>

#include "artwork/clip/crossing_rings.h"
#include "clip_shapes.h"

namespace {

using clip::Path64;
using clip::Paths64;

TEST(ClipCrossingRings, FilledWedgesApartPocketsOnTheirOwn) {
  struct Case {
    const char* name;
    Paths64 rings;
    size_t expected;
    size_t vertices;  // 0: as many as given
  };
  const Path64 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Case> cases = {
      {"squares at a corner", {square, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, 2, 0},
      // The hole touches the tip of a notch in its outer: one ring round both.
      {"hole at a notch", {{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}, {{5, 5}, {6, 3}, {4, 3}}}, 1, 0},
      // Holes side by side: the material above and below the point is kept apart, so the
      // holes are one ring.
      {"holes side by side", {square, {{5, 5}, {3, 4}, {1, 5}, {3, 6}}, {{5, 5}, {7, 6}, {9, 5}, {7, 4}}}, 2, 0},
      // Holes one above the other: the one the sweep (from the largest y) finishes at the point
      // is closed off there.
      {"holes one above the other", {square, {{5, 5}, {4, 7}, {5, 9}, {6, 7}}, {{5, 5}, {6, 3}, {5, 1}, {4, 3}}}, 3, 0},
      // Squares sharing an edge, or part of one (split where the other's corner lies on it),
      // run along it both ways: one ring round both.
      {"squares sharing an edge", {square, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}}, 1, 6},
      {"squares sharing part of an edge", {square, {{10, 4}, {20, 4}, {20, 20}, {10, 20}}}, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paths64 result = clip::bridge::ArrangeRings(c.rings);
    EXPECT_EQ(result.size(), c.expected);
    EXPECT_EQ(clip_test::TotalArea(result), clip_test::TotalArea(c.rings));
    size_t vertices = 0, expected_vertices = 0;
    for (const Path64& ring : result) vertices += ring.size();
    for (const Path64& ring : c.rings) expected_vertices += ring.size();
    EXPECT_EQ(vertices, c.vertices ? c.vertices : expected_vertices);
  }
}

// A hole touching itself where a horizontal edge of the operands crosses a vertical one: below
// the horizontal one part, above it the other. Which the sweep finishes first depends on the end
// from which it runs along the horizontal edge, that is on whether the operand's path comes to
// that edge from below or from above.
TEST(ClipCrossingRings, HorizontalEdgesAreSweptFromTheirStart) {
  const Paths64 rings = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}},
                         {{10, 10}, {6, 10}, {6, 14}, {10, 14}, {10, 10}, {12, 10}, {12, 8}, {10, 8}}};
  struct Case {
    const char* name;
    Paths64 operand;
    size_t expected;
  };
  const std::vector<Case> cases = {
      // Arriving from below at x = 6, the sweep runs rightwards and closes the lower part first.
      {"swept rightwards", {{{6, 10}, {12, 10}, {12, 16}, {6, 16}}}, 3},
      {"swept leftwards", {{{6, 10}, {12, 10}, {12, 4}, {6, 4}}}, 2},
      {"no operands", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paths64 result = clip::bridge::ArrangeRings(rings, {&c.operand});
    EXPECT_EQ(result.size(), c.expected);
    EXPECT_EQ(clip_test::TotalArea(result), clip_test::TotalArea(rings));
  }
}

}  // namespace

// A hole touching its outer at a point of the outer's edge. Where the operands pass on through
// the point, from below it to above it, a ring coming in along one goes on along it, as a sweep
// carries an edge on through a point it only touches: the hole stays a ring of its own. Where
// nothing tells (no operands, or a horizontal edge of theirs there, along which the sweep takes
// every edge it meets across) the filled wedges are kept apart: one ring.
TEST(ClipCrossingRings, ARingGoesOnAlongTheOperandItCameBy) {
  const Paths64 rings = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 10}}, {{0, 10}, {5, 14}, {6, 10}, {5, 6}}};
  const Path64 square{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  const Path64 notch{{0, 10}, {5, 14}, {6, 10}, {5, 6}};
  struct Case {
    const char* name;
    Paths64 operands;
    size_t expected;
  };
  const std::vector<Case> cases = {
      {"no operands", {}, 1},
      {"both paths go on through the point", {square, notch}, 2},
      // Only the outer's edge tells: the other operand turns back at the point, along neither
      // of the hole's edges.
      {"the outer's edge goes on", {square, {{0, 10}, {8, 20}, {2, 20}}}, 2},
      {"a horizontal edge through the point", {square, notch, {{-5, 10}, {10, 10}, {10, 12}, {-5, 12}}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paths64 result = clip::bridge::ArrangeRings(rings, {&c.operands});
    EXPECT_EQ(result.size(), c.expected);
    EXPECT_EQ(clip_test::TotalArea(result), clip_test::TotalArea(rings));
  }
}
