// Trap bands: the shared edge offset by the width, cut at both ends along the chord through the
// walk points, clipped to the region it spreads into; closed loops as rings; tapered ends where a
// junction shortened the walk.
#include "prepress/trap/trap_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "artwork/clip/measures.h"
#include "artwork/geometry/primitives.h"
#include "prepress/trap/junction_geometry.h"
#include "prepress/trap/trap_pair_builder.h"
#include "tests/prepress/trap_geometry_shapes.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_trap_test::Area;
using pexa_trap_test::Cyan;
using pexa_trap_test::Magenta;
using pexa_trap_test::Rect;
using pexa_trap_test::Region;
using pexa_trap_test::WidthAcrossX;
using pexa_trap_test::Yellow;

class TrapBandTest : public ::testing::Test {
 protected:
  TrapBandTest() {
    settings.corner = 2;
    settings.miter = -1;
    settings.outlineTolerance = 0.001;
  }

  // The pairs the builder records for `from` spreading into `to`.
  std::vector<TrapPair> Pairs(int64_t from, int64_t to, double width) {
    index.emplace(regions);
    std::vector<TrapPair> pairs;
    TrapPairBuilder(nullptr, *index, regions, pairs, result).Add(from, to, width, false, false);
    return pairs;
  }
  clip::PathsD Band(const TrapPair& pair) { return BuildTrapBand(pair, regions, settings, &*index); }

  TrapSettings settings;
  std::vector<TrapRegion> regions;
  std::optional<RegionIndex> index;
  TrapAdjacency result;
};

TEST_F(TrapBandTest, AStraightEdgeGivesAStripOfTheWidthInsideTheReceivingRegion) {
  regions = {Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
  for (int32_t corner : {2, 1, 0}) {
    SCOPED_TRACE(corner);
    settings.corner = corner;
    const std::vector<TrapPair> pairs = Pairs(0, 1, 0.1);
    ASSERT_EQ(pairs.size(), 1u);
    const clip::PathsD band = Band(pairs[0]);
    ASSERT_EQ(band.size(), 1u);
    const clip::RectD box = clip::GetBounds(band);
    EXPECT_NEAR(box.left, 1, 1e-6);
    EXPECT_NEAR(box.right, 1.1, 1e-6);
    EXPECT_NEAR(box.MinY(), 0, 1e-6);
    EXPECT_NEAR(box.MaxY(), 1, 1e-6);
    EXPECT_NEAR(Area(band), 0.1, 1e-6);
    // The same without an index: the whole of `to` clips.
    EXPECT_NEAR(Area(BuildTrapBand(pairs[0], regions, settings, nullptr)), 0.1, 1e-6);
  }
}

TEST_F(TrapBandTest, ALoopAroundARegionIsARingShapedByTheCornerStyle) {
  regions = {Region({Rect(0, 0, 1, 1)}, Cyan(), 0),
             Region(pexa_trap_test::Frame(Rect(-1, -1, 2, 2), Rect(0, 0, 1, 1)), Magenta(), 1)};
  struct Case {
    int32_t corner;
    double area;
  };
  // Miter squares the corners, bevel cuts a 0.1 x 0.1 / 2 triangle off each, round adds quarter discs.
  const Case cases[] = {{2, 0.44}, {1, 0.42}, {0, 0.4 + 0.01 * std::numbers::pi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    settings.corner = c.corner;
    const std::vector<TrapPair> pairs = Pairs(0, 1, 0.1);
    ASSERT_EQ(pairs.size(), 1u);
    ASSERT_TRUE(pairs[0].closed);
    const clip::PathsD band = Band(pairs[0]);
    EXPECT_NEAR(Area(band), c.area, settings.outlineTolerance * 4.4);
    // Outside the region it surrounds.
    EXPECT_NEAR(Area(IntersectPaths(band, {Rect(0, 0, 1, 1)})), 0, 1e-9);
  }
}

TEST_F(TrapBandTest, AWidthBelowTheSmallestGivesNoBand) {
  regions = {Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
  std::vector<TrapPair> pairs = Pairs(0, 1, 0.1);
  ASSERT_EQ(pairs.size(), 1u);
  pairs[0].width = 3e-6;
  EXPECT_TRUE(Band(pairs[0]).empty());
}

TEST_F(TrapBandTest, AJunctionLimitTapersTheBandFromThatEnd) {
  // Magenta above spreads into cyan below; yellow on the left touches the edge's start (0, 1).
  regions = {Region({Rect(0, 1, 2, 2)}, Magenta(), 0), Region({Rect(0, 0, 2, 1)}, Cyan(), 1),
             Region({Rect(-1, 0, 0, 2)}, Yellow(), 2)};
  std::vector<TrapPair> pairs = Pairs(0, 1, 0.2);
  ASSERT_EQ(pairs.size(), 1u);
  TrapPair& pair = pairs[0];
  ASSERT_EQ(pair.start.side, 1);
  ASSERT_NEAR(pair.start.point.x, 0, 1e-6);
  pair.start = ClassifyPairEnd(pair, true, regions, 0.05, &*index);
  const clip::PathsD band = Band(pair);
  struct Section {
    double x;
    double width;
  };
  // 0.05 at the junction, growing by the distance along the edge to 0.2 at 0.15, then flat up to
  // the far end, where the chord through the walk points cuts it square.
  const Section sections[] = {{0.001, 0.051}, {0.05, 0.1}, {0.1, 0.15}, {0.15, 0.2}, {1, 0.2}, {1.999, 0.2}};
  for (const Section& s : sections) {
    SCOPED_TRACE(s.x);
    EXPECT_NEAR(WidthAcrossX(band, s.x), s.width, 2e-3);
  }
  const clip::RectD box = clip::GetBounds(band);
  EXPECT_NEAR(box.left, 0, 1e-6);
  EXPECT_NEAR(box.right, 2, 1e-6);
  EXPECT_NEAR(box.MaxY(), 1, 1e-6);
}

TEST_F(TrapBandTest, ABandAlongALongDiagonalEdgeKeepsItsWholeLength) {
  // [0,100]^2 split along the zigzag through (i, i), every other vertex 0.01 higher, so the
  // shared edge is one polyline of 100 segments from corner to corner.
  clip::PathD diagonal;
  for (int i = 0; i <= 100; ++i) diagonal.push_back({double(i), i + (i % 2 ? 0.01 : 0.0)});
  clip::PathD below{{100, 0}};
  below.insert(below.end(), diagonal.begin(), diagonal.end());  // (100, 0), then up the diagonal
  clip::PathD above(diagonal.rbegin(), diagonal.rend());
  above.push_back({0, 100});
  std::reverse(above.begin(), above.end());  // counter-clockwise: (0, 100), (0, 0) up to (100, 100)
  regions = {Region({below}, Cyan(), 0), Region({above}, Magenta(), 1)};
  const std::vector<TrapPair> pairs = Pairs(0, 1, 0.3);
  ASSERT_EQ(pairs.size(), 1u);
  const clip::PathsD band = Band(pairs[0]);
  const double length = 100 * std::sqrt(2.0);
  EXPECT_NEAR(Area(band), 0.3 * length, 0.01 * 0.3 * length);

  // Sized by the larger side of the band's box alone, the cutting quad at an end stops short of
  // the far end of the diagonal, and the two cuts together leave under a third.
  clip::PathsD uncut = BuildTrapBand(pairs[0], regions, settings, nullptr);
  for (const TrapPairEnd* end : {&pairs[0].start, &pairs[0].end}) {
    const clip::PointD p = UnitDirection(end->fromWalk, end->toWalk);
    clip::PointD q(-p.y, p.x);
    const clip::PointD m = (end->fromWalk + end->toWalk) * 0.5;
    const clip::PointD neighbour = end == &pairs[0].start ? pairs[0].edge[1] : pairs[0].edge[pairs[0].edge.size() - 2];
    if ((neighbour - m).Dot(q) < 0) q = -q;
    const clip::RectD box = clip::GetBounds(uncut);
    const double x = std::max(box.Width(), box.Height()) + PointDistance(m, neighbour) + 4 * end->walk + 1;
    uncut = IntersectPaths(uncut, {{m - p * x, m + p * x, m + p * x + q * x, m - p * x + q * x}});
  }
  EXPECT_LT(Area(uncut), 0.3 * length / 3);
}

TEST_F(TrapBandTest, AnEndAtAConcaveVertexIsNotCut) {
  const clip::PathsD band{Rect(0, 0, 1, 1)};
  TrapPairEnd end;
  end.fromWalk = {0.5, -1};
  end.toWalk = {0.5, 2};
  end.walk = 0.1;
  end.corner = 4;
  EXPECT_NEAR(Area(CutBandAtEnd(band, end, {0, 0.5})), 0.5, 1e-9);  // cut along x = 0.5, keeping the left
  EXPECT_NEAR(Area(CutBandAtEnd(band, end, {1, 0.5})), 0.5, 1e-9);
  end.corner = 5;
  EXPECT_EQ(CutBandAtEnd(band, end, {0, 0.5}), band);
  // Walk points that coincide give no line to cut along.
  end.corner = 4;
  end.toWalk = {0.5, -1 + 3e-6};
  EXPECT_EQ(CutBandAtEnd(band, end, {0, 0.5}), band);
}

TEST(TrapBandWidths, TheTableKeepsTheSmallerWidthAndRefusesAnUnknownVertex) {
  BandWidthTable table;
  table.Record({1, 2}, 5);
  table.Record({1, 2}, 3);
  table.Record({1, 2}, 4);
  table.Record({7, 8}, 6);
  const clip::Path64 path{{7, 8}, {1, 2}, {9, 9}};
  EXPECT_EQ(table.BandWidthAt(path, {}, 0), 6);
  EXPECT_EQ(table.BandWidthAt(path, {}, 1), 3);
  EXPECT_EQ(pexa_test::ThrownMessage([&] { (void)table.BandWidthAt(path, {}, 2); }), "陷印交汇处变宽轮廓计算失败");
}

}  // namespace
}  // namespace pexa
