#include "artwork/geometry/coverage_grid.h"

#include <cmath>
#include <cstddef>

namespace pexa {

double CoverageGrid::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return index < values.size() ? values[index] : 0;
}

double CoverageGrid::SampleBilinear(double x, double y) const {
  // Beyond half a cell outside, all four neighbours are outside; this also keeps floor() within
  // 32 bits and turns NaN away.
  if (!(x >= -0.5 && x < width + 0.5 && y >= -0.5 && y < height + 0.5)) return 0;
  const int32_t ix = static_cast<int32_t>(std::floor(x - 0.5));
  const int32_t iy = static_cast<int32_t>(std::floor(y - 0.5));
  const double a = At(ix, iy);
  const double b = At(ix + 1, iy);
  const double c = At(ix, iy + 1);
  const double d = At(ix + 1, iy + 1);
  const double fx = x - 0.5 - ix;
  const double fy = y - 0.5 - iy;
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

}  // namespace pexa
