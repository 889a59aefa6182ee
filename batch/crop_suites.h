// The suites, images and totals of one Crop Masked Images request. The suites are acquired in
// member order, each failure thrown with its own stage text, and given back in reverse at the
// end of the request, also after a failure; what was never acquired is skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "core/suites/suite_holder.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_blend_style.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_placed.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/ai_undo.h"

namespace pexa {

struct CropSuites {
  explicit CropSuites(const SPBasicSuite* basic) : basic(basic) {}
  void Acquire();

  const AIArtSuite* Art() const { return art.As<AIArtSuite>(); }
  const AIGroupSuite* Group() const { return group.As<AIGroupSuite>(); }
  const AILayerSuite* Layer() const { return layer.As<AILayerSuite>(); }
  const AIMatchingArtSuite* Matching() const { return matching.As<AIMatchingArtSuite>(); }
  const AIMdMemorySuite* Memory() const { return memory.As<AIMdMemorySuite>(); }
  const AIRasterSuite* Raster() const { return raster.As<AIRasterSuite>(); }
  const AIPlacedSuite* Placed() const { return placed.As<AIPlacedSuite>(); }
  const AIMaskSuite* Mask() const { return mask.As<AIMaskSuite>(); }
  const AIArtStyleSuite* ArtStyle() const { return artStyle.As<AIArtStyleSuite>(); }
  const AIUndoSuite* Undo() const { return undo.As<AIUndoSuite>(); }
  const AIPathStyleSuite* PathStyle() const { return pathStyle.As<AIPathStyleSuite>(); }
  const AIBlendStyleSuite* BlendStyle() const { return blendStyle.As<AIBlendStyleSuite>(); }
  const AIArtSetSuite* ArtSet() const { return artSet.As<AIArtSetSuite>(); }
  const AIRasterizeSuite* Rasterize() const { return rasterize.As<AIRasterizeSuite>(); }

  const SPBasicSuite* basic;
  // Declared in the order of acquisition: the members go in reverse.
  ArtSuiteHolder art;
  SuiteHolder group;
  SuiteHolder layer;
  SuiteHolder matching;
  SuiteHolder memory;
  SuiteHolder raster;
  PlacedSuiteHolder placed;
  SuiteHolder mask;
  SuiteHolder artStyle;
  UndoSuiteHolder undo;
  PathStyleSuiteHolder pathStyle;
  SuiteHolder blendStyle;
  SuiteHolder artSet;
  RasterizeSuiteHolder rasterize;
};

// One collected image.
struct CropItem {
  AIArtHandle art = nullptr;
  AIArtHandle newArt = nullptr;
  int16_t artType = 0;
  HostRect maskBounds{};
  std::vector<AIArtHandle> clipPaths;  // innermost first
  std::string reason;                  // the first reason ends the work on the image
};

struct CropTotals {
  int32_t cropped = 0;
  int32_t embedded = 0;
  double sourcePixels = 0;
  double keptPixels = 0;
  double outputBytes = 0;
  std::map<std::string, int32_t> reasons;
};

}  // namespace pexa
