// The state one Trap Workflow generate shares between its stages: the run's suites, engine,
// colour management, settings and deadline, the colour regions in the order they were collected
// with the colours that paint their traps, the sampled grids and caches, and the run's counters.
//
// While regions are collected, each one adds exactly one colour at the same moment, so a region's
// `colorIndex` is its index in `regions`; colours that sampling adds later come after all regions.
// The context lives on the run's stack and samplers point back at it, so it is neither copied nor
// moved. The record itself never throws; its operations throw as they say.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "artwork/clip/types.h"
#include "prepress/params/underbase_params.h"
#include "prepress/trap/color_grid.h"
#include "prepress/trap/ink.h"
#include "prepress/trap/trap_deadline.h"
#include "prepress/trap/trap_settings.h"
#include "sdk/ai_art_types.h"

namespace pexa {

class CraftSuites;
class CraftOutlineEngine;
class TrapCms;

using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;
using pexapro_trap::SharedColorGrid;

struct TrapRegion {
  clip::PathsD outline;  // closed, artwork coordinates, already clipped
  pexapro_trap_geometry::Ink ink;
  // Into TrapRunContext::colours; signed, since the adjacency stage's paper region and the pairs
  // painted from a region's colour carry -1.
  int64_t colorIndex = 0;
  bool overprint = false;   // the fill, stroke or image overprints
  // Set for sampled gradient and image regions only.
  std::function<pexapro_trap_geometry::Sample(const clip::PointD&)> sampler;
};

// The key of the pixel caches: cyan in the low byte, then magenta, yellow and black. Alpha is
// left out, so pixels that differ only in alpha share one ink and one image colour.
[[nodiscard]] inline uint32_t ColorKeyOfPixel(const GridPixel& p) {
  return uint32_t{p[1]} | uint32_t{p[2]} << 8 | uint32_t{p[3]} << 16 | uint32_t{p[4]} << 24;
}

// Regions and outline points one run may collect, distinct sampled inks and colours it may hold.
inline constexpr size_t kMaxTrapRegions = 20000;
inline constexpr uint64_t kMaxTrapOutlinePointsPerRun = 2000000;
inline constexpr size_t kMaxTrapSampleInks = 100000;
inline constexpr size_t kMaxTrapColors = 120000;
// A gradient stop at least this opaque counts as opaque.
inline constexpr double kOpaqueGradientStop = 0.999999;

struct TrapRunContext {
  TrapRunContext(CraftSuites* suites, CraftOutlineEngine* engine, TrapCms* cms, const TrapSettings* settings,
                 const TrapDeadline* deadline, bool sampled, const ImageBackgroundParams& imageBackground)
      : suites(suites), engine(engine), cms(cms), settings(settings), deadline(deadline), sampled(sampled),
        imageBackground(imageBackground) {}
  TrapRunContext(const TrapRunContext&) = delete;
  TrapRunContext& operator=(const TrapRunContext&) = delete;

  // Appends the region with its colour, the region's colorIndex set to the colour's index; returns
  // the region's index.
  size_t AppendRegion(TrapRegion region, const AIColor& colour) {
    region.colorIndex = static_cast<int64_t>(colours.size());
    colours.push_back(colour);
    regions.push_back(std::move(region));
    return regions.size() - 1;
  }

  // Records one region with its colour (sampled regions get their sampler); see
  // trap_region_add.cpp. Throws the limits' texts, the gradient refusals and what the ink, the
  // gradient's writing and its sampling throw.
  void AddRegion(clip::PathsD outline, const AIColor& colour, const clip::PathsD* clip, bool isImage,
                 bool overprint, SharedColorGrid grid);
  // The ink of a pixel's CMYK value, made once per run (never a rich black); throws
  // "陷印采样颜色过多，请分区选择" for a new value past kMaxTrapSampleInks and what ColorToInk throws.
  [[nodiscard]] pexapro_trap_geometry::Ink InkForPixel(const GridPixel& pixel);

  // The regions of one copied object and its contents (trap_collection.cpp); `clip` may be null
  // (no clip, unlike an empty one), callers pass depth 0. Throws the refusals of what trapping
  // cannot handle, the hosts' stage texts and what the readers, samplers and AddRegion throw.
  void CollectObjects(AIArtHandle art, const clip::PathsD* clip, int depth);
  // The intersection of the clipping masks of the clipped groups above `target`; `hasClip`
  // (passed false) tells whether there was any. Refuses hidden, locked or transparent ancestors.
  [[nodiscard]] clip::PathsD ReadAncestorClip(AIArtHandle target, bool& hasClip);
  // An opacity mask in force, a complex style, transparency, a blending mode or an effect.
  [[nodiscard]] bool HasComplexAppearance(AIArtHandle art);

  CraftSuites* suites;
  CraftOutlineEngine* engine;
  TrapCms* cms;
  const TrapSettings* settings;  // the run's copy in document units
  std::vector<TrapRegion> regions;
  std::vector<AIColor> colours;
  const TrapDeadline* deadline;  // null: no checks
  bool sampled;
  uint64_t gradients = 0;     // gradient regions sampled
  uint64_t samplePixels = 0;  // pixels sampled in this run
  ImageBackgroundParams imageBackground;
  std::map<uint64_t, SharedColorGrid> imageGrids;  // by region index
  std::unordered_map<uint32_t, pexapro_trap_geometry::Ink> inkCache;  // by ColorKeyOfPixel
  std::unordered_map<uint32_t, uint64_t> imageColourIndex;            // by ColorKeyOfPixel
  uint64_t skipped = 0;
  uint64_t overprints = 0;
  uint64_t images = 0;
  uint64_t texts = 0;
  uint64_t outlinePoints = 0;  // points of all region outlines
};

// The sampler of a sampled region: the colour of its grid at an artwork point. A transparent
// point is an unsupported default ink under the region's own index; a gradient keeps the
// region's index (its traps are painted with the gradient); an image gives each distinct CMYK
// value a process colour of its own, appended to the run's colours ("图片陷印颜色过多，请分区选择"
// past kMaxTrapColors). A failed call leaves the caches and colours as they were.
struct RegionSampler {
  TrapRunContext* context;
  SharedColorGrid grid;
  int64_t colorIndex;
  bool image;

  pexapro_trap_geometry::Sample operator()(const clip::PointD& point) const;
};

// The ink lookup of one run for the image-internal trap.
struct RunPixelInk {
  TrapRunContext* context;
  pexapro_trap_geometry::Ink operator()(const GridPixel& pixel) const { return context->InkForPixel(pixel); }
};

// Blanks the grid's white background (its mask set from `options`, those pixels made all zero)
// and returns the outlines of what was opaque and is now removed; throws what the contour and
// mask builders throw.
[[nodiscard]] clip::PathsD RemoveTrapImageBackground(ColorGrid& grid, const ImageBackgroundParams& options);

}  // namespace pexa
