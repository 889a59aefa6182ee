// A rendered image or gradient as the trap stages read it: alpha-CMYK bytes per pixel, placed in
// artwork coordinates by its bounds (y up), with the raster matrix that writes it back in the same
// place and an optional mask of removed white background. Grids are made once on the heap and
// shared by reference count; readers never change them. Nothing here throws.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/host_geometry.h"
#include "sdk/ai_geometry.h"

namespace pexapro_trap {

// Alpha, cyan, magenta, yellow, black; 255 is opaque or full ink.
using GridPixel = std::array<uint8_t, 5>;
inline constexpr int32_t kGridPixelBytes = 5;
static_assert(sizeof(GridPixel) == kGridPixelBytes, "grid pixels are read from the host as packed bytes");
// Where each of the host's channels (alpha, then C, M, Y, K: rasters lay out alpha first) sits in
// a grid pixel, for every tile read into a grid or written from one.
inline constexpr int16_t kGridChannelOrder[kGridPixelBytes] = {0, 1, 2, 3, 4};

inline constexpr uint8_t kOpaqueAlpha = 254;
[[nodiscard]] inline bool IsOpaque(const GridPixel& p) { return p[0] >= kOpaqueAlpha; }

struct ColorGrid {
  int32_t width = 0;   // 1 to 65535 once filled
  int32_t height = 0;  // at least 1 once filled
  AIRealRect bounds{};
  // The raster art's matrix, moved so that pixel (0, 0) is the first pixel of its record.
  AIRealMatrix matrix{};
  std::vector<GridPixel> pixels;        // row-major, row 0 at the top
  std::vector<uint8_t> backgroundMask;  // empty, or nonzero where the white background was removed

  [[nodiscard]] double CellWidth() const { return (bounds.right - bounds.left) / width; }
  [[nodiscard]] double CellHeight() const { return (pexa::MaxY(bounds) - pexa::MinY(bounds)) / height; }

  // The pixel under an artwork point, clamped into the grid; five zeros in the removed background;
  // a pixel that is not opaque gives the nearest opaque pixel within two rows and columns (rows
  // above first, then left to right) or, when there is none, itself. An empty grid gives zeros.
  [[nodiscard]] GridPixel SampleAt(const clip::PointD& point) const;
};

using SharedColorGrid = std::shared_ptr<ColorGrid>;

}  // namespace pexapro_trap
