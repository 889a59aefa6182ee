// The host tables one run of the older "Bleed" selector uses, acquired by BleedSuiteSet
// (bleed_selector.cpp) and read by every stage.
#pragma once
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/sp_blocks.h"

namespace pexa {

struct BleedSuites {
  const AIArtSuite* art = nullptr;
  const AIPathSuite* path = nullptr;
  const AIPathStyleSuite* style = nullptr;
  const AICustomColorSuite* customColor = nullptr;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  const AIArtSetSuite* artSet = nullptr;
  const AIRasterizeSuite* rasterize = nullptr;
  const AIRasterSuite* raster = nullptr;
  const AILayerSuite* layer = nullptr;
  const SPBlocksSuite* blocks = nullptr;
};

}  // namespace pexa
