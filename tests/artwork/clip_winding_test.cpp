// Boolean results against an exact winding-number sweep of their input: random
// self-intersecting polygons, shapes on a coarse grid that share edges and vertices, and nested
// paths that meet nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"
#include "clip_shapes.h"
#include "winding_sweep.h"

namespace {

using clip::ClipType;
using clip::FillRule;
using clip::PathD;
using clip::PathsD;
using clip_test::TotalArea;
using clip_test::TotalPerimeter;

// Vertices on the 1e-3 grid inside a 600-unit square.
PathD RandomPolygon(std::mt19937_64& random, size_t vertices) {
  std::uniform_int_distribution<int> coordinate(0, 600000);
  PathD path;
  for (size_t i = 0; i < vertices; ++i) path.emplace_back(coordinate(random) / 1000.0, coordinate(random) / 1000.0);
  return path;
}

// Rectangles and triangles with corners on a 10-unit grid, so that edges overlap collinearly
// and vertices touch.
PathsD GridShapes(std::mt19937_64& random, size_t count) {
  const auto grid = [&random] { return static_cast<double>(random() % 9) * 10; };
  PathsD shapes;
  while (shapes.size() < count) {
    const double x0 = grid(), y0 = grid(), x1 = grid(), y1 = grid();
    PathD shape = random() % 2 ? PathD{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}} : PathD{{x0, y0}, {x1, y1}, {grid(), grid()}};
    if (clip::Area(shape) != 0) shapes.push_back(shape);
  }
  return shapes;
}

TEST(ClipWinding, SelfIntersectingUnionsFillWhatTheirWindingsFill) {
  std::mt19937_64 random(20240611);
  for (int trial = 0; trial < 500; ++trial) {
    const PathsD input{RandomPolygon(random, 3 + random() % 198)};
    // Rounding each crossing to the 1e-6 grid moves the outline by up to half a step.
    const double tolerance = 1e-6 * TotalPerimeter(input);
    const PathsD even_odd = clip::Union(input, FillRule::EvenOdd, 6);
    const PathsD non_zero = clip::Union(input, FillRule::NonZero, 6);
    SCOPED_TRACE(trial);
    const std::vector<double> expected = clip_test::SweptAreas(
        {&input}, {[](const clip_test::Windings& w) { return w[0] % 2 != 0; },
                   [](const clip_test::Windings& w) { return w[0] != 0; }});
    EXPECT_NEAR(TotalArea(even_odd), expected[0], tolerance);
    EXPECT_NEAR(TotalArea(non_zero), expected[1], tolerance);
    EXPECT_GE(TotalArea(even_odd), 0);
    if (trial % 25 == 0) {
      // Now and then also where each result fills, not only how much: outers +1, holes -1.
      EXPECT_LE(clip_test::CheckBoolean(ClipType::Union, FillRule::EvenOdd, input, {}, even_odd).mismatch, tolerance);
      EXPECT_LE(clip_test::CheckBoolean(ClipType::Union, FillRule::NonZero, input, {}, non_zero).mismatch, tolerance);
    }
  }
}

TEST(ClipWinding, ShapesSharingEdgesAndVertices) {
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    const PathsD subjects = GridShapes(random, 1 + random() % 5);
    const PathsD clips = GridShapes(random, 1 + random() % 5);
    const double tolerance = 1e-6 * (TotalPerimeter(subjects) + TotalPerimeter(clips));
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd})
      for (ClipType type : {ClipType::Union, ClipType::Intersection, ClipType::Difference}) {
        SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << static_cast<int>(rule) << " type "
                                        << static_cast<int>(type));
        clip::ClipperD clipper(6);
        clipper.AddSubject(subjects);
        clipper.AddClip(clips);
        PathsD result;
        ASSERT_TRUE(clipper.Execute(type, rule, result));
        EXPECT_LE(clip_test::CheckBoolean(type, rule, subjects, clips, result).mismatch, tolerance);
      }
  }
}

// Polygonal circles that meet nowhere: on a lattice of sites 30 apart, each site holds nested
// circles of radius 12, 9, 6 or 3, each drawn either way and given to the subject or the clip;
// now and then a circle round all of them.
void ApartCircles(std::mt19937_64& random, PathsD& subjects, PathsD& clips) {
  const auto circle = [&random](double cx, double cy, double r) {
    const size_t n = 3 + random() % 40;
    PathD path;
    for (size_t k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979 * static_cast<double>(k) / static_cast<double>(n);
      path.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return random() % 2 ? path : clip_test::Reversed(path);
  };
  for (int site = 0; site < 9; ++site)
    for (double r : {12.0, 9.0, 6.0, 3.0})
      if (random() % 3) (random() % 2 ? subjects : clips).push_back(circle(30.0 * (site % 3), 30.0 * (site / 3), r));
  if (random() % 4 == 0) (random() % 2 ? subjects : clips).push_back(circle(30, 30, 70));
}

TEST(ClipWinding, ApartPathsFillWhatTheirWindingsFill) {
  std::mt19937_64 random(41);
  for (int trial = 0; trial < 60; ++trial) {
    PathsD subjects, clips;
    ApartCircles(random, subjects, clips);
    const double tolerance = 1e-6 * (TotalPerimeter(subjects) + TotalPerimeter(clips));
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd, FillRule::Positive, FillRule::Negative})
      for (ClipType type : {ClipType::Union, ClipType::Intersection, ClipType::Difference}) {
        SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << static_cast<int>(rule) << " type "
                                        << static_cast<int>(type));
        clip::ClipperD clipper(6);
        clipper.AddSubject(subjects);
        clipper.AddClip(clips);
        PathsD result;
        ASSERT_TRUE(clipper.Execute(type, rule, result));
        EXPECT_LE(clip_test::CheckBoolean(type, rule, subjects, clips, result).mismatch, tolerance);
        for (const PathD& path : result) EXPECT_GE(path.size(), 3u);
      }
  }
}

TEST(ClipWinding, CopiesOfApartPathsWindTogether) {
  // Copies of a path meet it everywhere, yet count as one path winding as often as they do:
  // the same way round, the other way, from another start, with a repeated vertex.
  std::mt19937_64 random(43);
  for (int trial = 0; trial < 40; ++trial) {
    PathsD subjects, clips;
    ApartCircles(random, subjects, clips);
    for (int copy = 0; copy < 6; ++copy) {
      PathsD& from = random() % 2 || clips.empty() ? subjects : clips;
      if (from.empty()) continue;
      PathD path = from[random() % from.size()];
      std::rotate(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(random() % path.size()), path.end());
      if (random() % 2) path = clip_test::Reversed(path);
      if (random() % 3 == 0) path.insert(path.begin() + 1, path[1]);
      from.push_back(path);
    }
    const double tolerance = 1e-6 * (TotalPerimeter(subjects) + TotalPerimeter(clips));
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd, FillRule::Positive, FillRule::Negative})
      for (ClipType type : {ClipType::Union, ClipType::Intersection, ClipType::Difference}) {
        SCOPED_TRACE(testing::Message() << "trial " << trial << " rule " << static_cast<int>(rule) << " type "
                                        << static_cast<int>(type));
        clip::ClipperD clipper(6);
        clipper.AddSubject(subjects);
        clipper.AddClip(clips);
        PathsD result;
        ASSERT_TRUE(clipper.Execute(type, rule, result));
        EXPECT_LE(clip_test::CheckBoolean(type, rule, subjects, clips, result).mismatch, tolerance);
        for (const PathD& path : result) EXPECT_GE(path.size(), 3u);
      }
  }
}

TEST(ClipWinding, OverlappingCollinearEdgesKeepTheirFilledTriangle) {
  // The triangle (260,0) (270,0) (290,40) winds once, but the library emits it as a hole.
  const PathsD input{{{290, 40}, {160, 0}, {320, 0}},
                     {{330, 0}, {270, 0}, {290, 40}, {260, 0}, {250, 0}, {170, 60}, {420, 80}}};
  const double expected = clip_test::SweptArea({&input}, [](const clip_test::Windings& w) { return w[0] != 0; });
  EXPECT_NEAR(expected, 10267.272727, 1e-6);
  EXPECT_NEAR(TotalArea(pexa::UnionPaths(input)), expected, 1e-4);

  // The same through a polygon tree: the mended ring sits at the level of an outer polygon.
  clip::ClipperD clipper(6);
  clipper.AddSubject(input);
  clip::PolyTreeD tree;
  ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, tree));
  double tree_area = 0;
  for (const auto& outer : tree) {
    tree_area += clip::Area(outer->Polygon());
    EXPECT_GT(clip::Area(outer->Polygon()), 0);
    for (const auto& hole : *outer) tree_area += clip::Area(hole->Polygon());
  }
  EXPECT_NEAR(tree_area, expected, 1e-4);
}

}  // namespace
