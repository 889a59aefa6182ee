// Whether an image's plates are ones trapping can sample: a placed file must be a raster image,
// and the image's colour space (alpha aside) gray, RGB, CMYK or Lab. Throws
// "获取链接图片分色接口 (SDK <code>)", "链接图片分色接口不完整",
// "读取链接图片色彩空间 (SDK <code>)", "链接矢量文件请先嵌入为图稿，再生成陷印",
// "读取图片原始色彩空间 (SDK <code>)" and "图片含专色或未识别的印版，请先保留分色并单独处理".
#pragma once
#include <cstdint>

#include "sdk/ai_art_types.h"

namespace pexa {

class CraftSuites;
class CraftOutlineEngine;

// `kind` is the art's type (placed or raster art); the engine's raster suites are acquired.
void CheckImageSeparations(CraftSuites& suites, CraftOutlineEngine& engine, AIArtHandle art, int16_t kind);

}  // namespace pexa
