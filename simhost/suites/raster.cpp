// "AI Raster Suite" 10: raster art's record, matrix and pixels (sdk/suites/ai_raster.h).
#include "sdk/suites/ai_raster.h"

#include <cmath>
#include <limits>

#include "simhost/document/bounds.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/raster_channels.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/served.h"

namespace simhost {

namespace {

constexpr char kName[] = kAIRasterSuite;

// Raster art, for reading or changing (its pixels are shared until changed).
Art* RasterArt(AIArtHandle art) { return EditArtOf(art, ArtKind::Raster); }

// Raster art of the document, or a channel raster of a split.
RasterImage* ImageOf(AIArtHandle art) {
  // Document art is tried first, and only a handle that is not raster art is looked up among the
  // split channels. A channel's image goes away once its split's array is freed, so the pointer
  // should not be kept beyond the call.
  Art* a = RasterArt(art);
  return a != nullptr ? &a->raster() : ChannelRasterOf(art);
}

ASErr GetRasterInfo(AIArtHandle art, AIRasterRecord* info) {
  RasterImage* image = ImageOf(art);
  if (image == nullptr || info == nullptr) return kBadParameterCode;
  const RasterImage& r = *image;
  *info = {r.flags, {0, 0, r.width, r.height}, r.RowBytes(), r.colorSpace, r.bitsPerPixel, r.originalColorSpace};
  return kNoErr;
}

ASErr SetRasterInfo(AIArtHandle art, const AIRasterRecord* info) {
  // Takes document art only; a channel raster from a split can be read but not reshaped.
  Art* a = RasterArt(art);
  if (a == nullptr || info == nullptr) return kBadParameterCode;
  const AIIntRect& b = info->bounds;
  // Widened before subtracting: right = 2147483647 with left = -1 gives 2147483648, which
  // overflows 32 bits but is caught by the limit below.
  int64_t width = int64_t{b.right} - b.left, height = int64_t{b.bottom} - b.top;
  constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
  if (width < 0 || height < 0 || width > kMaxInt || height > kMaxInt ||
      !RasterImage::ValidFormat(info->colorSpace, info->bitsPerPixel))
    return kBadParameterCode;
  // Changes are made on a copy, so a refused call leaves the art as it was, and the matrix and
  // overprint setting carry over.
  RasterImage next = a->raster();
  next.colorSpace = info->colorSpace;
  next.bitsPerPixel = info->bitsPerPixel;
  // No side has a limit of its own: only the raster's bytes do.
  int64_t rowBytes = next.bitsPerPixel == 1 ? (width + 7) / 8 : width * next.Channels();
  // At 1 bit per pixel rows are padded to whole bytes: 9 pixels take (9 + 7) / 8 = 2 bytes.
  if (rowBytes > kMaxInt || static_cast<double>(rowBytes) * static_cast<double>(height) > double(kMaxRasterBytes))
    return kBadParameterCode;
  next.width = static_cast<int32_t>(width);
  next.height = static_cast<int32_t>(height);
  next.originalColorSpace = info->originalColorSpace;
  next.flags = info->flags;
  size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
  const RasterImage& was = a->raster();
  // A new size or format clears the pixels to zero. Changing just the flags or the original colour
  // space keeps them.
  if (next.width != was.width || next.height != was.height || next.colorSpace != was.colorSpace ||
      next.bitsPerPixel != was.bitsPerPixel)
    next.pixels.assign(bytes, 0);
  a->raster() = std::move(next);
  return kNoErr;
}

ASErr GetRasterMatrix(AIArtHandle art, AIRealMatrix* matrix) {
  Art* a = RasterArt(art);
  if (a == nullptr || matrix == nullptr) return kBadParameterCode;
  *matrix = ToHostMatrix(a->raster().matrix);
  // The hook's offsets are added to the value handed out, in the order a, b, c, d, tx, ty; the
  // stored matrix does not change, so repeated reads don't accumulate them.
  const std::array<double, 6>& off = Host::Current().Service<RasterHooks>().matrixReadOffset;
  *matrix = {matrix->a + off[0], matrix->b + off[1], matrix->c + off[2],
             matrix->d + off[3], matrix->tx + off[4], matrix->ty + off[5]};
  return kNoErr;
}

ASErr SetRasterMatrix(AIArtHandle art, const AIRealMatrix* matrix) {
  Art* a = RasterArt(art);
  return a != nullptr && ReadHostMatrix(matrix, &a->raster().matrix) ? kNoErr : kBadParameterCode;
}

ASErr GetRasterBoundingBox(AIArtHandle art, AIRealRect* bounds) {
  Art* a = RasterArt(art);
  if (a == nullptr || bounds == nullptr) return kBadParameterCode;
  // Bounds come from the document's geometry, not from the pixel size; art without bounds reports
  // a default Rect.
  Rect r = ArtBounds(*CurrentDocument(), a->id()).value_or(Rect{});
  *bounds = {r.left, r.top, r.right, r.bottom};
  return kNoErr;
}

// Copies between the raster and a tile, after checking both slices; false refuses the call and
// copies nothing. At most `pixelLimit` pixels are copied when it is not negative.
bool CopyTile(RasterImage& r, const AISlice* art, AITile* tile, const AISlice* work, bool toTile,
              int64_t pixelLimit = -1) {
  if (art == nullptr || tile == nullptr || work == nullptr || tile->data == nullptr) return false;
  int channels = r.Channels();
  const AISlice& s = *art;
  // Empty slices pass, reversed ones don't. The limit on back - front also bounds `k`, which
  // indexes channelInterleave below.
  if (s.top < 0 || s.left < 0 || s.front < 0 || s.bottom > r.height || s.right > r.width || s.back > channels ||
      s.top > s.bottom || s.left > s.right || s.front > s.back || s.back - s.front > kMaxChannels)
    return false;
  // The two slices must agree in size in all three directions, but may lie at different positions.
  if (work->bottom - work->top != s.bottom - s.top || work->right - work->left != s.right - s.left ||
      work->back - work->front != s.back - s.front)
    return false;
  // A negative step would lead to addresses before `data`.
  if (tile->rowBytes < 0 || tile->colBytes < 0 || tile->planeBytes < 0) return false;
  // The work slice must not start before the tile: checked once, so that nothing is half copied.
  bool copies = s.top < s.bottom && s.left < s.right && s.front < s.back && pixelLimit != 0;
  if (copies && (work->top < tile->bounds.top || work->left < tile->bounds.left)) return false;
  // With planeBytes 0, the channelInterleave values count as plain byte offsets within a pixel.
  int64_t plane = tile->planeBytes == 0 ? 1 : tile->planeBytes;
  auto* data = static_cast<uint8_t*>(tile->data);
  // Counts whole pixels: it advances per x, so a pixel within the limit gets all its channels.
  // Once the limit is reached the loops run on without copying, and the call still succeeds.
  int64_t copied = 0;
  for (int32_t y = s.top; y < s.bottom; ++y)
    for (int32_t x = s.left; x < s.right; ++x, ++copied)
      for (int32_t k = 0; k < s.back - s.front && (pixelLimit < 0 || copied < pixelLimit); ++k) {
        // Maps an art row to a tile row through the work slice: y = 12, s.top = 10, work->top = 5
        // and bounds.top = 4 give 12 - 10 + 5 - 4 = 3. Columns work the same way.
        int64_t ty = int64_t{y} - s.top + work->top - tile->bounds.top;
        int64_t tx = int64_t{x} - s.left + work->left - tile->bounds.left;
        // With rowBytes 100, colBytes 4, ty 3, tx 2, interleave 1 and plane 1, the offset is 300 +
        // 8 + 1 = 309.
        uint8_t* t = data + ty * tile->rowBytes + tx * tile->colBytes + int64_t{tile->channelInterleave[k]} * plane;
        size_t row = static_cast<size_t>(y) * static_cast<size_t>(r.RowBytes());
        if (r.bitsPerPixel == 1) {
          uint8_t& byte = r.pixels[row + static_cast<size_t>(x) / 8];
          // The leftmost pixel is the high bit: x = 10 is byte 1, mask 0x20. Reading widens a bit
          // to 0 or 255; writing sets it from 128 upwards and leaves the other seven bits alone.
          uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
          if (toTile)
            *t = (byte & bit) != 0 ? 255 : 0;
          else
            byte = static_cast<uint8_t>(*t >= 128 ? byte | bit : byte & ~bit);
        } else {
          // Channels are interleaved and s.front picks the first one copied: with 4 channels, x =
          // 2, front = 1 and k = 0 reach byte 2 * 4 + 1 = 9 of the row.
          uint8_t& p = r.pixels[row + static_cast<size_t>(x) * static_cast<size_t>(channels) +
                                static_cast<size_t>(s.front + k)];
          if (toTile)
            *t = p;
          else
            p = *t;
        }
      }
  return true;
}

ASErr GetRasterTile(AIArtHandle art, const AISlice* artSlice, AITile* tile, const AISlice* workSlice) {
  RasterImage* image = ImageOf(art);
  RasterHooks& hooks = Host::Current().Service<RasterHooks>();
  // Channel rasters can be read here too. The hook's limit can cut the copy short while the call
  // still reports success.
  if (image == nullptr || !CopyTile(*image, artSlice, tile, workSlice, true, hooks.tileReadPixels))
    return kBadParameterCode;
  // Only accepted reads are logged, and CopyTile has by then ruled out a null `artSlice`.
  hooks.tileReads.push_back(*artSlice);
  return kNoErr;
}

ASErr SetRasterTile(AIArtHandle art, const AISlice* artSlice, AITile* tile, const AISlice* workSlice) {
  Art* a = RasterArt(art);
  // Writes reach document art only, and without a pixel limit.
  if (a == nullptr || !CopyTile(a->raster(), artSlice, tile, workSlice, false)) return kBadParameterCode;
  Host::Current().Service<RasterHooks>().tileWrites.push_back(*artSlice);
  return kNoErr;
}

ASErr GetOverprint(AIArtHandle art, ASBoolean* overprint) {
  Art* a = RasterArt(art);
  if (a == nullptr || overprint == nullptr) return kBadParameterCode;
  *overprint = a->raster().overprint;
  return kNoErr;
}

ASErr SetOverprint(AIArtHandle art, ASBoolean overprint) {
  Art* a = RasterArt(art);
  if (a == nullptr) return kBadParameterCode;
  // The hook makes the call report success without storing anything, so GetOverprint goes on
  // giving the old value.
  if (Host::Current().Service<RasterHooks>().keepOverprint) return kNoErr;
  a->raster().overprint = overprint != 0;
  return kNoErr;
}

}  // namespace

// SplitChannels and TraceRasterOutline come from raster_channels.cpp; the channel handles that
// SplitChannels gives out are the ones ImageOf resolves for GetRasterInfo and GetRasterTile.
void InstallRasterSuite(Host& host) {
  constexpr int32_t V = kAIRasterSuiteVersion;
  host.Suites().Offer(kName, V,
                      ServedTable<kName, V, AIRasterSuite>()
                          .Put<&AIRasterSuite::GetRasterInfo, GetRasterInfo>()
                          .Put<&AIRasterSuite::SetRasterInfo, SetRasterInfo>()
                          .Put<&AIRasterSuite::GetRasterMatrix, GetRasterMatrix>()
                          .Put<&AIRasterSuite::SetRasterMatrix, SetRasterMatrix>()
                          .Put<&AIRasterSuite::GetRasterBoundingBox, GetRasterBoundingBox>()
                          .Put<&AIRasterSuite::GetRasterTile, GetRasterTile>()
                          .Put<&AIRasterSuite::SetRasterTile, SetRasterTile>()
                          .Put<&AIRasterSuite::SplitChannels, SplitChannels>()
                          .Put<&AIRasterSuite::TraceRasterOutline, TraceRasterOutline>()
                          .Put<&AIRasterSuite::GetOverprint, GetOverprint>()
                          .Put<&AIRasterSuite::SetOverprint, SetOverprint>()
                          .Take());
}

}  // namespace simhost
