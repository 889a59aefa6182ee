// Which pixels of an image's crop window its clipping masks cover: each clipping path is copied
// into a temporary group, painted solid (and stroked twice the margin wide with round ends),
// rasterised by the host at least as fine as the image's pixels, summed into a table of covered
// raster pixels, and each window pixel whose footprint, grown by one raster pixel, meets a covered
// one stays. Several masks narrow the coverage in turn; the temporary art goes again.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "batch/crop_suites.h"

namespace pexa {

// One byte per window pixel, row by row: 1 stays, 0 becomes transparent. Throws on every
// failure (the batch is reverted by its caller).
std::vector<uint8_t> RasteriseMaskCoverage(const CropSuites& suites, const CropItem& item, const HostMatrix& window,
                                           int32_t cropW, int32_t cropH, double margin, bool& changed);

// Clears the selected and clip-mask attributes of a temporary outline and of each member of a
// compound path.
void ClearTemporaryOutlineFlags(const CropSuites& suites, AIArtHandle art);

}  // namespace pexa
