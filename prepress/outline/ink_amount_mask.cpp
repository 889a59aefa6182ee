#include "prepress/outline/ink_amount_mask.h"

#include <cstddef>
#include <vector>

#include "artwork/geometry/coverage_window_max.h"
#include "core/errors.h"

namespace pexa {

void ExtendCoverageGrid(CoverageGrid& grid, int32_t radius) {
  if (radius <= 0) return;
  RequireOrThrow(grid.width > 0 && grid.height > 0 &&
                     grid.values.size() == static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                 "墨量像素尺寸无效");
  const size_t width = static_cast<size_t>(grid.width);
  std::vector<uint8_t> rows(grid.values.size());
  SlidingWindowScratch scratch;
  for (size_t y = 0; y < static_cast<size_t>(grid.height); ++y) {
    const uint8_t* in = grid.values.data() + y * width;
    uint8_t* out = rows.data() + y * width;
    SlidingWindowMax(
        radius, scratch, grid.width, [&](int32_t x) { return in[x]; }, [&](int32_t x, uint8_t m) { out[x] = m; });
  }
  // The columns of the row maxima give the square's maxima; only empty cells take them.
  for (size_t x = 0; x < width; ++x) {
    SlidingWindowMax(
        radius, scratch, grid.height, [&](int32_t y) { return rows[static_cast<size_t>(y) * width + x]; },
        [&](int32_t y, uint8_t m) {
          uint8_t& cell = grid.values[static_cast<size_t>(y) * width + x];
          if (cell == 0) cell = m;
        });
  }
}

}  // namespace pexa
