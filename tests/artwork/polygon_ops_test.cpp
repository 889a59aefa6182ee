#include "artwork/geometry/polygon_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "clip_shapes.h"

namespace {

using clip::PathD;
using clip::PathsD;
using clip::PointD;
using clip_test::Rect;
using clip_test::Reversed;
using clip_test::TotalArea;

std::vector<double> Areas(const PathsD& paths) {
  std::vector<double> areas;
  for (const PathD& path : paths) areas.push_back(clip::Area(path));
  return areas;
}

void ExpectAreas(const PathsD& paths, const std::vector<double>& expected) {
  const std::vector<double> actual = Areas(paths);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

// For results whose order is the library's own.
void ExpectAreasInAnyOrder(const PathsD& paths, std::vector<double> expected) {
  PathsD sorted = paths;
  std::sort(sorted.begin(), sorted.end(), [](const PathD& a, const PathD& b) { return clip::Area(a) < clip::Area(b); });
  std::sort(expected.begin(), expected.end());
  ExpectAreas(sorted, expected);
}

TEST(PolygonOps, EmptyOperandsAnswerWithoutTheLibrary) {
  // Clockwise and starting mid-edge: only an untouched copy keeps that.
  const PathsD x{{{5, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}};
  EXPECT_EQ(pexa::UnionPathSets({}, x), x);
  EXPECT_EQ(pexa::UnionPathSets(x, {}), x);
  EXPECT_EQ(pexa::DifferencePaths(x, {}), x);
  EXPECT_TRUE(pexa::DifferencePaths({}, x).empty());
  EXPECT_TRUE(pexa::IntersectPaths({}, x).empty());
  EXPECT_TRUE(pexa::IntersectPaths(x, {}).empty());
}

TEST(PolygonOps, BooleanAreas) {
  const PathsD a{Rect(0, 0, 10, 10)};
  const PathsD b{Rect(5, 5, 15, 15)};
  ExpectAreas(pexa::UnionPathSets(a, b), {175});
  ExpectAreas(pexa::IntersectPaths(a, b), {25});
  ExpectAreas(pexa::DifferencePaths(a, b), {75});
  ExpectAreas(pexa::UnionPaths({a[0], b[0]}), {175});
  // Drawn the other way, the second square cancels the first where they overlap.
  EXPECT_NEAR(TotalArea(pexa::UnionPaths({a[0], Reversed(b[0])})), 150, 1e-9);
}

TEST(PolygonOps, OffsetUnitesFirstAndMapsJoins) {
  // Below 1e-10 only the union happens.
  ExpectAreas(pexa::OffsetPaths({Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, 5e-11, 2, 2, 0), {175});
  // Once united, a clockwise square is an outer polygon like the other and grows too.
  EXPECT_NEAR(TotalArea(pexa::OffsetPaths({Rect(0, 0, 10, 10), Reversed(Rect(20, 20, 30, 30))}, 1, 2, 2, 0)), 288,
              1e-6);

  const PathsD square{Rect(0, 0, 10, 10)};
  struct Case {
    int32_t join;
    double area;
    double tolerance;
  } cases[] = {
      {0, 140 + 3.14159265358979, 2 * 3.1416 * 0.01}, {1, 142, 1e-6}, {2, 144, 1e-6}, {7, 144, 1e-6}, {-1, 144, 1e-6},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TotalArea(pexa::OffsetPaths(square, 1, c.join, 2, 0.01)), c.area, c.tolerance) << c.join;
    EXPECT_NEAR(TotalArea(pexa::OffsetPaths(square, -1, c.join, 2, 0.01)), 64, 1e-6) << c.join;
  }
}

TEST(PolygonOps, UnionTreeTidyByAreaAndSize) {
  const PathD ring_outer = Rect(0, 0, 10, 10);
  const PathD ring_hole = Reversed(Rect(1, 1, 9, 9));  // net area 36
  struct Case {
    const char* name;
    PathsD input;
    double min_area, min_size;
    std::vector<double> areas;  // signed, in result order
  } cases[] = {
      {"area keeps 4x4, drops 3x3", {Rect(0, 0, 4, 4), Rect(10, 0, 13, 3)}, 10, 0, {16}},
      {"size keeps 3x3 too", {Rect(0, 0, 4, 4), Rect(10, 0, 13, 3)}, 10, 2.5, {16, 9}},
      {"size is strict", {Rect(10, 0, 13, 3)}, 10, 3, {}},
      {"exact area is kept", {Rect(0, 0, 4, 4)}, 16, 0, {16}},
      {"ring dropped with its hole, small island too", {ring_outer, ring_hole, Rect(4, 4, 6, 6)}, 40, 0, {}},
      {"island in a dropped ring judged alone", {ring_outer, ring_hole, Rect(1.5, 1.5, 8.5, 8.5)}, 40, 0, {49}},
      {"outer, its hole, then the island", {ring_outer, ring_hole, Rect(4, 4, 6, 6)}, 3, 0, {100, -64, 4}},
      {"a large ring survives by size", {ring_outer, ring_hole}, 40, 5, {100, -64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAreas(pexa::CollectUnionTree(c.input, c.min_area, c.min_size), c.areas);
  }
}

TEST(PolygonOps, SimplifyThenTidy) {
  // A dent 0.5 deep in the bottom edge: simplified away at tolerance 1, kept without.
  const PathD dented{{0, 0}, {5, 0.5}, {10, 0}, {10, 10}, {0, 10}};
  const PathD speck = Rect(20, 20, 21, 21);
  ExpectAreas(pexa::SimplifyContoursAndUnion({dented, speck}, 1, 2), {100});
  ExpectAreasInAnyOrder(pexa::SimplifyContoursAndUnion({dented, speck}, 0, 0.5), {97.5, 1});
  // Overlapping contours are united after simplifying.
  ExpectAreas(pexa::SimplifyContoursAndUnion({dented, Rect(5, 5, 15, 15)}, 1, 0), {175});
}

TEST(PolygonOps, RangeErrorPassesThrough) {
  const PathsD bad{{{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0, 1}}};
  for (auto run : {+[](const PathsD& p) { pexa::CollectUnionTree(p, 0, 0); },
                   +[](const PathsD& p) { pexa::OffsetPaths(p, 1, 0, 2, 0); },
                   +[](const PathsD& p) { pexa::UnionPathSets(p, {Rect(0, 0, 1, 1)}); }}) {
    try {
      run(bad);
      ADD_FAILURE();
    } catch (const clip::Clipper2Exception& e) {
      EXPECT_STREQ(e.what(), "Values exceed permitted range");
    }
  }
}

TEST(PolygonOps, ComposeCutsOldPaintBeforeAddingNew) {
  const pexa::RegionPair below{{Rect(0, 0, 10, 10)}, {}};
  const pexa::RegionPair covering{{Rect(20, 0, 22, 2)}, {Rect(-1, -1, 11, 11)}};
  const pexa::RegionPair all_cut = pexa::ComposeRegionPair(below, covering);
  ExpectAreas(all_cut.paint, {4});
  ExpectAreas(all_cut.knockout, {144});

  // Half cut away, and the new paint lies inside the new knockout.
  const pexa::RegionPair half{{Rect(6, 0, 8, 10)}, {Rect(5, 0, 15, 10)}};
  const pexa::RegionPair composed = pexa::ComposeRegionPair(below, half);
  EXPECT_NEAR(TotalArea(composed.paint), 50 + 20, 1e-9);
  EXPECT_NEAR(TotalArea(pexa::ComposeRegionPair(composed, half).knockout), 100, 1e-9);
}

TEST(PolygonOps, PointInRegionOnEdgesAndHoles) {
  const PathD square = Rect(0, 0, 10, 10);
  struct Case {
    PointD q;
    bool inside;
  } cases[] = {{{5, 5}, true},  {{5, 0}, true},   {{0, 5}, true},    {{5, 10}, false},
               {{10, 5}, false}, {{15, 5}, false}, {{5, -1e-9}, false}};
  for (const PathD& path : {square, Reversed(square)})
    for (const Case& c : cases) EXPECT_EQ(pexa::PathsContainPoint({path}, c.q), c.inside) << c.q.x << "," << c.q.y;

  EXPECT_FALSE(pexa::PathsContainPoint({square, Reversed(Rect(2, 2, 8, 8))}, {5, 5}));
  EXPECT_TRUE(pexa::PathsContainPoint({square, Rect(2, 2, 8, 8)}, {5, 5}));  // windings add up
  EXPECT_TRUE(pexa::PathsContainPoint({square, Reversed(Rect(2, 2, 8, 8))}, {1, 5}));
  EXPECT_FALSE(pexa::PathsContainPoint({}, {0, 0}));
  EXPECT_FALSE(pexa::PathsContainPoint({square}, {std::numeric_limits<double>::quiet_NaN(), 5}));
}

TEST(PolygonOps, BoundsPerPathInOrder) {
  const std::vector<clip::RectD> boxes = pexa::BoundsOfPaths({Rect(1, 2, 3, 4), {}, {{-1, 5}, {2, -3}}});
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], clip::RectD(1, 2, 3, 4));
  EXPECT_EQ(boxes[1], clip::InvalidRectD);
  EXPECT_EQ(boxes[2], clip::RectD(-1, -3, 2, 5));
}

TEST(PolygonOps, NothingWithAreaTidiesToNothing) {
  const PathsD sliver{{{0, 0}, {10, 0}, {20, 0}}};
  for (const PathsD& input : {PathsD{}, sliver, PathsD{{{5, 5}}}}) {
    SCOPED_TRACE(input.size());
    EXPECT_TRUE(pexa::CollectUnionTree(input, 0, 0).empty());
    EXPECT_TRUE(pexa::SimplifyContoursAndUnion(input, 0.5, 0).empty());
    EXPECT_TRUE(pexa::UnionPaths(input).empty());
  }
}

TEST(PolygonOps, OffsetArcToleranceHasAFloor) {
  // A star of 1,000 spikes grown with a 1e-9 tolerance: the floor of 1e-3 keeps a few dozen
  // steps per spike instead of tens of thousands.
  PathD star;
  for (int i = 0; i < 2000; ++i) {
    const double a = 3.14159265358979323846 * i / 1000;
    const double r = i % 2 ? 200 : 280;
    star.emplace_back(300 + r * std::cos(a), 300 + r * std::sin(a));
  }
  const PathsD fine = pexa::OffsetPaths({star}, 2, 0, 2, 1e-9);
  const PathsD floor = pexa::OffsetPaths({star}, 2, 0, 2, 1e-3);
  EXPECT_LT(clip_test::VertexCount(fine), 100000u);
  EXPECT_EQ(fine, floor);
  // Below the default (1/500 of the offset) the floor never coarsens: a tiny offset keeps it.
  EXPECT_EQ(pexa::OffsetPaths({Rect(0, 0, 1, 1)}, 0.1, 0, 2, 1e-5), pexa::OffsetPaths({Rect(0, 0, 1, 1)}, 0.1, 0, 2, 0));
}

}  // namespace
