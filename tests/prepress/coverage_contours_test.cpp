// Tracing coverage grids into outlines: the crossings between pixel centres, the saddle rule,
// islands and holes, the size and node limits, the refinement onto the bilinear iso line, and
// the alpha of a trap colour grid mapped into artwork coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "artwork/clip/clipper.h"
#include "prepress/outline/coverage_contours.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

CoverageGrid Grid(int32_t width, int32_t height, std::vector<uint8_t> values) {
  return {width, height, std::move(values)};
}

// A width x height grid of 0 with the cells where `covered(x, y)` set to 255.
template <typename Covered>
CoverageGrid Painted(int32_t width, int32_t height, Covered&& covered) {
  CoverageGrid grid = Grid(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (covered(x, y)) grid.values[static_cast<size_t>(y) * width + x] = 255;
  return grid;
}

double NetArea(const clip::PathsD& paths) {
  double area = 0;
  for (const clip::PathD& p : paths) area += clip::Area(p);
  return area;
}

std::vector<clip::PointD> Sorted(clip::PathD points) {
  std::sort(points.begin(), points.end(), [](clip::PointD a, clip::PointD b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return points;
}

TEST(CoverageContours, OnePixelIsTheDiamondThroughItsEdgeMidpoints) {
  const clip::PathsD contours = TraceCoverageContours(Grid(1, 1, {255}), 127.5, false, 0);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_EQ(Sorted(contours[0]), Sorted({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}));
  // Refinement and simplification leave four points as they are.
  const clip::PathsD again = TraceCoverageContours(Grid(1, 1, {255}), 127.5, true, 0.12);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(Sorted(again[0]), Sorted(contours[0]));
}

TEST(CoverageContours, TheCrossingSitsWhereTheLevelLiesBetweenTheCentres) {
  // Level 50 lies three quarters of the way from the centre at x = 0.5 (200) to the one at 1.5
  // (0), and a quarter of the way from the outside centre at -0.5 to x = 0.5.
  const clip::PathsD contours = TraceCoverageContours(Grid(2, 1, {200, 0}), 50, false, 0);
  ASSERT_EQ(contours.size(), 1u);
  const clip::RectD box = clip::GetBounds(contours);
  EXPECT_DOUBLE_EQ(box.right, 1.25);
  EXPECT_DOUBLE_EQ(box.left, -0.25);
}

TEST(CoverageContours, SaddlesKeepTheCoveredCornersApartUnlessTheCentreIsAbove) {
  struct Case {
    std::vector<uint8_t> values;
    size_t contours;
  } cases[] = {
      {{255, 0, 0, 255}, 2},      // case 5, d = 0
      {{0, 255, 255, 0}, 2},      // case 10, d = 0
      {{255, 100, 100, 255}, 1},  // d > 0: joined through the centre
      {{100, 255, 255, 100}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    EXPECT_EQ(TraceCoverageContours(Grid(2, 2, c.values), 127.5, false, 0).size(), c.contours);
  }
}

TEST(CoverageContours, ABlockWithAHoleGivesAnOuterAndAHole) {
  const CoverageGrid grid = Painted(12, 12, [](int32_t x, int32_t y) {
    const bool block = x >= 1 && x <= 10 && y >= 1 && y <= 10;
    const bool hole = x >= 4 && x <= 7 && y >= 4 && y <= 7;
    return block && !hole;
  });
  for (bool refine : {false, true}) {
    SCOPED_TRACE(refine);
    const clip::PathsD contours = TraceCoverageContours(grid, 127.5, refine, refine ? 0.12 : 0);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_NE(clip::Area(contours[0]) > 0, clip::Area(contours[1]) > 0);
    EXPECT_NEAR(NetArea(contours), 84, 1);
  }
}

TEST(CoverageContours, NothingAboveTheLevelGivesNoContour) {
  EXPECT_TRUE(TraceCoverageContours(Grid(3, 1, {0, 127, 100}), 127.5, true, 0.12).empty());
  EXPECT_TRUE(TraceCoverageContours(Grid(2, 1, {255, 255}), 255, false, 0).empty());
}

TEST(CoverageContours, AGridWhoseValuesDoNotFillItIsRefused) {
  const std::string kSize = "铺底覆盖像素尺寸无效";
  EXPECT_EQ(ThrownMessage([] { (void)TraceCoverageContours(Grid(2, 2, {255, 0, 255}), 127.5, false, 0); }), kSize);
  EXPECT_EQ(ThrownMessage([] { (void)TraceCoverageContours(Grid(2, 2, {255, 0, 255, 0, 0}), 127.5, false, 0); }), kSize);
  EXPECT_EQ(ThrownMessage([] { (void)TraceCoverageContours(Grid(0, 1, {}), 127.5, false, 0); }), kSize);
  EXPECT_EQ(ThrownMessage([] { (void)TraceCoverageContours(Grid(1, -1, {}), 127.5, false, 0); }), kSize);
}

TEST(CoverageContours, TheNodeTableStopsPastItsLastIndex) {
  ContourNodeTable table(4);
  for (uint64_t edge = 0; edge <= kMaxContourNodeIndex; ++edge) ASSERT_EQ(FindOrAddContourNode(table, edge, {0, 0}), edge);
  // An edge still in the table costs no node.
  EXPECT_EQ(FindOrAddContourNode(table, kMaxContourNodeIndex, {1, 1}), kMaxContourNodeIndex);
  EXPECT_EQ(ThrownMessage([&] { (void)FindOrAddContourNode(table, kMaxContourNodeIndex + 1, {0, 0}); }),
            "图像铺底轮廓过于复杂，请降低精度或分批生成");
  EXPECT_EQ(table.nodes.size(), kMaxContourNodeIndex + 1);
}

TEST(CoverageContours, ACheckerboardOfMillionsOfCrossingsFailsOnTheNodeLimit) {
  const CoverageGrid board = Painted(1500, 1500, [](int32_t x, int32_t y) { return (x + y) % 2 == 0; });
  EXPECT_EQ(ThrownMessage([&] { (void)TraceCoverageContours(board, 127.5, false, 0); }),
            "图像铺底轮廓过于复杂，请降低精度或分批生成");
}

// A disc of radius r centred in an n x n grid, its edge graded over one pixel.
CoverageGrid Disc(int32_t n, double r) {
  CoverageGrid grid = Grid(n, n, std::vector<uint8_t>(static_cast<size_t>(n) * n));
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
      grid.values[static_cast<size_t>(y) * n + x] =
          static_cast<uint8_t>(std::lround(255 * std::clamp(r + 0.5 - d, 0.0, 1.0)));
    }
  return grid;
}

TEST(CoverageContours, RefinementPullsStraightVerticesOntoTheIsoLineAndLeavesCorners) {
  const CoverageGrid disc = Disc(48, 20);
  const clip::PathsD plain = TraceCoverageContours(disc, 127.5, false, 0);
  ASSERT_EQ(plain.size(), 1u);
  clip::PathD refined = plain[0];
  RefineContourVertices(refined, disc, 127.5);
  ASSERT_EQ(refined.size(), plain[0].size());
  const size_t n = refined.size();
  size_t moved = 0;
  for (size_t k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const clip::PointD before = plain[0][k];
    const double shift = std::hypot(refined[k].x - before.x, refined[k].y - before.y);
    EXPECT_LE(shift, 0.2 + 1e-12);
    const clip::PointD d1 = before - plain[0][(k + n - 1) % n];
    const clip::PointD d2 = plain[0][(k + 1) % n] - before;
    if (d1.Dot(d2) / (d1.Length() * d2.Length()) < 0.85) {
      EXPECT_EQ(refined[k], before);
    }
    if (shift == 0) continue;
    ++moved;
    EXPECT_NEAR(disc.SampleBilinear(refined[k].x, refined[k].y), 127.5, 0.5);
  }
  EXPECT_GT(moved, n / 2);

  const double truth = M_PI * 20 * 20;
  const clip::PathsD traced = TraceCoverageContours(disc, 127.5, true, 0);
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_LE(std::fabs(NetArea(traced) - truth), std::fabs(NetArea(plain) - truth));

  // Four points or fewer, and a corner between two edges, stay.
  clip::PathD square{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  RefineContourVertices(square, disc, 127.5);
  EXPECT_EQ(square, (clip::PathD{{1, 1}, {3, 1}, {3, 3}, {1, 3}}));
}

TEST(CoverageContours, TheAlphaOfAColourGridIsTracedIntoArtworkCoordinates) {
  pexapro_trap::ColorGrid grid;
  grid.width = 3;
  grid.height = 2;
  grid.bounds = {10, 20, 16, 16};  // left, top, right, bottom: 2 units a pixel, y up
  // The two left columns opaque; the inks do not count.
  grid.pixels = {{255, 0, 0, 0, 0}, {255, 9, 9, 9, 9}, {0, 255, 255, 255, 255},
                 {255, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  const clip::PathsD contours = TraceAlphaContours(grid);
  ASSERT_EQ(contours.size(), 1u);
  const clip::RectD box = clip::GetBounds(contours);
  EXPECT_NEAR(box.left, 10, 1e-6);
  EXPECT_NEAR(box.right, 14, 1e-6);
  EXPECT_NEAR(box.MinY(), 16, 1e-6);
  EXPECT_NEAR(box.MaxY(), 20, 1e-6);
  // 2 x 2 pixels less four corner triangles of an eighth, at 4 square units a pixel.
  EXPECT_NEAR(NetArea(contours), 14, 1e-6);

  grid.pixels.pop_back();
  EXPECT_EQ(ThrownMessage([&] { (void)TraceAlphaContours(grid); }), "铺底覆盖像素尺寸无效");
}

}  // namespace
}  // namespace pexa
