#include "prepress/engine/raster_bands.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

int32_t RasterBandRows(int32_t width, int32_t pixelBytes) {
  const int64_t rowBytes = int64_t{width} * pixelBytes;
  return rowBytes <= 0 ? 1 : static_cast<int32_t>(std::max<int64_t>(1, kRasterBandBytes / rowBytes));
}

namespace {

// The slices and tile of a band over a buffer of `bytes`; false when the buffer does not hold it.
bool BandTile(const RasterBand& band, size_t bytes, AISlice* artSlice, AISlice* workSlice, AITile* tile) {
  const int32_t channels = static_cast<int32_t>(band.channelBytes.size());
  if (channels < 1 || channels > kMaxChannels || band.rows < 0 || band.width < 0 ||
      bytes != static_cast<size_t>(band.rows) * static_cast<size_t>(band.width) * static_cast<size_t>(channels))
    return false;
  *artSlice = {band.top, 0, band.top + band.rows, band.width, 0, channels};
  *workSlice = {0, 0, band.rows, band.width, 0, channels};
  *tile = {};
  tile->rowBytes = band.width * channels;
  tile->colBytes = channels;
  tile->planeBytes = 0;
  tile->bounds = *workSlice;
  std::copy(band.channelBytes.begin(), band.channelBytes.end(), tile->channelInterleave);
  return true;
}

}  // namespace

void ReadRasterBand(const AIRasterSuite* raster, AIArtHandle art, const RasterBand& band, std::span<uint8_t> pixels,
                    const char* stage, const char* mismatch) {
  AISlice artSlice{}, workSlice{};
  AITile tile{};
  RequireOrThrow(BandTile(band, pixels.size(), &artSlice, &workSlice, &tile), mismatch);
  tile.data = pixels.data();
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::GetRasterTile, art, &artSlice, &tile, &workSlice), stage);
}

void WriteVerifiedRasterBand(const AIRasterSuite* raster, AIArtHandle art, const RasterBand& band,
                             std::span<const uint8_t> pixels, const RasterBandTexts& texts) {
  AISlice artSlice{}, workSlice{};
  AITile tile{};
  RequireOrThrow(BandTile(band, pixels.size(), &artSlice, &workSlice, &tile), texts.mismatch);
  // A tile written from is only read.
  tile.data = const_cast<uint8_t*>(pixels.data());
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetRasterTile, art, &artSlice, &tile, &workSlice), texts.write);
  std::vector<uint8_t> read(pixels.size());
  std::transform(pixels.begin(), pixels.end(), read.begin(), [](uint8_t b) { return static_cast<uint8_t>(~b); });
  tile.data = read.data();
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::GetRasterTile, art, &artSlice, &tile, &workSlice), texts.verify);
  RequireOrThrow(std::equal(read.begin(), read.end(), pixels.begin()), texts.mismatch);
}

}  // namespace pexa
