// Pixel windows and rectangles of images on the page: the channels of a raster record, where a
// pixel rectangle lies, which pixels a rectangle reaches, and the tolerances a written image is
// verified with.
#pragma once
#include <cstdint>

#include "artwork/geometry/host_geometry.h"
#include "sdk/suites/ai_raster.h"

namespace pexa {

// x1 and y1 exclusive.
struct PixelWindow {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// 1, 3 or 4 colour channels (gray, RGB, CMYK), one more with alpha; 0 for another space or a
// depth other than 8 bits a channel.
int RasterChannelCount(const AIRasterRecord& record);
// The page rectangle the pixel rectangle [0, w] x [0, h] covers.
HostRect PixelRectBounds(const HostMatrix& pixelMatrix, int32_t width, int32_t height);
// The window of whole pixels that the rectangle grown by `margin` reaches, clamped to the image.
PixelWindow PixelWindowForMask(const HostMatrix& pixelMatrix, int32_t width, int32_t height, const HostRect& rect,
                               double margin);
bool RectsNearlyEqual(const HostRect& a, const HostRect& b);
bool MatricesNearlyEqual(const HostMatrix& a, const HostMatrix& b);

}  // namespace pexa
