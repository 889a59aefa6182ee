/*
 * Turns pixels into a removal mask in one working buffer. Both BuildWhiteBackgroundMask overloads
 * hand BuildMask a small reader giving alpha and ink for an index, so the rules exist once for
 * both pixel formats. BuildMask marks background candidates, in "edge" mode spreads from the
 * border through a stack of FillSpan runs, then rewrites the buffer as the result.
 */
#include "prepress/outline/white_background.h"

#include <algorithm>
#include <cstddef>

#include "core/errors.h"

namespace pexa {
namespace {

constexpr uint8_t kRemove = 255;

// The shared build over `count` pixels whose alpha and ink `pixel(i, alpha, ink)` reads.
template <typename ReadPixel>
std::vector<uint8_t> BuildMask(size_t count, int32_t width, int32_t height, const ImageBackgroundParams& params,
                               ReadPixel&& pixel) {
  // Widened before multiplying: 70000 x 70000 is 4.9 billion, beyond 32 bits.
  const int64_t pixels = int64_t{width} * int64_t{height};
  RequireOrThrow(width > 0 && height > 0 && pixels <= kMaxBackgroundPixels && count == static_cast<size_t>(pixels),
                 "图片白底采样尺寸无效");
  // Tolerance 2 gives a limit of 5.1, so ink 5 is background and 6 is not; the tiny addition keeps
  // rounding from excluding ink exactly on a whole limit, such as 51 at tolerance 20.
  const double limit = params.tolerance * 255 / 100 + 1e-9;
  std::vector<uint8_t> working(count);
  uint8_t alpha = 0;
  uint8_t ink = 0;
  for (size_t i = 0; i < count; ++i) {
    pixel(i, alpha, ink);
    working[i] = alpha == 0 || ink <= limit ? kBackground : kNotBackground;
  }

  uint8_t target = kBackground;
  if (params.mode == "edge") {
    target = kBorderBackground;
    std::vector<FillSpan> spans;
    for (int32_t x = 0; x < width; ++x) {
      // Border pixels are the seeds; one already filled by an earlier seed is no longer
      // kBackground and is skipped, corners and one-row images included.
      FloodFillMask(working, width, spans, x, 0);
      FloodFillMask(working, width, spans, x, height - 1);
    }
    for (int32_t y = 0; y < height; ++y) {
      FloodFillMask(working, width, spans, 0, y);
      FloodFillMask(working, width, spans, width - 1, y);
    }
    // Ends because a pixel leaves kBackground once, so no run is pushed twice.
    while (!spans.empty()) {
      // Copied out, since the fills below push to the same vector and may move its storage.
      const FillSpan span = spans.back();
      spans.pop_back();
      for (int32_t row : {span.y - 1, span.y + 1}) {
        if (row < 0 || row >= height) continue;
        // Testing only columns x1 to x2 keeps diagonal neighbours apart, though a run found there
        // may reach further both ways.
        for (int32_t x = span.x1; x <= span.x2; ++x) FloodFillMask(working, width, spans, x, row);
      }
    }
  }

  // The working mask becomes the result in place.
  for (size_t i = 0; i < count; ++i) {
    // Alpha is read again because the working mask does not tell transparent pixels from pale
    // ones.
    pixel(i, alpha, ink);
    working[i] = alpha != 0 && working[i] == target ? kRemove : 0;
  }
  return working;
}

}  // namespace

void FloodFillMask(std::vector<uint8_t>& working, int32_t width, std::vector<FillSpan>& spans, int32_t x, int32_t y) {
  // No bounds check here: callers must pass x and y inside the mask.
  uint8_t* row = working.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  if (row[x] != kBackground) return;
  int32_t left = x;
  int32_t right = x;
  while (left > 0 && row[left - 1] == kBackground) --left;
  while (right + 1 < width && row[right + 1] == kBackground) ++right;
  std::fill(row + left, row + right + 1, kBorderBackground);
  spans.push_back({y, left, right});
}

std::vector<uint8_t> BuildWhiteBackgroundMask(const std::vector<uint8_t>& argb, int32_t width, int32_t height,
                                              const ImageBackgroundParams& params) {
  // Checked before dividing, which would silently drop one to three trailing bytes.
  RequireOrThrow(argb.size() % 4 == 0, "图片白底采样尺寸无效");
  return BuildMask(argb.size() / 4, width, height, params, [&](size_t i, uint8_t& alpha, uint8_t& ink) {
    const uint8_t* p = argb.data() + i * 4;
    alpha = p[0];
    ink = static_cast<uint8_t>(255 - std::min({p[1], p[2], p[3]}));
  });
}

std::vector<uint8_t> BuildWhiteBackgroundMask(const std::vector<pexapro_trap::GridPixel>& acmyk, int32_t width,
                                              int32_t height, const ImageBackgroundParams& params) {
  return BuildMask(acmyk.size(), width, height, params, [&](size_t i, uint8_t& alpha, uint8_t& ink) {
    const pexapro_trap::GridPixel& p = acmyk[i];
    alpha = p[0];
    ink = std::max({p[1], p[2], p[3], p[4]});
  });
}

}  // namespace pexa
