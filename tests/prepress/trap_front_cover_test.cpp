// What the regions in front leave of an outline: whatever way it is settled (by the library, or
// by winding tests for paths that stay clear of the outline), it is the outline minus the front
// paths under the non-zero rule.
#include "prepress/trap/front_cover.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "artwork/clip/measures.h"
#include "tests/prepress/trap_geometry_shapes.h"

namespace pexa {
namespace {

using pexa_trap_test::Area;
using pexa_trap_test::Frame;
using pexa_trap_test::Rect;
using pexa_trap_test::Reversed;

// Each entry points into `paths`, so the argument must outlive the result. A temporary is fine
// within the one call expression. The last field is the path's position in the list.
std::vector<FrontPath> Refer(const clip::PathsD& paths) {
  std::vector<FrontPath> front;
  for (const clip::PathD& path : paths)
    front.push_back({&path, clip::GetBounds(path), 0, static_cast<uint64_t>(&path - paths.data())});
  return front;
}

TEST(TrapFrontCover, TheVisiblePartIsTheOutlineLessTheFrontPaths) {
  // A ring between the squares of half-sides 1 and 2 around the origin.
  const clip::PathsD ring = Frame(Rect(-2, -2, 2, 2), Rect(-1, -1, 1, 1));
  struct Case {
    const char* name;
    clip::PathsD front;
    double visible;
  };
  // The ring's area is 16 - 4 = 12. A cut 0.5 wide and 1 high on its body leaves 11.5. A square
  // and its reversed twin wind to 1 - 1 = 0, so together they cover nothing.
  const Case cases[] = {
      {"a square inside the hole", {Rect(-0.5, -0.5, 0.5, 0.5)}, 12},
      {"a ring around it", Frame(Rect(-4, -4, 4, 4), Rect(-3, -3, 3, 3)), 12},
      {"a square over all of it", {Rect(-3, -3, 3, 3)}, 0},
      {"the same square twice, one reversed", {Rect(-3, -3, 3, 3), Reversed(Rect(-3, -3, 3, 3))}, 12},
      {"a square far off", {Rect(10, 10, 11, 11)}, 12},
      {"a square on its body", {Rect(1.25, -0.5, 1.75, 0.5)}, 11.5},
      {"a square across its edge", {Rect(1.5, -0.5, 2.5, 0.5)}, 11.5},
      {"a square touching its edge from outside", {Rect(2, -0.5, 3, 0.5)}, 12},
      {"a cover and a cut", {Rect(-3, -3, 3, 3), Rect(1.5, -0.5, 2.5, 0.5)}, 0},
      {"a clear square and a cut", {Rect(-0.5, -0.5, 0.5, 0.5), Rect(1.5, -0.5, 2.5, 0.5)}, 11.5},
      {"a cover with a hole that holds the ring", Frame(Rect(-5, -5, 5, 5), Rect(-3, -3, 3, 3)), 12},
      {"a cover with a hole inside the ring's hole", Frame(Rect(-5, -5, 5, 5), Rect(-0.5, -0.5, 0.5, 0.5)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const clip::PathsD visible = SubtractFrontPaths(ring, Refer(c.front));
    EXPECT_NEAR(Area(visible), c.visible, 1e-9);
    // Checked against the plain difference as well, so every shortcut must agree with the library
    // on the same input.
    EXPECT_NEAR(Area(visible), Area(DifferencePaths(ring, c.front)), 1e-9);
  }
  // Compared point for point, not by area: with nothing in front the outline comes back unchanged.
  EXPECT_EQ(SubtractFrontPaths(ring, {}), ring);
  EXPECT_TRUE(SubtractFrontPaths({}, Refer({Rect(0, 0, 1, 1)})).empty());
}

TEST(TrapFrontCover, BoxQueriesMatchTheTreesOwn) {
  std::vector<clip::RectD> boxes;
  // The boxes have side 1.5 and stand one unit apart, so neighbours overlap. The integer division
  // gives the row.
  for (int i = 0; i < 100; ++i) boxes.push_back({double(i % 10), double(i / 10), i % 10 + 1.5, i / 10 + 1.5});
  boxes.push_back(clip::InvalidRectD);
  const BoxTree tree(boxes);
  // The stale 42 shows that a query replaces what the vector held.
  std::vector<uint64_t> hits{42};
  // The queries hit some boxes, the whole field, and none, as the field ends at 10.5.
  for (const clip::RectD& q : {clip::RectD{2.5, 2.5, 3.5, 3.5}, clip::RectD{-5, -5, 50, 50}, clip::RectD{20, 20, 21, 21}}) {
    QueryBoxes(tree, q, hits);
    EXPECT_EQ(hits, tree.Query(q));
    // With false the order of the hits is not relied on, hence the sort before comparing.
    QueryBoxes(tree, q, hits, false);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, tree.Query(q));
  }
}

}  // namespace
}  // namespace pexa
