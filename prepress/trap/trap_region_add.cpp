// One colour region recorded for the run: clipped, counted against the run's limits, given its
// ink and colour, and, in sampled mode, a sampler over its rendered gradient or its image grid.
#include <stdexcept>

#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/trap/color_kinds.h"
#include "prepress/trap/color_to_ink.h"
#include "prepress/trap/trap_outline_writer.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_sampling.h"

namespace pexa {
namespace {

// Every stop opaque and none a spot or registration colour; a process custom colour passes.
void RequireSampleableStops(CraftSuites& suites, AIGradientHandle gradient) {
  const AIGradientSuite* gradients = suites.Gradient();
  int16_t count = 0;
  ThrowIfSdkError(HostCall(gradients, &AIGradientSuite::GetGradientStopCount, gradient, &count), "读取陷印渐变色标");
  for (int16_t n = 0; n < count; ++n) {
    AIGradientStop stop{};
    ThrowIfSdkError(HostCall(gradients, &AIGradientSuite::GetNthGradientStop, gradient, n, &stop), "读取陷印渐变颜色");
    RequireOrThrow(stop.opacity >= kOpaqueGradientStop, "透明渐变请先在副本中拼合后陷印");
    // Other kinds are accepted once opaque. A custom colour needs its record read, because the
    // kind alone does not tell a process colour from a spot.
    if (KindOf(stop.color) != HostColorKind::Custom) continue;
    AICustomColor custom{};
    ThrowIfSdkError(
        HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColor, stop.color.c.c.color, &custom),
        "检查渐变专色印版");
    RequireOrThrow((custom.flag & (kCustomSpotColor | kCustomRegistrationColor)) == 0,
                   "专色渐变暂不参与颜色采样，请保留专色并在副本中处理");
  }
}

size_t PointCount(const clip::PathsD& paths) {
  size_t n = 0;
  for (const clip::PathD& path : paths) n += path.size();
  return n;
}

}  // namespace

void TrapRunContext::AddRegion(clip::PathsD outline, const AIColor& colour, const clip::PathsD* clip, bool isImage,
                               bool overprint, SharedColorGrid grid) {
  if (deadline != nullptr) CheckTrapDeadline(deadline);
  // A null clip leaves the outline whole, while an empty clip removes it all. The region is then
  // dropped below, before it is counted or given a colour.
  if (clip != nullptr) outline = outline.empty() || clip->empty() ? clip::PathsD{} : IntersectPaths(outline, *clip);
  if (outline.empty()) return;
  // Added before the check, so this region's own points count: a total of exactly 2000000 passes.
  // The region count is tested before the append, so the 20000th is accepted and the next refused.
  outlinePoints += PointCount(outline);
  RequireOrThrow(outlinePoints <= kMaxTrapOutlinePointsPerRun && regions.size() < kMaxTrapRegions,
                 "陷印轮廓过多，请分区选择后生成");

  TrapRegion region;
  region.outline = std::move(outline);
  // The index the colour will have once it is pushed at the end. Nothing in between may append to
  // `colours`, or the region would point at the wrong one.
  region.colorIndex = static_cast<int64_t>(colours.size());
  region.overprint = overprint;
  // Image and overprinting regions skip the conversion and start from the default ink.
  if (!isImage && !overprint) region.ink = ColorToInk(*suites, *cms, *settings, colour);
  if (isImage) {
    region.ink.image = 1;
    region.ink.density = 2.0;
  }

  const bool gradient = KindOf(colour) == HostColorKind::Gradient;
  if (sampled && !overprint && (grid || gradient)) {
    // A grid handed in by the caller is used as it is; only a gradient without one is painted and
    // rendered here.
    if (!grid) {
      RequireSampleableStops(*suites, colour.c.b.gradient);
      AIArtHandle painted = nullptr;
      (void)WriteTrapOutlines(*suites, *engine, engine->workspace, region.outline, colour, false, deadline, &painted);
      // No clip is passed because the outline was already clipped above. The painted path has to
      // exist until the grid is read, so it is deleted afterwards.
      grid = SampleArtColorGrid(*suites, *engine, painted, samplePixels, deadline, nullptr);
      ThrowIfSdkError(HostCall(suites->Art(), &AIArtSuite::DisposeArt, painted), "清理陷印渐变采样路径");
      ++gradients;
    }
    // The colour of a sampled region comes from its sampler.
    region.ink.unsupported = 0;
    region.sampler = RegionSampler{this, grid, region.colorIndex, isImage};
    // `regions.size()` is the index this region is about to get, so this must stay ahead of the
    // push.
    if (isImage) imageGrids[regions.size()] = grid;
  }
  if (overprint) ++overprints;
  // Tested after the sampler branch has cleared the flag, so a sampled region is not counted as
  // skipped.
  if (region.ink.unsupported) ++skipped;
  // Both lists grow together after the steps that can refuse the region, which keeps colour and
  // region indexes equal.
  colours.push_back(colour);
  regions.push_back(std::move(region));
}

}  // namespace pexa
