#include "prepress/trap/color_grid.h"

#include <cmath>

namespace pexapro_trap {
namespace {

// floor(v) limited to at most count - 1 and then to at least 0; NaN counts as 0.
int32_t ClampedCell(double v, int32_t count) {
  double cell = std::floor(v);
  if (cell >= count - 1) return count - 1;
  return cell >= 0 ? static_cast<int32_t>(cell) : 0;
}

}  // namespace

GridPixel ColorGrid::SampleAt(const clip::PointD& point) const {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    return {};
  int32_t column = ClampedCell((point.x - bounds.left) / CellWidth(), width);
  int32_t row = ClampedCell((pexa::MaxY(bounds) - point.y) / CellHeight(), height);
  size_t index = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
  if (index < backgroundMask.size() && backgroundMask[index] != 0) return {};
  GridPixel s = pixels[index];
  if (IsOpaque(s)) return s;
  int best = 9;  // beyond the largest squared offset of the window
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      int32_t r = row + i, c = column + j;
      if (r < 0 || r >= height || c < 0 || c >= width || i * i + j * j >= best) continue;
      const GridPixel& p = pixels[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)];
      if (!IsOpaque(p)) continue;
      best = i * i + j * j;
      s = p;
    }
  }
  return s;
}

}  // namespace pexapro_trap
