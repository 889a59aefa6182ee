// The colour grid's point lookup: clamping at every edge, the removed white background, and the
// nearest opaque pixel for a half-transparent one in its scan order.
#include <gtest/gtest.h>

#include "prepress/trap/color_grid.h"

namespace pexapro_trap {
namespace {

// A 3 by 3 grid of 0.12-unit cells (600 pixels per inch at scale 1) from (10, 20) down-right;
// every pixel opaque with its index + 1 as cyan.
ColorGrid ThreeByThree() {
  ColorGrid grid;
  grid.width = grid.height = 3;
  grid.bounds = {10, 20, 10.36, 19.64};
  for (uint8_t i = 0; i < 9; ++i) grid.pixels.push_back({255, static_cast<uint8_t>(i + 1), 0, 0, 0});
  return grid;
}

// The centre of pixel (column, row).
clip::PointD Centre(int column, int row) { return {10 + 0.12 * (column + 0.5), 20 - 0.12 * (row + 0.5)}; }

TEST(ColorGridTest, PointsMapToPixelsAndClampBeyondEachEdge) {
  ColorGrid grid = ThreeByThree();
  EXPECT_NEAR(grid.CellWidth(), 0.12, 1e-12);
  EXPECT_NEAR(grid.CellHeight(), 0.12, 1e-12);
  struct Case {
    clip::PointD point;
    uint8_t cyan;  // index + 1 of the pixel expected
  } cases[] = {
      {Centre(2, 1), 6},  {{10.0, 20.0}, 1},   {{9.0, 19.9}, 1},   // left of the grid: first column
      {{10.3, 25.0}, 3},  {{10.2, 19.0}, 8},  // above: row 0; below: the last row
      {{11.0, 19.7}, 9},  {{10.13, 19.87}, 5}, {{-1e300, 1e300}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(grid.SampleAt(c.point), (GridPixel{255, c.cyan, 0, 0, 0}));
  }
}

TEST(ColorGridTest, TheRemovedBackgroundGivesZerosAndAnEmptyGridGivesZeros) {
  ColorGrid grid = ThreeByThree();
  grid.backgroundMask.assign(9, 0);
  grid.backgroundMask[4] = 1;
  EXPECT_EQ(grid.SampleAt(Centre(1, 1)), GridPixel{});
  EXPECT_EQ(grid.SampleAt(Centre(0, 1)), (GridPixel{255, 4, 0, 0, 0}));
  EXPECT_EQ(ColorGrid{}.SampleAt({0, 0}), GridPixel{});
}

TEST(ColorGridTest, AHalfTransparentPixelTakesTheNearestOpaqueOneInScanOrder) {
  // Centre (1, 1) at alpha 128; neighbours above 2, left 4, right 6, below 8 (cyan index + 1).
  struct Case {
    const char* name;
    std::vector<int> transparent;  // indices made transparent besides the centre
    GridPixel expected;
  } cases[] = {
      {"above before left", {}, {255, 2, 0, 0, 0}},
      {"left before right", {1}, {255, 4, 0, 0, 0}},
      {"right before below", {1, 3}, {255, 6, 0, 0, 0}},
      {"below before the nearer-scanned diagonals", {1, 3, 5}, {255, 8, 0, 0, 0}},
      {"a diagonal when no side is opaque", {1, 3, 5, 7}, {255, 1, 0, 0, 0}},
      {"the pixel itself when nothing is opaque", {0, 1, 2, 3, 5, 6, 7, 8}, {128, 5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorGrid grid = ThreeByThree();
    grid.pixels[4][0] = 128;
    for (int i : c.transparent) grid.pixels[static_cast<size_t>(i)][0] = 253;
    EXPECT_EQ(grid.SampleAt(Centre(1, 1)), c.expected);
  }
}

TEST(ColorGridTest, TheSearchReachesTwoPixelsAndNoFurther) {
  ColorGrid grid;
  grid.width = 6;
  grid.height = 1;
  grid.bounds = {0, 1, 6, 0};
  grid.pixels.assign(6, GridPixel{0, 0, 0, 0, 0});
  grid.pixels[3] = {255, 0, 9, 0, 0};
  EXPECT_EQ(grid.SampleAt({1.5, 0.5}), (GridPixel{255, 0, 9, 0, 0}));
  EXPECT_EQ(grid.SampleAt({0.5, 0.5}), GridPixel{});
}

}  // namespace
}  // namespace pexapro_trap
