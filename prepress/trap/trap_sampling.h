// Sampled colour: one object (an image, a placed file or a temporary path painted with a
// gradient) rendered by the host into an alpha-CMYK raster inside the engine's expansion
// workspace at 600 pixels per inch of real size, read back in bands into a colour grid, and
// deleted again.
//
// Failures throw: host codes as "<stage> (SDK <code>)", the checks with their own sentence
// ("渐变／图片陷印采样范围过大，请分区选择后生成", "陷印颜色采样结果归属无效",
// "宿主未返回透明 CMYK 分色，已取消陷印", "陷印颜色采样尺寸超限",
// "陷印颜色采样总量超限，请分区选择", "陷印采样位置无效", "陷印颜色采样范围无效") and the
// deadline's text. The art set is given back on every path; a raster the host put outside the
// workspace is deleted before the refusal; a raster inside it that fails later is left for the
// run's clean-up of the workspace.
#pragma once
#include <cstdint>

#include "artwork/clip/types.h"
#include "prepress/trap/color_grid.h"
#include "prepress/trap/trap_deadline.h"
#include "sdk/ai_art_types.h"

namespace pexa {

class CraftSuites;
class CraftOutlineEngine;

inline constexpr double kTrapSamplePpi = 600;
// Per object and per run.
inline constexpr uint64_t kMaxTrapSamplePixels = 64000000;
// Two pixels at 600 ppi.
inline constexpr double kTrapSampleMarginPt = 0.24;
inline constexpr int64_t kTrapSampleBandBytes = 1048576;

// The grid of `art`, `samplePixels` raised by its pixels; null (nothing rendered or counted) when
// `clip` is given and leaves no area of the art's box. `deadline` and `clip` may be null.
[[nodiscard]] pexapro_trap::SharedColorGrid SampleArtColorGrid(CraftSuites& suites, CraftOutlineEngine& engine,
                                                               AIArtHandle art, uint64_t& samplePixels,
                                                               const TrapDeadline* deadline,
                                                               const clip::PathsD* clip);

}  // namespace pexa
