// The white background of an image: the pixels that carry no more ink than the tolerance, or
// none at all (transparent), and in "edge" mode only those joined to the image's border
// through such pixels (4-connected). Two members: the ARGB pixels of a rendered image
// (underbase) and the alpha-CMYK pixels of a trap colour grid.
#pragma once
#include <cstdint>
#include <vector>

#include "prepress/params/underbase_params.h"
#include "sdk/suites/ai_raster.h"
#include "prepress/trap/color_grid.h"

namespace pexa {

class CraftOutlineEngine;

inline constexpr int64_t kMaxBackgroundPixels = 64000000;

// Working mask values during the build.
inline constexpr uint8_t kNotBackground = 0;
inline constexpr uint8_t kBackground = 1;
inline constexpr uint8_t kBorderBackground = 2;  // reached from the border (edge mode)

// One run of a row filled by FloodFillMask: row y, columns x1 to x2.
struct FillSpan {
  int32_t y;
  int32_t x1;
  int32_t x2;
};

// When pixel (x, y) of the working mask is background, fills the run of background pixels of
// its row through it with kBorderBackground and pushes the run; otherwise does nothing.
void FloodFillMask(std::vector<uint8_t>& working, int32_t width, std::vector<FillSpan>& spans, int32_t x, int32_t y);

// One byte per pixel, row by row from the top: 255 where the pixel is background to remove, 0
// where it stays; transparent pixels are never marked, but the edge fill passes through them.
// `argb` holds 4 bytes a pixel (A, R, G, B; ink 255 - min(R, G, B)). Throws
// "图片白底采样尺寸无效" unless width and height are above 0, the pixels fill exactly
// width x height and there are at most kMaxBackgroundPixels.
std::vector<uint8_t> BuildWhiteBackgroundMask(const std::vector<uint8_t>& argb, int32_t width, int32_t height,
                                              const ImageBackgroundParams& params);
// The same for alpha-CMYK pixels (ink: the largest of C, M, Y and K).
std::vector<uint8_t> BuildWhiteBackgroundMask(const std::vector<pexapro_trap::GridPixel>& acmyk, int32_t width,
                                              int32_t height, const ImageBackgroundParams& params);

// Moves the ARGB pixels of a rendered image (`width` x `height`, 4 bytes a pixel, row by row)
// between `raster` and `pixels` in bands of `bandRows` rows within the record's pixel bounds.
// Reading throws the host's stage text; writing reads each band back, after it, into a fresh
// buffer and throws "图片白底写入校验失败" when it differs.
void TransferImageBands(AIArtHandle raster, const AIRasterRecord& record, int32_t width, int32_t height,
                        int32_t bandRows, std::vector<uint8_t>& pixels, const CraftOutlineEngine& engine, bool write);

}  // namespace pexa
