// The host tables one run of the older "Bleed" selector uses, acquired by BleedSuiteSet
// (bleed_selector.cpp) and read by every stage.
#pragma once
#include "prepress/legacy/legacy_suites.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/sp_blocks.h"

namespace pexa {

// The tables the older selectors share, and those only the raster bleed needs.
struct BleedSuites : LegacySelectorSuites {
  const AIArtSetSuite* artSet = nullptr;
  const AIRasterizeSuite* rasterize = nullptr;
  const AIRasterSuite* raster = nullptr;
  const SPBlocksSuite* blocks = nullptr;
};

}  // namespace pexa
