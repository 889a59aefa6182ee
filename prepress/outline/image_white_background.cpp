// The working copies' images replaced by their renderings without the white background.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/raster_bands.h"
#include "prepress/outline/white_background.h"

namespace pexa {
namespace {

constexpr int16_t kArgbChannels[] = {0, 1, 2, 3};
constexpr int16_t kArgbBits = 32;
constexpr int64_t kMaxImageWidth = 65535;
constexpr size_t kArgbBytes = 4;

}  // namespace

// Moves a whole image between the host raster and `pixels`, which must already hold width x height
// x 4 bytes. Each band is a window into that buffer, so reading and writing share one layout and
// no band is copied separately.
void TransferImageBands(AIArtHandle raster, const AIRasterRecord& record, int32_t width, int32_t height,
                        int32_t bandRows, std::vector<uint8_t>& pixels, const CraftOutlineEngine& engine, bool write) {
  const size_t rowBytes = static_cast<size_t>(width) * kArgbBytes;
  for (int32_t top = 0; top < height; top += bandRows) {
    const int32_t rows = std::min(bandRows, height - top);
    const std::span<uint8_t> band(pixels.data() + static_cast<size_t>(top) * rowBytes,
                                  static_cast<size_t>(rows) * rowBytes);
    // The raster's rows are addressed from its own top bound, while the buffer counts rows from 0.
    const RasterBand where{record.bounds.top + top, rows, width, kArgbChannels};
    if (write)
      WriteVerifiedRasterBand(engine.Raster(), raster, where, band,
                              {"写入白底透明通道", "核对白底透明通道", "图片白底写入校验失败"});
    else
      ReadRasterBand(engine.Raster(), raster, where, band, "读取白底颜色与透明度", "图片白底像素格式无效");
  }
}

// Walks the working copies and swaps each visible image for a rendering whose background is
// cleared. `root` stays the same through the recursion and marks the tree that must not be left.
// When an image is replaced its handle is disposed of, so callers must list the children again
// instead of keeping old handles.
void CraftOutlineEngine::RemoveImageWhiteBackgrounds(AIArtHandle art, AIArtHandle root, int depth) {
  // Checked at every level, before anything is rendered or deleted, so that neither an endless
  // nesting nor an object outside the copies, such as the source art, is touched.
  RequireOrThrow(depth < kMaxCraftNesting && IsWithinContainer(*suites_, art, root), "图片白底工作副本归属无效");
  const AIArtSuite* arts = suites_->Art();
  int16_t type = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtType, art, &type), "读取白底处理对象");
  int32_t attributes = 0;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, art, kArtHidden, &attributes), "读取图片可见性");
  // A hidden object ends the walk here, so everything inside a hidden group stays as it is.
  if ((attributes & kArtHidden) != 0) return;

  if (type == kAIGroupArt || type == kAICompoundPathArt) {
    // Listed first: an image replaced on the way changes its siblings' links.
    for (AIArtHandle child : suites_->ListChildArt(art)) RemoveImageWhiteBackgrounds(child, root, depth + 1);
    return;
  }
  if (type != kAIRasterArt && type != kAIPlacedArt) return;

  // Tested before rendering, since without reordering the rendering could not be put in the
  // image's place.
  RequireOrThrow(arts != nullptr && arts->ReorderArt != nullptr, "图片白底缺少副本定位接口");
  AIArtHandle raster = RasterizeCoverage(art);
  AIRasterRecord record{};
  ThrowIfSdkError(HostCall(Raster(), &AIRasterSuite::GetRasterInfo, raster, &record), "读取白底像素尺寸");
  const int64_t width = int64_t{record.bounds.right} - record.bounds.left;
  const int64_t height = int64_t{record.bounds.bottom} - record.bounds.top;
  // The width limit precedes the product, which keeps the multiplication within 64 bits.
  RequireOrThrow(record.colorSpace == kAlphaRGBColorSpace && record.bitsPerPixel == kArgbBits && width >= 1 &&
                     width <= kMaxImageWidth && height >= 1 && width * height <= kMaxBackgroundPixels,
                 "图片白底像素格式无效");
  const auto w = static_cast<int32_t>(width);
  const auto h = static_cast<int32_t>(height);
  const int32_t bandRows = RasterBandRows(w, static_cast<int32_t>(kArgbBytes));
  // The mask is built from the whole image at once, so all pixels are held in memory and only the
  // host transfers go in bands.
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * kArgbBytes);
  TransferImageBands(raster, record, w, h, bandRows, pixels, *this, false);

  const std::vector<uint8_t> mask = BuildWhiteBackgroundMask(pixels, w, h, params_.imageBackground);
  // With no background found, the temporary raster goes and the original object stays, so it is
  // not swapped for a rendering without need.
  if (std::find(mask.begin(), mask.end(), uint8_t{255}) == mask.end()) {
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, raster), "清理未变化的白底采样");
    return;
  }
  // Colour is cleared along with alpha: a pixel of 255, 250, 250, 250 becomes four zero bytes,
  // leaving no white behind a zero alpha.
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != 0) std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(i * kArgbBytes), kArgbBytes, 0);
  TransferImageBands(raster, record, w, h, bandRows, pixels, *this, true);

  AIArtHandle parent = nullptr;
  // The parent is read before the move so the new position can be compared with it. The rendering
  // takes the place directly above the image, which preserves the stacking order among its
  // siblings.
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, art, &parent), "保存图片副本父级");
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::ReorderArt, raster, kPlaceAbove, art), "放回去白底图片副本");
  AIArtHandle rasterParent = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, raster, &rasterParent), "核对图片副本父级");
  RequireOrThrow(rasterParent == parent && IsWithinContainer(*suites_, raster, root), "去白底图片未留在原副本层级");
  // The original goes last, once the rendering is proved to sit under the same parent. Any earlier
  // failure leaves the original copy in place.
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, art), "清理原图片工作副本");
}

}  // namespace pexa
