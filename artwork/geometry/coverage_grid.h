// A byte raster of coverage values with safe and bilinear sampling.
#pragma once
#include <cstdint>
#include <vector>

namespace pexa {

struct CoverageGrid {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> values;  // row-major: cell (x, y) at y * width + x

  // The cell's value; 0 outside the grid (and past the end of a short `values`).
  double At(int32_t x, int32_t y) const;
  // Bilinear between cell centres, which sit at (x + 0.5, y + 0.5): cells outside count as 0, so
  // the value fades to 0 over the outer half cell. Non-finite or far-outside points give 0.
  double SampleBilinear(double x, double y) const;
};

}  // namespace pexa
