// The tidy of the white craft's traced outlines: the speck rule by area and span, the knockout
// and minimum-area switches, stair steps removed while corners stay, and the area guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/outline/white_outline_tidy.h"

namespace pexa {
namespace {

constexpr double kMm = 2.834645669291339;  // at scale 1
constexpr double kArcTolerance = 0.008503937007874015;

double NetArea(const clip::PathsD& paths) {
  double area = 0;
  for (const clip::PathD& p : paths) area += clip::Area(p);
  return area;
}

clip::PathD Rectangle(double left, double bottom, double width, double height) {
  return {{left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}};
}

// A w x w square (millimetres) with its corners cut by c, as artwork units, at (x, y) mm.
clip::PathD CutSquare(double x, double y, double w, double c) {
  const clip::PathD mm = {{x + c, y},     {x + w - c, y}, {x + w, y + c},     {x + w, y + w - c},
                          {x + w - c, y + w}, {x + c, y + w}, {x, y + w - c}, {x, y + c}};
  clip::PathD out;
  for (clip::PointD p : mm) out.push_back(p * kMm);
  return out;
}

TEST(WhiteOutlineTidy, ATracedSquareComesBackAsItsFourCorners) {
  // 10 mm at 600 dpi: 236 pixels of 0.12 points.
  constexpr int32_t kSide = 236;
  CoverageGrid grid;
  grid.width = grid.height = kSide + 4;
  grid.values.assign(static_cast<size_t>(grid.width) * grid.height, 0);
  for (int32_t y = 2; y < kSide + 2; ++y)
    for (int32_t x = 2; x < kSide + 2; ++x) grid.values[static_cast<size_t>(y) * grid.width + x] = 255;
  const clip::PathsD loops = TraceCoverageContours(grid, 127.5, false, 0);
  ASSERT_EQ(loops.size(), 1u);
  // With a point at every pixel step along the edges, as the tracer's loops have them.
  clip::PathsD traced(1);
  const clip::PathD& loop = loops[0];
  for (size_t k = 0; k < loop.size(); ++k) {
    const clip::PointD a = loop[k];
    const clip::PointD b = loop[(k + 1) % loop.size()];
    const int steps = std::max(1, static_cast<int>(std::lround((b - a).Length())));
    for (int i = 0; i < steps; ++i) {
      const clip::PointD p = a + (b - a) * (static_cast<double>(i) / steps);
      traced[0].push_back({p.x * 0.12, 100 - p.y * 0.12});
    }
  }
  ASSERT_GT(traced[0].size(), 900u);

  const clip::PathsD tidy = TidyWhiteOutline(traced, kMm, kArcTolerance, false, 0.32, 0.09);
  ASSERT_EQ(tidy.size(), 1u);
  EXPECT_EQ(tidy[0].size(), 4u);
  const double side = kSide * 0.12;
  EXPECT_NEAR(NetArea(tidy), side * side, 0.005 * side * side);
  // No corner is rounded off: every point lies within a pixel of a corner of the square.
  for (clip::PointD p : tidy[0]) {
    const double dx = std::min(std::fabs(p.x - 0.24), std::fabs(p.x - 0.24 - side));
    const double dy = std::min(std::fabs(p.y - (100 - 0.24)), std::fabs(p.y - (100 - 0.24 - side)));
    EXPECT_LE(std::hypot(dx, dy), 0.12) << p.x << ", " << p.y;
  }
}

TEST(WhiteOutlineTidy, SpecksGoUnlessLongOrKnockedOutOrTheMinimumIsZero) {
  // 0.05 mm² each: a speck in a 0.3 x 0.3 mm box, and a hairline 1 mm long.
  const clip::PathD speck = CutSquare(0, 0, 0.3, std::sqrt(0.02));
  const clip::PathD hairline = Rectangle(5 * kMm, 0, 1 * kMm, 0.05 * kMm);
  ASSERT_NEAR(clip::Area(speck), 0.05 * kMm * kMm, 1e-9);
  ASSERT_NEAR(clip::Area(hairline), 0.05 * kMm * kMm, 1e-9);
  struct Case {
    const char* name;
    bool knockout;
    double minArea;
    size_t kept;
  } cases[] = {
      {"defaults: the speck goes, the hairline stays", false, 0.09, 1},
      {"knockout outlines keep every speck", true, 0.09, 2},
      {"no minimum area keeps every speck", false, 0, 2},
      {"a minimum below the speck keeps it", false, 0.04, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const clip::PathsD tidy = TidyWhiteOutline({speck, hairline}, kMm, kArcTolerance, c.knockout, 0.32, c.minArea);
    ASSERT_EQ(tidy.size(), c.kept);
    const clip::RectD box = clip::GetBounds(tidy);
    EXPECT_NEAR(box.right, 6 * kMm, 1e-6);
    EXPECT_NEAR(box.left, c.kept == 1 ? 5 * kMm : 0, 1e-6);
  }
}

TEST(WhiteOutlineTidy, WithoutSmoothingOnlyTheUnionAndItsCollinearPointsChange) {
  // Two overlapping rectangles with points along their edges.
  const clip::PathD a = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
  const clip::PathD b = {{5, 5}, {15, 5}, {15, 15}, {10, 15}, {5, 15}};
  const clip::PathsD tidy = TidyWhiteOutline({a, b}, kMm, kArcTolerance, false, 0, 0.09);
  ASSERT_EQ(tidy.size(), 1u);
  EXPECT_EQ(tidy[0].size(), 8u);
  EXPECT_NEAR(NetArea(tidy), 175, 1e-9);
}

TEST(WhiteOutlineTidy, StairStepsOfATracedDiscAreSmoothedOntoTheCircle) {
  // A disc of 5 mm radius traced from 0.12-point pixels.
  const double radius = 5 * kMm;
  const double pixels = radius / 0.12;
  CoverageGrid grid;
  grid.width = grid.height = static_cast<int32_t>(2 * pixels) + 8;
  const double centre = grid.width / 2.0;
  grid.values.assign(static_cast<size_t>(grid.width) * grid.height, 0);
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x)
      if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) <= pixels) grid.values[static_cast<size_t>(y) * grid.width + x] = 255;
  clip::PathsD traced = TraceCoverageContours(grid, 127.5, false, 0);
  ASSERT_EQ(traced.size(), 1u);
  for (clip::PointD& p : traced[0]) p = {(p.x - centre) * 0.12, (centre - p.y) * 0.12};

  const clip::PathsD tidy = TidyWhiteOutline(traced, kMm, kArcTolerance, false, 0.32, 0.09);
  ASSERT_EQ(tidy.size(), 1u);
  EXPECT_LT(tidy[0].size(), traced[0].size() / 2);
  EXPECT_NEAR(std::fabs(NetArea(tidy)), M_PI * radius * radius, 0.005 * M_PI * radius * radius);
  for (clip::PointD p : tidy[0]) EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.12);
}

TEST(WhiteOutlineTidy, AContourThatSmoothingWouldShrinkByMoreThanAFifthStays) {
  // A 64-gon of radius 3 units with a point halfway along every other edge; corners on a grid
  // of 1/32, so that the midpoints lie exactly on their edges at six decimals.
  auto corner = [](int k) {
    return clip::PointD(std::round(96 * std::cos(2 * M_PI * k / 64)) / 32, std::round(96 * std::sin(2 * M_PI * k / 64)) / 32);
  };
  clip::PathD polygon;
  clip::PathD corners;
  for (int k = 0; k < 64; ++k) {
    corners.push_back(corner(k));
    polygon.push_back(corner(k));
    if (k % 2 == 0) polygon.push_back((corner(k) + corner(k + 1)) / 2);
  }
  // Smoothing 0.5 would lose more than a fifth of the area: only the midpoints go.
  const clip::PathsD kept = TidyWhiteOutline({polygon}, kMm, kArcTolerance, true, 0.5, 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].size(), clip::TrimCollinear(corners, 6).size());
  EXPECT_NEAR(NetArea(kept), clip::Area(corners), 1e-4);
  // At 0.32 the loss stays below a fifth and the smoothed contour is taken.
  const clip::PathsD smoothed = TidyWhiteOutline({polygon}, kMm, kArcTolerance, true, 0.32, 0);
  ASSERT_EQ(smoothed.size(), 1u);
  EXPECT_LT(smoothed[0].size(), kept[0].size());
  EXPECT_LT(NetArea(smoothed), 0.95 * clip::Area(corners));
  EXPECT_GT(NetArea(smoothed), 0.8 * clip::Area(corners));
}

}  // namespace
}  // namespace pexa
