// Writes the trap image of one sampled image into the trap layer: a new alpha-CMYK raster at the
// bottom of the container, placed over the source image by the grid's matrix and set to
// overprint, so only its trap pixels add ink. The record, the matrix, every band of pixels and
// the overprint are read back and compared as they are written.
//
// Failures throw: host codes as "<stage> (SDK <code>)", checks with their own sentence
// ("图片陷印叠印接口不完整", "图片陷印归属无效", "图片陷印位置写入失败", "图片陷印尺寸写入失败",
// "图片陷印像素写入校验失败", "图片陷印叠印未生效"), and the deadline's text. A raster already
// made stays in the container; the run's failure path removes the layer.
#pragma once
#include <cstdint>
#include <vector>

#include "prepress/trap/color_grid.h"
#include "prepress/trap/trap_deadline.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_raster.h"

namespace pexa {

class CraftSuites;
class CraftOutlineEngine;

// Rows of at most this many bytes move between memory and the raster at a time.
inline constexpr int64_t kImageTrapBandBytes = 1048576;

// 1 when a raster was written, 0 when no sample of the trap image has a nonzero alpha (nothing is
// created). The trap image holds the grid's width x height samples; the deadline may be null.
int WriteImageTrap(CraftSuites& suites, const CraftOutlineEngine& engine, AIArtHandle container,
                   const pexapro_trap::ColorGrid& grid, const std::vector<pexapro_trap::GridPixel>& trapImage,
                   const TrapDeadline* deadline);
// The same through a given raster suite (the engine's, which it acquired during collection).
int WriteImageTrapThrough(CraftSuites& suites, const AIRasterSuite* raster, AIArtHandle container,
                          const pexapro_trap::ColorGrid& grid, const std::vector<pexapro_trap::GridPixel>& trapImage,
                          const TrapDeadline* deadline);

}  // namespace pexa
