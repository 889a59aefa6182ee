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
#include "batch/pixel_geometry.h"

namespace pexa {

void CropOneImage(const CropSuites& suites, CropItem& item, double margin, bool includeLinked, bool& changed,
                  CropTotals& totals);

// Writes the window of `source` into `made`, uncovered pixels transparent, each band read back;
// true when an uncovered pixel was visible in the source.
bool WriteCroppedPixels(const CropSuites& suites, AIArtHandle source, AIArtHandle made, const PixelWindow& window,
                        int sourceChannels, int outChannels, bool sourceHasAlpha,
                        const std::vector<uint8_t>& coverage);

}  // namespace pexa
