// One object rendered by the host and read back as coverage and opaque grids.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/raster_bands.h"
#include "prepress/outline/coverage_sample.h"

namespace pexa {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMmPerInch = 25.4;
constexpr double kMarginPixels = 2;
constexpr double kMaxRenderPixels = 64000000;
constexpr int64_t kMaxRasterWidth = 65535;
constexpr int16_t kArgbBits = 32;
constexpr int16_t kSmoothEdges = 2;
// Layers drawn with their own look, pixel (0, 0) at the area's top-left, text as outlines.
constexpr int32_t kCoverageOptions =
    kRasterizeOptionsDoLayers | kRasterizeOptionsDontAlign | kRasterizeOptionsOutlineText;
constexpr int16_t kArgbChannels[] = {0, 1, 2, 3};
constexpr uint8_t kOpaqueAlpha = 254;

}  // namespace

// Renders the art, with a margin, into a raster inside the workspace group, so the workspace must
// be set first. The caller owns the returned raster and disposes of it or moves it into place; the
// input art itself is not replaced here.
AIArtHandle CraftOutlineEngine::RasterizeCoverage(AIArtHandle art) {
  AcquireRasterSuites();
  const AIArtSuite* arts = suites_->Art();
  AIRealRect bounds{};
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, kVisibleBounds, &bounds),
                  "读取可见铺底范围");
  const double dpi = params_.dpi;
  // The outline offset in pixels plus two spare ones, turned into artwork units. At 300 dpi, scale
  // 1 and an offset of 0.254 mm that is 3 + 2 = 5 pixels, or 5 x 72 / 300 = 1.2 points on each
  // side.
  const double margin =
      (kMarginPixels + std::max(0.0, params_.offset) * dpi / kMmPerInch) * kPointsPerInch / dpi / scale_;
  bounds = {bounds.left - margin, bounds.top + margin, bounds.right + margin, bounds.bottom - margin};
  // The size is estimated before the host renders, so an oversized request fails without
  // allocating the raster. A NaN from bad bounds or dpi fails the comparison too.
  const double pixels = (bounds.right - bounds.left) * (bounds.top - bounds.bottom) * scale_ * scale_ * dpi * dpi /
                        (kPointsPerInch * kPointsPerInch);
  RequireOrThrow(pixels > 0 && pixels <= kMaxRenderPixels, "铺底采样范围过大，请降低精度或分批选择");

  const AIArtSetSuite* sets = ArtSet();
  AIArtSet set = nullptr;
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::NewArtSet, &set), "创建铺底渲染集合");
  AIArtHandle raster = nullptr;
  // The set must be released on both paths. While an exception is in flight the release result is
  // ignored, so that the first error is the one reported; after a success a failed release is
  // itself an error.
  try {
    ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::AddArtToArtSet, set, art), "加入铺底渲染副本");
    AIRasterizeSettings settings{};
    settings.type = kRasterizeARGB;
    settings.resolution = dpi * scale_;
    settings.antialiasing = kSmoothEdges;
    settings.options = kCoverageOptions;
    ThrowIfSdkError(HostCall(Rasterize(), &AIRasterizeSuite::Rasterize, set, &settings, &bounds, kPlaceInsideOnTop,
                             workspace, &raster, nullptr),
                    "渲染铺底可见覆盖");
  } catch (...) {
    (void)HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set);
    throw;
  }
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set), "释放铺底渲染集合");
  // The raster is later disposed of by the callers, so it must be a new object within the
  // workspace and never the art that was passed in.
  RequireOrThrow(raster != nullptr && raster != art && IsWithinContainer(*suites_, raster, workspace),
                 "铺底渲染结果归属无效");
  ++rendered;
  return raster;
}

// Renders the art, converts the raster band by band into the two grids, and disposes of the
// raster. `graded` keeps intermediate coverage amounts, and `inkWeighted` lets near-white pixels
// fade out by their distance from white.
CoverageSample CraftOutlineEngine::SampleCoverage(AIArtHandle art, bool inkWeighted, bool graded) {
  AIArtHandle raster = RasterizeCoverage(art);
  const AIRasterSuite* rasters = Raster();
  AIRasterRecord record{};
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetRasterInfo, raster, &record), "读取铺底覆盖像素");
  RequireOrThrow(record.colorSpace == kAlphaRGBColorSpace && record.bitsPerPixel == kArgbBits,
                 "宿主未返回透明 RGB 覆盖");
  // Widened before subtracting, so extreme bounds cannot overflow. The limit on width is tested
  // before the product below is formed.
  const int64_t width = int64_t{record.bounds.right} - record.bounds.left;
  const int64_t height = int64_t{record.bounds.bottom} - record.bounds.top;
  RequireOrThrow(width >= 1 && height >= 1 && width <= kMaxRasterWidth && width * height <= kMaxRenderPixels,
                 "铺底采样尺寸超限");

  CoverageSample sample;
  const size_t cells = static_cast<size_t>(width * height);
  for (CoverageGrid* grid : {&sample.coverage, &sample.opaque}) {
    grid->width = static_cast<int32_t>(width);
    grid->height = static_cast<int32_t>(height);
    grid->values.assign(cells, 0);
  }
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetRasterMatrix, raster, &sample.rasterMatrix), "读取覆盖像素位置");
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::GetArtBoundsWithOptions, raster, nullptr, 0, &sample.artBounds),
                  "读取覆盖图稿位置");

  const bool white = params_.craft == "white";
  const bool toneFromInk = graded && params_.toneSource == "appearance";
  const bool keepAmount = graded || params_.hasUvQuality;
  // A tolerance in percent on the 0 to 255 ink scale: 10 becomes 25.5.
  const double t = params_.tolerance * 2.55;
  const int32_t w = static_cast<int32_t>(width);
  const int32_t h = static_cast<int32_t>(height);
  const int32_t bandRows = RasterBandRows(w, 4);
  std::vector<uint8_t> band;
  for (int32_t top = 0; top < h; top += bandRows) {
    const int32_t rows = std::min(bandRows, h - top);
    band.assign(static_cast<size_t>(rows) * static_cast<size_t>(w) * 4, 0);
    ReadRasterBand(rasters, raster, {top, rows, w, kArgbChannels}, band, "读取铺底透明与颜色通道",
                   "铺底采样尺寸超限");
    const size_t first = static_cast<size_t>(top) * static_cast<size_t>(w);
    // The last band can be shorter, so the count comes from the resized buffer and `first` places
    // its cells in the whole grid.
    for (size_t i = 0; i < band.size() / 4; ++i) {
      const uint8_t* p = band.data() + i * 4;
      // Ink is the distance of the darkest channel from white: white gives 0, black 255, and pure
      // red also 255 because its green and blue are 0.
      const int ink = 255 - std::min({p[1], p[2], p[3]});
      // alpha x ink / 255 never lies on a half, so the integer rounding is the exact one.
      uint8_t v = p[0];
      // Tone from appearance takes precedence over the weighted ramp. Alpha 128 with ink 100 gives
      // (12800 + 127) / 255 = 50. On the ramp, ink up to t counts as nothing and ink from 2t up as
      // full: with t = 25.5 and alpha 255, ink 40 gives 255 x 14.5 / 25.5 = 145.
      if (toneFromInk)
        v = static_cast<uint8_t>((p[0] * ink + 127) / 255);
      else if (inkWeighted)
        v = static_cast<uint8_t>(std::lround(p[0] * std::clamp((ink - t) / std::max(t, 1.0), 0.0, 1.0)));
      // Without graded output or UV quality the amount collapses to 0 or 255. UV quality keeps it
      // because CoverageOutlines compares it with the opacity threshold afterwards.
      sample.coverage.values[first + i] = keepAmount ? v : (v != 0 ? 255 : 0);
      sample.opaque.values[first + i] = p[0] >= kOpaqueAlpha && !(white && v != 0) ? 255 : 0;
    }
  }
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::DisposeArt, raster), "清理铺底采样副本");
  return sample;
}

}  // namespace pexa
