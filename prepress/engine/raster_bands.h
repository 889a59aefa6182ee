// Pixels move between memory and a host raster in bands of rows, and every band written is read
// back and compared before the next: the read goes into a buffer that starts as the written
// bytes inverted, so a host read that copies nothing, or only part of the band, cannot pass.
// The image trap, the image white background and the ink-amount mask all write this way.
#pragma once
#include <cstdint>
#include <span>

#include "sdk/ai_messages.h"
#include "sdk/suites/ai_raster.h"

namespace pexa {

// The most bytes of pixels one band holds.
inline constexpr int64_t kRasterBandBytes = 1048576;

// Rows per band for rows of `width` pixels of `pixelBytes` bytes: at least one.
[[nodiscard]] int32_t RasterBandRows(int32_t width, int32_t pixelBytes);

// Rows [top, top + rows) of a raster, all `width` columns. A pixel in memory holds one byte per
// channel; channelBytes[k] is where channel k of the raster's channel order sits within it, so
// its size is the channel count and the pixel's size.
struct RasterBand {
  int32_t top = 0;
  int32_t rows = 0;
  int32_t width = 0;
  std::span<const int16_t> channelBytes;
};

// The caller's texts: the stage of the write and of the read back (host codes are appended as
// " (SDK <code>)"), and the sentence for a read back that differs.
struct RasterBandTexts {
  const char* write;
  const char* verify;
  const char* mismatch;
};

// Writes the band from `pixels` (rows x width pixels, row by row) and reads it back. Throws the
// write or verify stage with the host's code, or the mismatch sentence when the read differs or
// `pixels` does not hold the band.
// Reads the band into `pixels` (rows x width pixels, row by row). Throws the stage with the
// host's code, or `mismatch` when `pixels` does not hold the band.
void ReadRasterBand(const AIRasterSuite* raster, AIArtHandle art, const RasterBand& band, std::span<uint8_t> pixels,
                    const char* stage, const char* mismatch);

void WriteVerifiedRasterBand(const AIRasterSuite* raster, AIArtHandle art, const RasterBand& band,
                             std::span<const uint8_t> pixels, const RasterBandTexts& texts);

}  // namespace pexa
