// One image of a Crop Masked Images batch cropped to what its masks show: the pixel window the
// masks (grown by the margin) reach, each window pixel kept or made transparent by the masks'
// coverage, a new image of that window above the old one with every band read back, and the old
// image's appearance, note, overprint and selection carried over. The host's raster matrix maps
// pixels (x right, y down from the top-left) to the page, so it is the pixel matrix as it is read
// and written. Conditions that only make an
// image unsuitable set its reason and leave the document as it was; host errors and the batch
// budget throw.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "batch/crop_suites.h"

namespace pexa {

// x1 and y1 exclusive.
struct PixelWindow {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

void CropOneImage(const CropSuites& suites, CropItem& item, double margin, bool includeLinked, bool& changed,
                  CropTotals& totals);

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

// Writes the window of `source` into `made`, uncovered pixels transparent, each band read back;
// true when an uncovered pixel was visible in the source.
bool WriteCroppedPixels(const CropSuites& suites, AIArtHandle source, AIArtHandle made, const PixelWindow& window,
                        int sourceChannels, int outChannels, bool sourceHasAlpha,
                        const std::vector<uint8_t>& coverage);

}  // namespace pexa
