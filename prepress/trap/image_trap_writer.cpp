/*
 * Creates one raster in the container, gives it size, format and position, fills it band by band
 * and finally turns on overprint. Everything that can be checked without the host is checked
 * before the art is created, so those refusals leave nothing behind. After that, a successful host
 * call is not taken as proof: each setting is read back and compared before the next stage relies
 * on it.
 */
#include "prepress/trap/image_trap_writer.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kMaxRasterSide = 65535;
// Five channels of 8 bits: alpha and the four process inks.
constexpr int16_t kBitsPerPixel = 40;
constexpr int32_t kPixelBytes = pexapro_trap::kGridPixelBytes;

// Tests every function the writer will call, as well as the table itself, so a gap is found before
// any art exists.
bool OffersAll(const AIRasterSuite* r) {
  return r != nullptr && r->SetOverprint != nullptr && r->GetOverprint != nullptr && r->SetRasterInfo != nullptr &&
         r->GetRasterInfo != nullptr && r->SetRasterMatrix != nullptr && r->GetRasterMatrix != nullptr &&
         r->SetRasterTile != nullptr && r->GetRasterTile != nullptr;
}

// The tolerance is 1e-9 for entries up to 1 and relative above that: a `tx` of 500 may differ by
// 5e-7. A value that is not finite on either side fails.
bool MatrixReadBack(const AIRealMatrix& written, const AIRealMatrix& read) {
  const double w[] = {written.a, written.b, written.c, written.d, written.tx, written.ty};
  const double r[] = {read.a, read.b, read.c, read.d, read.tx, read.ty};
  for (int k = 0; k < 6; ++k)
    if (!std::isfinite(r[k]) || !(std::abs(r[k] - w[k]) <= 1e-9 * std::max(1.0, std::abs(w[k])))) return false;
  return true;
}

// Rows [y, y + rows) of the trap image, written and read back by the shared band writer.
void WriteBand(const AIRasterSuite* raster, AIArtHandle art, const ColorGrid& grid,
               const std::vector<GridPixel>& trapImage, int32_t y, int32_t rows) {
  // The caller guarantees that the rows lie inside the grid and the image fills it. At width 100
  // and `y` 20, the band starts at sample 2,000.
  size_t width = static_cast<size_t>(grid.width);
  std::vector<uint8_t> written(static_cast<size_t>(rows) * width * kPixelBytes);
  for (size_t i = 0; i < static_cast<size_t>(rows) * width; ++i) {
    const GridPixel& p = trapImage[static_cast<size_t>(y) * width + i];
    std::copy(p.begin(), p.end(), written.begin() + static_cast<ptrdiff_t>(i * kPixelBytes));
  }
  WriteVerifiedRasterBand(raster, art, {y, rows, grid.width, pexapro_trap::kGridChannelOrder}, written,
                          {"写入图片陷印颜色", "校验图片陷印颜色", "图片陷印像素写入校验失败"});
}

}  // namespace

// Only picks the engine's raster suite; the function below does all the work.
int WriteImageTrap(CraftSuites& suites, const CraftOutlineEngine& engine, AIArtHandle container,
                   const ColorGrid& grid, const std::vector<GridPixel>& trapImage, const TrapDeadline* deadline) {
  return WriteImageTrapThrough(suites, engine.Raster(), container, grid, trapImage, deadline);
}

int WriteImageTrapThrough(CraftSuites& suites, const AIRasterSuite* raster, AIArtHandle container,
                          const ColorGrid& grid, const std::vector<GridPixel>& trapImage,
                          const TrapDeadline* deadline) {
  // Comes first, so an image without traps, or an empty one, returns 0 even when sizes or suite
  // would be refused.
  if (std::none_of(trapImage.begin(), trapImage.end(), [](const GridPixel& p) { return p[0] != 0; })) return 0;
  // The image must fill the grid it is written over, or its rows would be read past the end.
  RequireOrThrow(grid.width >= 1 && grid.width <= kMaxRasterSide && grid.height >= 1 &&
                     trapImage.size() == static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                 "图片陷印尺寸写入失败");
  RequireOrThrow(OffersAll(raster), "图片陷印叠印接口不完整");

  const AIArtSuite* art = suites.Art();
  AIArtHandle image = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, kAIRasterArt, kPlaceInsideOnBottom, container, &image),
                  "创建图片内部陷印");
  // Cleanup after a failure removes the layer, so a raster that landed outside the container would
  // be left in the artwork.
  RequireOrThrow(image != nullptr && IsWithinContainer(suites, image, container), "图片陷印归属无效");

  AIRasterRecord record{};
  record.bounds = {0, 0, grid.width, grid.height};
  record.colorSpace = kAlphaCMYKColorSpace;
  record.bitsPerPixel = kBitsPerPixel;
  record.originalColorSpace = kInvalidColorSpace;
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetRasterInfo, image, &record), "设置图片陷印 CMYK 像素");
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetRasterMatrix, image, &grid.matrix), "定位图片内部陷印");
  // Both reads follow both writes, so a record changed by setting the matrix is noticed too.
  AIRasterRecord recordRead{};
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::GetRasterInfo, image, &recordRead), "核对图片陷印尺寸");
  AIRealMatrix matrixRead{};
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::GetRasterMatrix, image, &matrixRead), "核对图片陷印位置");
  RequireOrThrow(MatrixReadBack(grid.matrix, matrixRead), "图片陷印位置写入失败");
  RequireOrThrow(recordRead.colorSpace == kAlphaCMYKColorSpace && recordRead.bitsPerPixel == kBitsPerPixel &&
                     recordRead.bounds.left == 0 && recordRead.bounds.top == 0 &&
                     recordRead.bounds.right == grid.width && recordRead.bounds.bottom == grid.height,
                 "图片陷印尺寸写入失败");

  // At width 1,000 a row is 5,000 bytes and a band holds 209 rows; the last band takes what
  // remains. At the widest allowed row, 327,675 bytes, a band still holds 3. The lower limit of 1
  // keeps the loop advancing if the constants change.
  int64_t bandRows = std::max<int64_t>(1, kImageTrapBandBytes / (int64_t{grid.width} * kPixelBytes));
  for (int64_t y = 0; y < grid.height; y += bandRows) {
    // Read between bands, so a band that has been started is also verified before a timeout can
    // stop the run.
    if (deadline != nullptr) CheckTrapDeadline(deadline);
    int64_t rows = std::min<int64_t>(bandRows, grid.height - y);
    WriteBand(raster, image, grid, trapImage, static_cast<int32_t>(y), static_cast<int32_t>(rows));
  }

  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::SetOverprint, image, 1), "设置图片陷印叠印");
  // Starts at zero, so a read that leaves it untouched counts as overprint not set.
  ASBoolean overprint = 0;
  ThrowIfSdkError(HostCall(raster, &AIRasterSuite::GetOverprint, image, &overprint), "校验图片陷印叠印");
  RequireOrThrow(overprint != 0, "图片陷印叠印未生效");
  return 1;
}

}  // namespace pexa
