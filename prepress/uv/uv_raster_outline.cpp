/*
 * Measures a copy, has the host render it to a gray and alpha raster, then rewrites the pixels
 * band by band and colours the result. Size is limited twice: by an estimate before rendering and
 * by the raster's real dimensions afterwards. The suites are acquired and checked before the art
 * set is created, so a missing interface leaves no set behind. Deleting the copy is the last step,
 * so a failure before it leaves the copy in the document.
 */
#include "prepress/uv/uv_raster_outline.h"

#include <algorithm>
#include <string>
#include <vector>

#include "artwork/art/colors.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "prepress/engine/raster_bands.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"

namespace pexa {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMarginPixels = 2;
constexpr int64_t kMaxRasterWidth = 65535;
constexpr int16_t kGrayAlphaSpace = 16;
constexpr int16_t kGrayAlphaBits = 16;
constexpr int16_t kSmoothEdges = 2;
// Layers with their own look, pixel (0, 0) at the area's top-left, text as outlines.
constexpr int32_t kUvRasterOptions =
    kRasterizeOptionsDoLayers | kRasterizeOptionsDontAlign | kRasterizeOptionsOutlineText;
constexpr int16_t kAlphaGray[] = {0, 1};
constexpr int32_t kRasterVersions[] = {10, 9, 8, 7};

bool IsProcessBlack(const AIColor& c) {
  return c.kind == kFourColor && c.c.f.black == 1 && c.c.f.cyan == 0 && c.c.f.magenta == 0 && c.c.f.yellow == 0;
}

}  // namespace

void RasterizeUvOutline(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item, const AIColor& color,
                        bool overprint, double dpi) {
  const AIArtSuite* arts = suites.Art();
  const double scale = item.documentScale;
  // The visible extent, so that shadows and glows the copy keeps are not cut at its edge, grown
  // by two pixels for the smoothed edge.
  AIRealRect bounds{};
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, copy, nullptr, kVisibleBounds, &bounds),
                  "读取 UV 可见覆盖范围");
  // Converts pixels to points at the effective resolution: 300 dpi at scale 1 gives 2 * 72 / 300 =
  // 0.48 points, and scale 10 gives 0.048. In these bounds y grows upwards, so the margin is added
  // to top and taken from bottom.
  const double margin = kMarginPixels * kPointsPerInch / (dpi * scale);
  bounds = {bounds.left - margin, bounds.top + margin, bounds.right + margin, bounds.bottom - margin};
  const double width = std::max(0.0, bounds.right - bounds.left);
  const double height = std::max(0.0, bounds.top - bounds.bottom);
  // Estimates the pixel count from the area in points. A square of 720 points at scale 1 needs
  // 3000 by 3000, or 9 million pixels, at 300 dpi and passes; at 1200 dpi it needs 144 million and
  // is refused.
  RequireOrThrow(width * height * scale * scale * dpi * dpi / (kPointsPerInch * kPointsPerInch) <= kMaxUvRasterPixels,
                 "UV 采样范围过大，请降低图片精度或分批生成");

  const SPBasicSuite* basic = suites.Basic();
  SuiteHolder artSetHolder;
  ThrowIfSdkError(artSetHolder.Acquire(basic, kAIArtSetSuite, kAIArtSetSuiteVersion), "获取图稿集合接口");
  RasterizeSuiteHolder rasterizeHolder;
  ThrowIfSdkError(rasterizeHolder.Acquire(basic, kAIRasterizeSuite, kAIRasterizeSuiteVersion11), "获取选区轮廓接口");
  SuiteHolder rasterHolder;
  ASErr acquired = kSuiteNotFoundCode;
  // Tries the newest version first and moves on just when the suite is not found. Any other error
  // ends the loop and is reported; if no version exists, the last not-found code is thrown.
  for (int32_t version : kRasterVersions) {
    acquired = rasterHolder.Acquire(basic, kAIRasterSuite, version);
    if (acquired != kSuiteNotFoundCode) break;
  }
  ThrowIfSdkError(acquired, "获取 UV 像素接口");
  const auto* sets = artSetHolder.As<AIArtSetSuite>();
  const auto* rasterize = static_cast<const AIRasterizeSuite*>(rasterizeHolder.Get());
  const auto* rasters = rasterHolder.As<AIRasterSuite>();
  RequireOrThrow(rasters->GetRasterInfo != nullptr && rasters->GetRasterTile != nullptr &&
                     rasters->SetRasterTile != nullptr && rasters->SetOverprint != nullptr &&
                     rasters->GetOverprint != nullptr && rasters->GetColorizedState != nullptr &&
                     suites.PathStyle()->PaintArt != nullptr,
                 "UV 像素接口不完整");

  AIArtSet set = nullptr;
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::NewArtSet, &set), "创建选区轮廓集合");
  AIArtHandle raster = nullptr;
  // The set has no owning scope, so a failure in here must dispose of it by hand. The result of
  // that disposal is ignored to keep the original error as the one reported.
  try {
    ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::AddArtToArtSet, set, copy), "添加选区副本");
    AIRasterizeSettings settings{};
    settings.type = kRasterizeAGrayscale;
    settings.resolution = dpi * scale;
    settings.antialiasing = kSmoothEdges;
    settings.options = kUvRasterOptions;
    ThrowIfSdkError(HostCall(rasterize, &AIRasterizeSuite::Rasterize, set, &settings, &bounds, kPlaceAbove, copy,
                             &raster, nullptr),
                    "生成所选内容的透明轮廓");
  } catch (...) {
    (void)HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set);
    throw;
  }
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set), "释放选区轮廓集合");
  // A result equal to the copy has to be refused, because the copy is deleted at the end and the
  // outline would go with it.
  RequireOrThrow(raster != nullptr && raster != copy, "UV 透明轮廓无效");

  AIArtHandle copyParent = nullptr, rasterParent = nullptr;
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, copy, &copyParent), "读取副本容器");
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, raster, &rasterParent), "校验轮廓容器");
  RequireOrThrow(copyParent == rasterParent, "UV 轮廓不在本次副本内");

  AIRasterRecord record{};
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetRasterInfo, raster, &record), "读取 UV 轮廓像素");
  // The band code below counts two bytes per pixel, so any other layout would be misread.
  RequireOrThrow(record.colorSpace == kGrayAlphaSpace && record.bitsPerPixel == kGrayAlphaBits,
                 "宿主未返回透明灰度轮廓");
  // Widened before subtracting, so extreme bounds cannot overflow. Here rows count downwards,
  // unlike the point bounds above, so the height is bottom minus top.
  const int64_t w = int64_t{record.bounds.right} - record.bounds.left;
  const int64_t h = int64_t{record.bounds.bottom} - record.bounds.top;
  RequireOrThrow(w > 0 && h > 0 && w <= kMaxRasterWidth && static_cast<double>(w * h) <= kMaxUvRasterPixels,
                 "UV 轮廓尺寸超限");

  const auto width32 = static_cast<int32_t>(w);
  const auto height32 = static_cast<int32_t>(h);
  const int32_t bandRows = RasterBandRows(width32, 2);
  std::vector<uint8_t> band;
  // The last band takes what is left: 250 rows in bands of 100 are handled as 100, 100 and 50.
  for (int32_t top = 0; top < height32; top += bandRows) {
    const int32_t rows = std::min(bandRows, height32 - top);
    const RasterBand slice{top, rows, width32, kAlphaGray};
    band.assign(static_cast<size_t>(rows) * static_cast<size_t>(width32) * 2, 0);
    ReadRasterBand(rasters, raster, slice, band, "读取 UV 透明通道", "UV 轮廓透明通道校验失败");
    // Each pixel is an alpha byte followed by a gray byte. An alpha of 3 on a smoothed edge
    // becomes 255 and 0 stays 0, so partly covered pixels join the outline at full strength.
    for (size_t i = 0; i < band.size(); i += 2) {
      band[i] = band[i] != 0 ? 255 : 0;
      band[i + 1] = 0;
    }
    // Read back into the written bytes inverted: a read that copies nothing cannot pass.
    WriteVerifiedRasterBand(rasters, raster, slice, band,
                            {"写入 UV 轮廓颜色", "校验 UV 透明通道", "UV 轮廓透明通道校验失败"});
  }

  std::string scratch;
  AIPathStyle style = suites.FingerprintPathStyle(raster, nullptr, scratch);
  style.fillPaint = 1;
  style.strokePaint = 0;
  style.fill.color = color;
  style.fill.overprint = overprint ? 1 : 0;
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::SetPathStyle, raster, &style, 0, 0), "设置 UV 轮廓样式");
  ThrowIfSdkError(HostCall(suites.PathStyle(), &AIPathStyleSuite::PaintArt, raster, &color, ASBoolean{0}), "着色 UV 轮廓");
  ASBoolean colorized = 0;
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetColorizedState, raster, &colorized, nullptr),
                  "校验 UV 位图着色");
  // The host may leave a raster uncoloured for process black, its own ink.
  RequireOrThrow(colorized != 0 || IsProcessBlack(color), "UV 位图着色未生效");

  const AIPathStyle back = suites.FingerprintPathStyle(raster, nullptr, scratch);
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::SetOverprint, raster, static_cast<ASBoolean>(overprint ? 1 : 0)),
                  "设置 UV 轮廓叠印");
  ASBoolean printedOver = 0;
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetOverprint, raster, &printedOver), "校验 UV 轮廓叠印");
  // Overprint is judged by the raster's own flag, which is set after the style was read back; the
  // fill overprint in `back` is not consulted.
  RequireOrThrow(back.fillPaint != 0 && SameColor(back.fill.color, color) && (printedOver != 0) == overprint,
                 "UV 轮廓颜色或叠印未生效");
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, copy), "移除轮廓的临时副本");
}

}  // namespace pexa
