// The state one Trap Workflow generate shares between its stages: the run's suites, engine,
// colour management, settings and deadline, the colour regions in the order they were collected
// with the colours that paint their traps, the sampled grids and caches, and the run's counters.
//
// While regions are collected, each one adds exactly one colour at the same moment, so a region's
// `colorIndex` is its index in `regions`; colours that sampling adds later come after all regions.
// The context lives on the run's stack and samplers point back at it, so it is neither copied nor
// moved. Nothing here throws.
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

// The key of the pixel caches: alpha in the low byte, then cyan, magenta, yellow and black.
[[nodiscard]] inline uint64_t PackSample(const GridPixel& p) {
  uint64_t packed = 0;
  for (size_t k = p.size(); k-- > 0;) packed = packed << 8 | p[k];
  return packed;
}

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
  std::unordered_map<uint64_t, pexapro_trap_geometry::Ink> inkCache;  // by PackSample
  std::unordered_map<uint64_t, uint64_t> imageColourIndex;            // by PackSample
  uint64_t skipped = 0;
  uint64_t overprints = 0;
  uint64_t images = 0;
  uint64_t texts = 0;
  uint64_t outlinePoints = 0;  // points of all region outlines
};

}  // namespace pexa
