// The host tables both older selectors ("Bleed", "Trap") read in a run; each selector acquires
// them itself, in its own order.
#pragma once
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

struct LegacySelectorSuites {
  const AIArtSuite* art = nullptr;
  const AIPathSuite* path = nullptr;
  const AIPathStyleSuite* style = nullptr;
  const AICustomColorSuite* customColor = nullptr;
  const AIMatchingArtSuite* matching = nullptr;
  const AIMdMemorySuite* memory = nullptr;
  const AILayerSuite* layer = nullptr;
};

}  // namespace pexa
