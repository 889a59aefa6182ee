// Raster art's pixels: a width and height, a colour space and depth, and the bytes, top row
// first, channels interleaved with alpha first when there is one (a 1-bit gray image packs
// eight pixels to a byte). The matrix maps pixel coordinates (x right, y down from the top-left
// pixel) to the page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "simhost/document/color.h"
#include "simhost/document/geometry.h"

namespace simhost {

// The most bytes of pixels a raster holds (1 GiB); its sides have no limit of their own.
inline constexpr size_t kMaxRasterBytes = size_t{1} << 30;

struct RasterImage {
  int32_t width = 0;
  int32_t height = 0;
  int16_t colorSpace = 255;  // the host's numbers: 0 gray, 1 RGB, 2 CMYK, 3 Lab, 4 separation; +16 alpha
  int16_t bitsPerPixel = 0;
  int16_t originalColorSpace = 255;
  int16_t flags = 0;
  bool overprint = false;
  Matrix matrix;
  std::vector<uint8_t> pixels;
  // A gray or 1-bit image colourised by the Path Style suite's paint: its ink shows in this colour.
  std::optional<Color> colorize;
  bool operator==(const RasterImage&) const = default;

  // Channels per pixel (alpha included); 0 for a space the host does not know.
  int Channels() const;
  bool HasAlpha() const { return (colorSpace & 0x10) != 0; }
  int32_t RowBytes() const;
  // Whether the format is one the host holds: a known space, 8 bits a channel or 1-bit gray.
  static bool ValidFormat(int16_t colorSpace, int16_t bitsPerPixel);
};

}  // namespace simhost
