/*
 * Fetches the raster record through the placed suite or the engine's raster suite, depending on
 * the art's kind, and judges both by one range check on the colour space.
 */
#include "prepress/trap/image_separations.h"

#include "artwork/craft/craft_suites.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_holder.h"
#include "prepress/engine/craft_outline_engine.h"
#include "sdk/suites/ai_placed.h"
#include "sdk/suites/ai_raster.h"

namespace pexa {

void CheckImageSeparations(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle art, int16_t kind) {
  // A record the host leaves untouched keeps the unknown spaces and fails below.
  AIRasterRecord record{};
  record.colorSpace = 255;
  record.originalColorSpace = 255;
  if (kind == kAIPlacedArt) {
    PlacedSuiteHolder placed;
    ThrowIfSdkError(placed.Acquire(suites.Basic(), kAIPlacedSuite, kAIPlacedSuiteVersion9), "获取链接图片分色接口");
    const auto* table = static_cast<const AIPlacedSuite*>(placed.Get());
    RequireOrThrow(table != nullptr && table->GetPlacedInfo != nullptr, "链接图片分色接口不完整");
    // Starts at zero, so a reply that leaves it unset is refused as a non-raster file.
    ASBoolean isRaster = 0;
    ThrowIfSdkError(HostCall(table, &AIPlacedSuite::GetPlacedInfo, art, &record, &isRaster), "读取链接图片色彩空间");
    RequireOrThrow(isRaster != 0, "链接矢量文件请先嵌入为图稿，再生成陷印");
  } else {
    ThrowIfSdkError(HostCall(engine.Raster(), &AIRasterSuite::GetRasterInfo, art, &record), "读取图片原始色彩空间");
  }
  // Clears the alpha bit before the range test: 0x12 becomes 2 and passes, while the preset 255
  // becomes 239 and fails.
  const int32_t space = record.colorSpace & ~0x10;
  RequireOrThrow(space >= 0 && space <= 3, "图片含专色或未识别的印版，请先保留分色并单独处理");
}

}  // namespace pexa
