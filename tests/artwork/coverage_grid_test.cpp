#include "artwork/geometry/coverage_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// 3 x 2 cells:  10  20  30
//               40  50  60
pexa::CoverageGrid SmallGrid() { return {3, 2, {10, 20, 30, 40, 50, 60}}; }

TEST(CoverageGrid, AtAnswersZeroOutside) {
  const pexa::CoverageGrid grid = SmallGrid();
  EXPECT_EQ(grid.At(0, 0), 10);
  EXPECT_EQ(grid.At(2, 1), 60);
  EXPECT_EQ(grid.At(1, 1), 50);
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT32_MIN, INT32_MAX}}) EXPECT_EQ(grid.At(x, y), 0);
  // Fewer values than cells: the missing ones read as 0.
  const pexa::CoverageGrid short_grid{3, 2, {1, 2}};
  EXPECT_EQ(short_grid.At(1, 0), 2);
  EXPECT_EQ(short_grid.At(2, 1), 0);
}

TEST(CoverageGrid, BilinearAtCentresMidpointsAndBorder) {
  const pexa::CoverageGrid grid = SmallGrid();
  struct Case {
    double x, y, value;
  } cases[] = {
      {0.5, 0.5, 10}, {2.5, 1.5, 60},  // cell centres
      {1.0, 0.5, 15}, {1.5, 1.0, 35},  // halfway between two centres
      {1.0, 1.0, 30},                  // amid four centres: (10 + 20 + 40 + 50) / 4
      {0.0, 0.5, 5},                   // on the grid edge the outside half counts as 0
      {-0.5, 0.5, 0}, {3.5, 0.5, 0},   {0.5, 2.5, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(grid.SampleBilinear(c.x, c.y), c.value) << c.x << "," << c.y;

  const pexa::CoverageGrid full{4, 4, std::vector<uint8_t>(16, 255)};
  EXPECT_DOUBLE_EQ(full.SampleBilinear(0, 0), 63.75);  // one of the four samples is inside
}

TEST(CoverageGrid, BilinearRefusesUnusableCoordinates) {
  const pexa::CoverageGrid grid = SmallGrid();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [x, y] : {std::pair{nan, 0.5}, {0.5, nan}, {inf, 0.5}, {-inf, 0.5}, {1e300, 0.5}, {0.5, -1e300},
                      {4294967296.5, 0.5}})
    EXPECT_EQ(grid.SampleBilinear(x, y), 0) << x << "," << y;
}

}  // namespace
