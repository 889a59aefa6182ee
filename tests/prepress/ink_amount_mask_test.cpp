// The widening of the ink-amount grid: empty cells take the largest value within the square of
// the radius, covered cells keep theirs, checked by hand and against a direct search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "prepress/outline/ink_amount_mask.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

CoverageGrid Grid(int32_t width, int32_t height, std::vector<uint8_t> values) {
  CoverageGrid grid;
  grid.width = width;
  grid.height = height;
  grid.values = std::move(values);
  return grid;
}

TEST(ExtendCoverageGrid, EmptyCellsTakeTheLargestValueInReachAndCoveredCellsKeepTheirs) {
  // 200 at (2, 2) and 100 two columns to its right, in a 7 x 5 field of 0.
  std::vector<uint8_t> field(35, 0);
  field[2 * 7 + 2] = 200;
  field[2 * 7 + 4] = 100;
  CoverageGrid grid = Grid(7, 5, field);
  ExtendCoverageGrid(grid, 1);
  EXPECT_EQ(grid.values, (std::vector<uint8_t>{
                             0, 0,   0,   0,   0,   0,   0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 0,   0,   0,   0,   0,   0,  //
                         }));
  // At radius 2 the 100 has the 200 within reach and still stays.
  grid = Grid(7, 5, field);
  ExtendCoverageGrid(grid, 2);
  EXPECT_EQ(grid.values[2 * 7 + 4], 100);
  EXPECT_EQ(grid.values[2 * 7 + 6], 100);
  EXPECT_EQ(grid.values[0], 200);

  for (int32_t radius : {0, -3}) {
    CoverageGrid same = Grid(7, 5, field);
    ExtendCoverageGrid(same, radius);
    EXPECT_EQ(same.values, field);
  }
}

TEST(ExtendCoverageGrid, TheSeparablePassesEqualADirectSearchOfTheSquare) {
  std::mt19937 random(7);
  for (int32_t radius : {1, 2, 5, 40}) {
    SCOPED_TRACE(radius);
    CoverageGrid grid = Grid(23, 17, std::vector<uint8_t>(23 * 17));
    for (uint8_t& v : grid.values) v = random() % 9 == 0 ? static_cast<uint8_t>(1 + random() % 255) : 0;
    const CoverageGrid before = grid;
    ExtendCoverageGrid(grid, radius);
    for (int32_t y = 0; y < grid.height; ++y)
      for (int32_t x = 0; x < grid.width; ++x) {
        uint8_t expected = before.values[static_cast<size_t>(y) * 23 + x];
        if (expected == 0)
          for (int32_t j = std::max(0, y - radius); j <= std::min(16, y + radius); ++j)
            for (int32_t i = std::max(0, x - radius); i <= std::min(22, x + radius); ++i)
              expected = std::max(expected, before.values[static_cast<size_t>(j) * 23 + i]);
        ASSERT_EQ(grid.values[static_cast<size_t>(y) * 23 + x], expected) << x << ", " << y;
      }
  }
}

TEST(ExtendCoverageGrid, AGridWhoseValuesDoNotFillItIsRefused) {
  const std::string kSize = "墨量像素尺寸无效";
  CoverageGrid short_grid = Grid(3, 2, {1, 2, 3, 4, 5});
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(short_grid, 1); }), kSize);
  CoverageGrid none = Grid(0, 0, {});
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(none, 1); }), kSize);
  // Without a radius nothing is read, so nothing is refused.
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(short_grid, 0); }), "");
}

}  // namespace
}  // namespace pexa
