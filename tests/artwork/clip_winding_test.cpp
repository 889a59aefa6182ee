// Boolean results against an exact winding-number sweep of their input: random
// self-intersecting polygons and shapes on a coarse grid that share edges and vertices.
#include <gtest/gtest.h>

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
