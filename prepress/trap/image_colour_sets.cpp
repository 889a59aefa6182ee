// Pixels turned into what the trap steps work with: one ink per distinct CMYK value of a run,
// one process colour per distinct value of an image, and an image's white background removed
// from its grid.
#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "core/errors.h"
#include "artwork/geometry/polygon_ops.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/outline/white_background.h"
#include "prepress/trap/color_to_ink.h"
#include "prepress/trap/trap_run_context.h"

namespace pexa {

Ink TrapRunContext::InkForPixel(const GridPixel& pixel) {
  const uint32_t key = ColorKeyOfPixel(pixel);
  if (const auto it = inkCache.find(key); it != inkCache.end()) return it->second;
  RequireOrThrow(inkCache.size() < kMaxTrapSampleInks, "陷印采样颜色过多，请分区选择");
  Ink ink = ColorToInk(*suites, *cms, *settings, SampleBytesToColor(pixel.data()));
  // A sampled colour never counts as a rich black.
  ink.richBlack = 0;
  inkCache.emplace(key, ink);
  return ink;
}

pexapro_trap_geometry::Sample RegionSampler::operator()(const clip::PointD& point) const {
  const GridPixel pixel = grid->SampleAt(point);
  pexapro_trap_geometry::Sample sample;
  sample.colorIndex = colorIndex;
  if (pixel[0] == 0) {
    sample.ink.unsupported = 1;
    return sample;
  }
  const uint32_t key = ColorKeyOfPixel(pixel);
  const bool cached = context->inkCache.contains(key);
  sample.ink = context->InkForPixel(pixel);
  if (!image) return sample;
  if (const auto it = context->imageColourIndex.find(key); it != context->imageColourIndex.end()) {
    sample.colorIndex = static_cast<int64_t>(it->second);
    return sample;
  }
  if (context->colours.size() >= kMaxTrapColors) {
    // The refusal leaves the run's caches as they were before the call.
    if (!cached) context->inkCache.erase(key);
    throw std::runtime_error("图片陷印颜色过多，请分区选择");
  }
  const uint64_t index = context->colours.size();
  context->colours.push_back(SampleBytesToColor(pixel.data()));
  context->imageColourIndex.emplace(key, index);
  sample.colorIndex = static_cast<int64_t>(index);
  return sample;
}

clip::PathsD RemoveTrapImageBackground(ColorGrid& grid, const ImageBackgroundParams& options) {
  const clip::PathsD before = TraceAlphaContours(grid);
  grid.backgroundMask = BuildWhiteBackgroundMask(grid.pixels, grid.width, grid.height, options);
  for (size_t i = 0; i < grid.backgroundMask.size() && i < grid.pixels.size(); ++i)
    if (grid.backgroundMask[i] != 0) grid.pixels[i] = GridPixel{};
  const clip::PathsD after = TraceAlphaContours(grid);
  if (before.empty()) return {};
  if (after.empty()) return before;
  return DifferencePaths(before, after);
}

}  // namespace pexa
