/*
 * Renders one object to pixels and returns them as a grid with the matrix that places them in the
 * artwork. The area is the object's box, narrowed by the clip and widened by a margin, and its
 * pixel count is estimated before the host renders anything. The raster that comes back is then
 * checked for ownership, format and real size before memory is allocated and its rows are copied.
 * The run's pixel total is shared through `samplePixels`, so earlier objects reduce what later
 * ones may use.
 */
#include "prepress/trap/trap_sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

#include "artwork/craft/craft_host_context.h"
#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/raster_bands.h"

namespace pexa {
namespace {

using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;

// Five channels of 8 bits: alpha, cyan, magenta, yellow and black.
constexpr int32_t kAcmykBits = 40;
constexpr int64_t kMaxSampleWidth = 65535;
constexpr int16_t kSmoothEdges = 2;
// Layers drawn with their own look, pixel (0, 0) at the area's top-left, text as outlines.
constexpr int32_t kSampleOptions =
    kRasterizeOptionsDoLayers | kRasterizeOptionsDontAlign | kRasterizeOptionsOutlineText;
constexpr double kPointsPerInchSquared = 5184;  // 72 x 72
constexpr char kOwnershipText[] = "陷印颜色采样结果归属无效";

// The box of every point of the clip, y up; false when it holds no point.
bool ClipBox(const clip::PathsD& clip, double& left, double& bottom, double& right, double& top) {
  // The box starts inside out so that the first point sets all four sides.
  left = bottom = std::numeric_limits<double>::max();
  right = top = std::numeric_limits<double>::lowest();
  bool any = false;
  for (const clip::PathD& path : clip)
    for (const clip::PointD& p : path) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
      any = true;
    }
  return any;
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

pexapro_trap::SharedColorGrid SampleArtColorGrid(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle art,
                                                 uint64_t& samplePixels, const TrapDeadline* deadline,
                                                 const clip::PathsD* clip) {
  engine.AcquireRasterSuites();
  auto grid = std::make_shared<ColorGrid>();
  const AIArtSuite* arts = suites.Art();
  AIRealRect box{};
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, art, nullptr, kVisibleBounds, &box),
                  "读取渐变／图片陷印范围");
  if (clip != nullptr) {
    double left = 0, bottom = 0, right = 0, top = 0;
    if (!ClipBox(*clip, left, bottom, right, top)) return nullptr;
    box.left = std::max(box.left, left);
    box.right = std::min(box.right, right);
    box.bottom = std::max(box.bottom, bottom);
    box.top = std::min(box.top, top);
    // Written as negated comparisons so that a NaN side also counts as no area. Boxes that only
    // touch leave nothing to sample either.
    if (!(box.left < box.right) || !(box.bottom < box.top)) return nullptr;
  }
  const double scale = engine.Scale();
  // The margin is a real size, so it shrinks in document units as the scale grows: at scale 10 it
  // is 0.024. It is added after the clip test, which therefore judges the bare area.
  const double margin = kTrapSampleMarginPt / scale;
  box = {box.left - margin, box.top + margin, box.right + margin, box.bottom - margin};
  // Area in real square points times pixels per square point. At scale 1 a 72 by 72 box gives 5184
  // x 360000 / 5184 = 360000 pixels; at scale 10 a 7.2 by 7.2 box gives the same.
  const double estimate = (box.right - box.left) * (box.top - box.bottom) * scale * scale * kTrapSamplePpi *
                          kTrapSamplePpi / kPointsPerInchSquared;
  const double limit = static_cast<double>(kMaxTrapSamplePixels);
  // The finite test comes first because bounds from the host may be unusable. The second limit
  // adds what the run has already sampled.
  RequireOrThrow(std::isfinite(estimate) && estimate > 0 && estimate <= limit &&
                     estimate + static_cast<double>(samplePixels) <= limit,
                 "渐变／图片陷印采样范围过大，请分区选择后生成");

  const AIArtSetSuite* sets = engine.ArtSet();
  AIArtSet set = nullptr;
  AIArtHandle raster = nullptr;
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::NewArtSet, &set), "创建陷印颜色采样集合");
  try {
    ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::AddArtToArtSet, set, art), "加入陷印颜色采样副本");
    AIRasterizeSettings settings{};
    settings.type = kRasterizeACMYK;
    // Resolution is per inch of document units, so at scale 10 it must be 6000 to give 600 per
    // real inch.
    settings.resolution = kTrapSamplePpi * scale;
    settings.antialiasing = kSmoothEdges;
    settings.options = kSampleOptions;
    ThrowIfSdkError(HostCall(engine.Rasterize(), &AIRasterizeSuite::Rasterize, set, &settings, &box,
                             kPlaceInsideOnTop, engine.workspace, &raster, nullptr),
                    "采样渐变／图片 CMYK 油墨");
  } catch (...) {
    (void)HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set);
    // The result of giving the set back is ignored above so that the first error is the one
    // reported.
    throw;
  }
  // On success the release is checked like any other call, and its failure ends the sampling.
  ThrowIfSdkError(HostCall(sets, &AIArtSetSuite::DisposeArtSet, &set), "释放陷印颜色采样集合");

  // A handle equal to `art` is refused without deleting it, since that object belongs to the
  // caller.
  if (raster == nullptr || raster == art) throw std::runtime_error(kOwnershipText);
  if (!IsWithinContainer(suites, raster, engine.workspace)) {
    // Outside the workspace the run's clean-up would never find it: it goes now.
    const ASErr disposed = HostCall(arts, &AIArtSuite::DisposeArt, raster);
    throw std::runtime_error(disposed == kNoErr ? std::string(kOwnershipText)
                                                : std::string(kOwnershipText) + "；清理陷印颜色采样副本失败");
  }

  const AIRasterSuite* rasters = engine.Raster();
  AIRasterRecord record{};
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetRasterInfo, raster, &record), "读取陷印 CMYK 像素尺寸");
  // The grid's pixels are filled as packed bytes below, so another colour space or depth would be
  // misread.
  RequireOrThrow(record.colorSpace == kAlphaCMYKColorSpace && record.bitsPerPixel == kAcmykBits,
                 "宿主未返回透明 CMYK 分色，已取消陷印");
  // Widened to 64 bits before subtracting, so neither the difference nor the later product
  // overflows.
  const int64_t width = int64_t{record.bounds.right} - record.bounds.left;
  const int64_t height = int64_t{record.bounds.bottom} - record.bounds.top;
  RequireOrThrow(width > 0 && height > 0 && width <= kMaxSampleWidth &&
                     width * height <= static_cast<int64_t>(kMaxTrapSamplePixels),
                 "陷印颜色采样尺寸超限");
  // Adds the raster's real size, not the estimate, and stays raised if a later step throws.
  samplePixels += static_cast<uint64_t>(width * height);
  RequireOrThrow(samplePixels <= kMaxTrapSamplePixels, "陷印颜色采样总量超限，请分区选择");

  grid->width = static_cast<int32_t>(width);
  grid->height = static_cast<int32_t>(height);
  grid->pixels.assign(static_cast<size_t>(width * height), GridPixel{});
  AIRealMatrix& m = grid->matrix;
  ThrowIfSdkError(HostCall(rasters, &AIRasterSuite::GetRasterMatrix, raster, &m), "读取陷印采样位置");
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtBoundsWithOptions, raster, nullptr, 0, &grid->bounds),
                  "读取陷印采样范围");
  // Grid pixel (0, 0) is raster pixel (l, t), so the origin is moved there. With l = 3, t = 0, a =
  // 0.12 and tx = 10, the new tx is 10.36. Without this, lookups would be shifted whenever the
  // raster's bounds do not start at zero.
  const double l = record.bounds.left, t = record.bounds.top;
  m.tx = m.tx + m.a * l + m.c * t;
  m.ty = m.ty + m.b * l + m.d * t;
  const AIRealRect& b = grid->bounds;
  RequireOrThrow(AllFinite({b.left, b.top, b.right, b.bottom, m.a, m.b, m.c, m.d, m.tx, m.ty}), "陷印采样位置无效");
  // The y axis points up, so top must be the larger value.
  RequireOrThrow(b.right > b.left && b.top > b.bottom, "陷印颜色采样范围无效");

  const int32_t w = grid->width;
  const int32_t bandRows = RasterBandRows(w, pexapro_trap::kGridPixelBytes);
  // The last band takes what is left: 250 rows in bands of 100 are read as 100, 100 and 50. The
  // deadline is checked between bands, so a large raster can be stopped midway.
  for (int32_t y = 0; y < grid->height; y += bandRows) {
    if (deadline != nullptr) CheckTrapDeadline(deadline);
    const int32_t rows = std::min(bandRows, grid->height - y);
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(w);
    // The band is a view into the grid itself, so the rows land in their final place without
    // another copy.
    const std::span<uint8_t> band(reinterpret_cast<uint8_t*>(grid->pixels.data() + first),  // the grid's packed pixels as bytes
                                  static_cast<size_t>(rows) * static_cast<size_t>(w) * pexapro_trap::kGridPixelBytes);
    // Rows are addressed in the raster's own numbering, which starts at its top bound, while `y`
    // counts from zero.
    ReadRasterBand(rasters, raster, {record.bounds.top + y, rows, w, pexapro_trap::kGridChannelOrder}, band,
                   "读取陷印透明度与 CMYK 通道", "陷印颜色采样尺寸超限");
  }
  // The grid is returned only once the raster is gone; a failed deletion throws instead.
  ThrowIfSdkError(HostCall(arts, &AIArtSuite::DisposeArt, raster), "清理陷印颜色采样副本");
  return grid;
}

}  // namespace pexa
