// Traps between colour areas inside one sampled image. Every pair of neighbouring opaque pixels
// inside the image's visible outline whose plates differ enough is a boundary; the spreading
// pixel's colour is stamped into an ellipse of the trap width on the receiving side. The result is
// a trap image of the grid's size: trap pixels opaque with, per plate, the larger of the two
// colours, everything else zero.
//
// Failures throw: "图片内部陷印距离过小，请增大距离或关闭内部色块" when the trap width is below
// half a pixel, "图片内部色块过多，请分区选择或关闭内部陷印" past 100,000,000 examined pixels, the
// deadline's text, and whatever the ink lookup throws.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "artwork/clip/types.h"
#include "prepress/trap/color_grid.h"
#include "prepress/trap/ink.h"
#include "prepress/trap/trap_deadline.h"
#include "prepress/trap/trap_settings.h"

namespace pexa {

inline constexpr uint64_t kMaxImageTrapSteps = 100000000;

using PixelInk = std::function<pexapro_trap_geometry::Ink(const pexapro_trap::GridPixel&)>;

// `width` x `height` bytes, 255 where a pixel's centre lies inside the outline (non-zero winding;
// artwork coordinates), else 0.
[[nodiscard]] std::vector<uint8_t> RasterizeRegionMask(const pexapro_trap::ColorGrid& grid,
                                                       const clip::PathsD& outline);

// The trap image of one grid; settings in document units, threshold as a fraction. The deadline
// may be null.
[[nodiscard]] std::vector<pexapro_trap::GridPixel> BuildImageInternalTrap(const pexapro_trap::ColorGrid& grid,
                                                                          const clip::PathsD& outline,
                                                                          const TrapSettings& settings,
                                                                          const PixelInk& inkOfPixel,
                                                                          const TrapDeadline* deadline);

}  // namespace pexa
