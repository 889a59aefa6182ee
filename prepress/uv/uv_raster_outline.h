// The raster outline of a UV copy that cannot be painted as vectors: the host renders the copy
// in gray with alpha, every covered pixel becomes fully opaque full-strength ink, the raster is
// coloured and overprinted with the UV colour, each step read back, and the copy is deleted.
//
// Throws "UV 采样范围过大，请降低图片精度或分批生成" (before anything is rendered), "UV 像素接口不完整",
// "UV 透明轮廓无效", "UV 轮廓不在本次副本内", "宿主未返回透明灰度轮廓", "UV 轮廓尺寸超限",
// "UV 轮廓透明通道校验失败", "UV 位图着色未生效", "UV 轮廓颜色或叠印未生效" and the host's stage texts.
#pragma once
#include <cstdint>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"
#include "sdk/ai_art_types.h"

namespace pexa {

inline constexpr double kMaxUvRasterPixels = 64000000;

// The raster replaces `copy` directly above it in the same container.
void RasterizeUvOutline(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item, const AIColor& color,
                        bool overprint, double dpi);

}  // namespace pexa
