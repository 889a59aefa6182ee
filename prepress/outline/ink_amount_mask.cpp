/*
 * Prepares sampled coverage for use as an opacity mask and attaches it to a written outline. The
 * grid is first widened by two passes of sliding maxima, along rows and then along columns,
 * filling only empty cells. The mask step then creates the host mask, places a grey raster in its
 * container with the sample's own matrix, copies the grid in verified bands and reads the mask's
 * switches back. Widening therefore has to happen before the mask is applied.
 */
#include "prepress/outline/ink_amount_mask.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/coverage_window_max.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/engine/raster_bands.h"
#include "prepress/outline/coverage_sample.h"

namespace pexa {

// On one row with radius 1, the values 0 0 200 50 0 have the maxima 0 200 200 200 50. Only the
// empty cells accept them, so the row ends as 0 200 200 50 50.
void ExtendCoverageGrid(CoverageGrid& grid, int32_t radius) {
  if (radius <= 0) return;
  // The passes below index the values through raw pointers, so the count has to match the
  // dimensions before they start.
  RequireOrThrow(grid.width > 0 && grid.height > 0 &&
                     grid.values.size() == static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                 "墨量像素尺寸无效");
  const size_t width = static_cast<size_t>(grid.width);
  // Row maxima go to a separate buffer because the column pass still needs the original zeros to
  // know which cells were empty.
  std::vector<uint8_t> rows(grid.values.size());
  SlidingWindowScratch scratch;
  for (size_t y = 0; y < static_cast<size_t>(grid.height); ++y) {
    const uint8_t* in = grid.values.data() + y * width;
    uint8_t* out = rows.data() + y * width;
    SlidingWindowMax(
        radius, scratch, grid.width, [&](int32_t x) { return in[x]; }, [&](int32_t x, uint8_t m) { out[x] = m; });
  }
  // The columns of the row maxima give the square's maxima; only empty cells take them.
  for (size_t x = 0; x < width; ++x) {
    // Reads come only from `rows`, so a cell filled in this pass cannot spread its value further
    // than the radius.
    SlidingWindowMax(
        radius, scratch, grid.height, [&](int32_t y) { return rows[static_cast<size_t>(y) * width + x]; },
        [&](int32_t y, uint8_t m) {
          uint8_t& cell = grid.values[static_cast<size_t>(y) * width + x];
          if (cell == 0) cell = m;
        });
  }
}

}  // namespace pexa

namespace pexa {
namespace {

constexpr int16_t kGrayBits = 8;
constexpr int16_t kGrayChannel[] = {0};

}  // namespace

// Gives the outline an opacity mask whose grey pixels are the sample's coverage. Nothing is
// removed here on failure; the caller's rollback deletes the layer that holds the outline and its
// mask.
void CraftOutlineEngine::ApplyInkAmountMask(AIArtHandle outlineArt, const CoverageSample& sample) {
  const AIMaskSuite* masks = suites_->Mask();
  // The functions that change the mask are required up front, before a mask is created that could
  // not be set up.
  RequireOrThrow(masks != nullptr && masks->CreateMask != nullptr && masks->SetLinked != nullptr &&
                     masks->SetClipping != nullptr && masks->SetDisabled != nullptr && masks->SetInverted != nullptr,
                 "墨量蒙版接口不完整");
  AcquireRasterSuites();
  const CoverageGrid& grid = sample.coverage;
  RequireOrThrow(grid.width > 0 && grid.height > 0 &&
                     grid.values.size() == static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                 "墨量像素尺寸无效");

  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::CreateMask, outlineArt), "创建铺底墨量蒙版");
  AIMaskRef mask = nullptr;
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::GetMask, outlineArt, &mask), "读取铺底墨量蒙版");
  RequireOrThrow(mask != nullptr, "铺底墨量蒙版为空");
  AIArtHandle maskArt = nullptr;
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::GetArt, mask, &maskArt), "读取铺底墨量蒙版");
  RequireOrThrow(maskArt != nullptr, "铺底墨量蒙版缺少容器");

  const AIRasterSuite* raster = Raster();
  AIArtHandle pixels = nullptr;
  ThrowIfSdkError(HostCall(suites_->Art(), &AIArtSuite::NewArt, kAIRasterArt, kPlaceInsideOnTop, maskArt, &pixels),
                  "创建铺底墨量像素");
  AIRasterRecord record{};
  // One mask pixel per grid cell. The bounds begin at 0, 0 and the matrix taken from the sampled
  // raster does the positioning, so the mask lies exactly where the artwork was rendered.
  record.bounds = {0, 0, grid.width, grid.height};
  record.colorSpace = kGrayColorSpace;
  record.bitsPerPixel = kGrayBits;
  record.originalColorSpace = kInvalidColorSpace;
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetRasterInfo, pixels, &record), "设置铺底墨量像素尺寸");
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetRasterMatrix, pixels, &sample.rasterMatrix), "定位铺底墨量蒙版");

  // One byte per pixel, so the band is simply a window into the grid and the last one may be
  // shorter.
  const int32_t bandRows = RasterBandRows(grid.width, 1);
  const size_t width = static_cast<size_t>(grid.width);
  for (int32_t top = 0; top < grid.height; top += bandRows) {
    const int32_t rows = std::min(bandRows, grid.height - top);
    const std::span<const uint8_t> band(grid.values.data() + static_cast<size_t>(top) * width,
                                        static_cast<size_t>(rows) * width);
    WriteVerifiedRasterBand(raster, pixels, {top, rows, grid.width, kGrayChannel}, band,
                            {"写入铺底墨量蒙版", "校验铺底墨量蒙版", "铺底墨量写入校验失败"});
  }

  // Linked, the mask moves with the outline; clipping hides what lies outside its pixels. Not
  // inverted, a coverage of 255 shows the ink at full strength and 0 hides it.
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::SetLinked, mask, 1), "链接铺底墨量蒙版");
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::SetClipping, mask, 1), "设置墨量范围裁切");
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::SetDisabled, mask, 0), "启用铺底墨量蒙版");
  ThrowIfSdkError(HostCall(masks, &AIMaskSuite::SetInverted, mask, 0), "设置铺底墨量方向");
  // The switches are read back because a call that reports success does not show that the state
  // took hold.
  RequireOrThrow(HostCall(masks, &AIMaskSuite::GetLinked, mask) && HostCall(masks, &AIMaskSuite::GetClipping, mask) &&
                     !HostCall(masks, &AIMaskSuite::GetDisabled, mask) &&
                     !HostCall(masks, &AIMaskSuite::GetInverted, mask),
                 "铺底墨量蒙版未正确启用");
}

}  // namespace pexa
