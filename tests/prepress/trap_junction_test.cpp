// The ends of trap pairs: the nearest point of an outline, the walks away from the shared edge
// along both outlines, the corner the `from` outline makes there and a third region touching it;
// and the region index they search with.
#include "prepress/trap/junction_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "prepress/trap/trap_pair_builder.h"
#include "tests/prepress/trap_geometry_shapes.h"

namespace pexa {
namespace {

using pexa_trap_test::Cyan;
using pexa_trap_test::Magenta;
using pexa_trap_test::Rect;
using pexa_trap_test::Region;
using pexa_trap_test::Yellow;

constexpr double kNoLimit = std::numeric_limits<double>::max();

TrapPair PairAlong(clip::PathD edge, int64_t from, int64_t to, double width) {
  TrapPair pair;
  pair.edge = std::move(edge);
  pair.from = from;
  pair.to = to;
  pair.width = width;
  return pair;
}

void ExpectPoint(clip::PointD p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(TrapRegionIndex, FindsRegionsAndTheirPathsByBox) {
  const std::vector<TrapRegion> regions{
      Region({Rect(0, 0, 1, 1), Rect(5, 0, 6, 1), Rect(2, 0, 3, 1)}, Cyan(), 0),
      Region({}, Magenta(), 1),
      Region({Rect(2.5, 0, 4, 1)}, Yellow(), 2)};
  const RegionIndex index(regions);
  EXPECT_EQ(index.regionTree.Query({2.9, 0.5, 3.1, 0.6}), (std::vector<uint64_t>{0, 2}));
  EXPECT_EQ(index.regionTree.Query({-10, -10, 10, 10}), (std::vector<uint64_t>{0, 2}));  // the empty one never
  // Paths in ascending order, touching counts.
  const clip::PathsD found = PathsInBox(index.pathTrees[0], regions[0].outline, {1, 0, 5, 1});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], regions[0].outline[0]);
  EXPECT_EQ(found[1], regions[0].outline[1]);
  EXPECT_EQ(found[2], regions[0].outline[2]);
  EXPECT_TRUE(PathsInBox(index.pathTrees[0], regions[0].outline, {3.5, 0, 4.5, 1}).empty());
}

TEST(TrapJunction, ProjectionFindsTheNearestEdgePassingOverDegenerateOnes) {
  // A duplicated first vertex makes a zero-length edge 0 at (1, 1).
  const clip::PathsD outline{{{1, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}, Rect(5, 5, 6, 6)};
  const OutlineProjection onCorner = ProjectOntoOutline(outline, {1, 1}, nullptr);
  EXPECT_EQ(onCorner.contour, 0u);
  EXPECT_EQ(onCorner.edge, 1u);
  EXPECT_EQ(onCorner.t, 0);
  EXPECT_EQ(onCorner.distanceSquared, 0);
  const OutlineProjection far = ProjectOntoOutline(outline, {5.5, 7}, nullptr);
  EXPECT_EQ(far.contour, 1u);
  EXPECT_EQ(far.edge, 2u);
  EXPECT_NEAR(far.t, 0.5, 1e-12);
  EXPECT_NEAR(far.distanceSquared, 1, 1e-12);
  // With a tree only nearby paths are searched; none near means all of them.
  const std::vector<TrapRegion> regions{Region(outline, Cyan(), 0)};
  const RegionIndex index(regions);
  EXPECT_EQ(ProjectOntoOutline(outline, {5.5, 7}, &index.pathTrees[0]).contour, 1u);
  EXPECT_EQ(ProjectOntoOutline(outline, {0.5, 0}, &index.pathTrees[0]).edge, 3u);
  const OutlineProjection nothing = ProjectOntoOutline({}, {0, 0}, nullptr);
  EXPECT_EQ(nothing.contour, 0u);
  EXPECT_EQ(nothing.distanceSquared, std::numeric_limits<double>::max());
}

TEST(TrapJunction, SideBySideRectanglesEndAtConvexCornersWalkingAwayOnBothSides) {
  const std::vector<TrapRegion> regions{Region({Rect(0, 0, 1, 1)}, Cyan(), 0),
                                        Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
  const RegionIndex index(regions);
  const TrapPair pair = PairAlong({{1, 0}, {1, 1}}, 0, 1, 0.1);
  for (const RegionIndex* tree : {static_cast<const RegionIndex*>(nullptr), &index}) {
    SCOPED_TRACE(tree ? "with the index" : "without an index");
    const TrapPairEnd start = ClassifyPairEnd(pair, true, regions, kNoLimit, tree);
    EXPECT_EQ(start.corner, 4);
    EXPECT_EQ(start.side, 2);
    ExpectPoint(start.point, 1, 0);
    ExpectPoint(start.fromWalk, 0.9, 0);
    ExpectPoint(start.toWalk, 1.1, 0);
    EXPECT_DOUBLE_EQ(start.walk, 0.1);
    const TrapPairEnd end = ClassifyPairEnd(pair, false, regions, kNoLimit, tree);
    EXPECT_EQ(end.corner, 4);
    ExpectPoint(end.point, 1, 1);
    ExpectPoint(end.fromWalk, 0.9, 1);
    ExpectPoint(end.toWalk, 1.1, 1);
    // A limit caps the walk.
    EXPECT_DOUBLE_EQ(ClassifyPairEnd(pair, false, regions, 0.05, tree).walk, 0.05);
  }
}

TEST(TrapJunction, CornersAlongAnEdgeAndAtAConcaveVertex) {
  // The `from` region's edge runs on past the shared edge's end: straight on (1). An L-shaped
  // `from` region whose inner corner holds the end: concave (5).
  struct Case {
    const char* name;
    clip::PathsD from;
    clip::PathsD to;
    clip::PathD edge;
    bool atStart;
    int32_t corner;
  };
  const Case cases[] = {
      {"straight on", {Rect(0, 0, 1, 3)}, {Rect(1, 1, 2, 2)}, {{1, 1}, {1, 2}}, true, 1},
      {"concave", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, {Rect(1, 1, 2, 2)}, {{2, 1}, {1, 1}}, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TrapRegion> regions{Region(c.from, Cyan(), 0), Region(c.to, Magenta(), 1)};
    EXPECT_EQ(ClassifyPairEnd(PairAlong(c.edge, 0, 1, 0.1), c.atStart, regions, kNoLimit, nullptr).corner, c.corner);
  }
}

TEST(TrapJunction, AThirdRegionTouchingTheEndMakesAJunction) {
  // Cyan below, magenta above left; yellow above right touches the shared edge's end at (1, 1),
  // or lies 2e-5 to the right of it (outside the 1.6e-5 reach).
  for (double gap : {0.0, 2e-5}) {
    SCOPED_TRACE(gap);
    const std::vector<TrapRegion> regions{Region({Rect(0, 0, 2, 1)}, Cyan(), 0),
                                          Region({Rect(0, 1, 1, 2)}, Magenta(), 1),
                                          Region({Rect(1 + gap, 1, 2, 2)}, Yellow(), 2)};
    const RegionIndex index(regions);
    const TrapPair pair = PairAlong({{1, 1}, {0, 1}}, 0, 1, 0.1);
    for (const RegionIndex* tree : {static_cast<const RegionIndex*>(nullptr), &index}) {
      EXPECT_EQ(ClassifyPairEnd(pair, true, regions, kNoLimit, tree).side == 1, gap == 0);
      EXPECT_NE(ClassifyPairEnd(pair, false, regions, kNoLimit, tree).side, 1);
    }
    // An overprinting or empty third region is no junction.
    std::vector<TrapRegion> overprinting = regions;
    overprinting[2].overprint = true;
    EXPECT_NE(ClassifyPairEnd(pair, true, overprinting, kNoLimit, nullptr).side, 1);
  }
}

TEST(TrapJunction, TheWalkIsAtMostHalfTheShorterPerimeter) {
  // Squares of side 0.05, perimeter 0.2; the pair's width 0.3 gives way to 0.1.
  const std::vector<TrapRegion> regions{Region({Rect(0, 0, 0.05, 0.05)}, Cyan(), 0),
                                        Region({Rect(0.05, 0, 1, 0.05)}, Magenta(), 1)};
  const TrapPairEnd end = ClassifyPairEnd(PairAlong({{0.05, 0}, {0.05, 0.05}}, 0, 1, 0.3), true, regions, kNoLimit,
                                          nullptr);
  EXPECT_NEAR(end.walk, 0.1, 1e-12);
  // Half-way round the small square from (0.05, 0): its opposite corner.
  ExpectPoint(end.fromWalk, 0, 0.05);
}

TEST(TrapJunction, APairBuilderRecordsEachStretchWithItsEndsAndCountsTheRegionPairOnce) {
  // A bar with two squares on top: two stretches, one region pair.
  std::vector<TrapRegion> regions{Region({Rect(0, 0, 5, 1)}, Cyan(), 0),
                                  Region({Rect(1, 1, 2, 2), Rect(3, 1, 4, 2)}, Magenta(), 1),
                                  Region({Rect(0, 5, 0.05, 5.05)}, Cyan(), 2),
                                  Region({Rect(0.05, 5, 1, 5.05)}, Magenta(), 3),
                                  Region({Rect(10, 0, 11, 1)}, Cyan(), 4),
                                  Region({Rect(11, 1, 12, 2)}, Magenta(), 5)};
  const RegionIndex index(regions);
  std::vector<TrapPair> pairs;
  TrapAdjacency result;
  TrapDeadline deadline = TrapDeadlineFrom(TrapClockNow());
  TrapPairBuilder builder(&deadline, index, regions, pairs, result);
  builder.Add(1, 0, 0.1234567, false, true);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(result.pairs, 1u);
  for (const TrapPair& pair : pairs) {
    EXPECT_EQ(pair.from, 1);
    EXPECT_EQ(pair.to, 0);
    EXPECT_EQ(pair.width, 0.123457);
    EXPECT_FALSE(pair.closed);
    EXPECT_TRUE(pair.blackOnly);
    EXPECT_EQ(pair.start.corner, 4);
    EXPECT_EQ(pair.end.corner, 4);
    EXPECT_EQ(pair.colorIndex, -1);
    EXPECT_FALSE(pair.sampled);
  }
  // A pullback pair is recorded but not counted; the width gives way to half the perimeter.
  builder.Add(2, 3, 0.3, true, false);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(result.pairs, 1u);
  EXPECT_TRUE(pairs[2].pullback);
  EXPECT_NEAR(pairs[2].width, 0.1, 1e-12);
  // Boxes touching at a corner: nothing longer than 6.4e-5.
  builder.Add(4, 5, 0.1, false, false);
  EXPECT_EQ(pairs.size(), 3u);
  EXPECT_EQ(result.pairs, 1u);
}

TEST(TrapJunction, ARegionInsideAnotherMakesOneClosedPair) {
  std::vector<TrapRegion> regions{Region({Rect(1, 1, 2, 2)}, Cyan(), 0),
                                  Region(pexa_trap_test::Frame(Rect(0, 0, 3, 3), Rect(1, 1, 2, 2)), Magenta(), 1)};
  const RegionIndex index(regions);
  std::vector<TrapPair> pairs;
  TrapAdjacency result;
  TrapPairBuilder builder(nullptr, index, regions, pairs, result);
  builder.Add(0, 1, 0.1, false, false);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_TRUE(pairs[0].closed);
  EXPECT_EQ(result.pairs, 1u);
}

}  // namespace
}  // namespace pexa
