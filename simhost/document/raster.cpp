#include "simhost/document/raster.h"

namespace simhost {

namespace {
int BaseChannels(int16_t space) {
  switch (space & ~0x10) {
    case 0: case 4: return 1;
    case 1: case 3: return 3;
    case 2: return 4;
    default: return 0;
  }
}
}  // namespace

int RasterImage::Channels() const {
  int base = BaseChannels(colorSpace);
  return base == 0 || colorSpace < 0 || colorSpace > 0x14 ? 0 : base + (HasAlpha() ? 1 : 0);
}

int32_t RasterImage::RowBytes() const {
  return bitsPerPixel == 1 ? (width + 7) / 8 : width * Channels() * ChannelBytes();
}

bool RasterImage::ValidFormat(int16_t colorSpace, int16_t bitsPerPixel) {
  RasterImage probe;
  probe.colorSpace = colorSpace;
  int channels = probe.Channels();
  if (channels == 0) return false;
  return bitsPerPixel == 8 * channels || bitsPerPixel == 16 * channels || (bitsPerPixel == 1 && colorSpace == 0);
}

}  // namespace simhost
