// The colour every UV copy is painted with: process cyan, process black, or the spot colour "UV"
// (100 % cyan, spot flag exactly 1), found in the document or created for the run.
//
// Throws "UV 专色名称过多", "UV 专色未创建" and the host's stage texts.
#pragma once
#include <string>

#include "artwork/craft/craft_suites.h"
#include "sdk/ai_art_types.h"

namespace pexa {

// Names tried for the UV spot: UV, then UV (2) up to UV (20000).
inline constexpr int kMaxUvSpotNames = 20000;

// `word` is "cyan", "black" or "spot". For "spot" a colour made here is written to
// `temporarySpot` (left alone when an existing one is used), for the caller's clean-up.
AIColor ResolveUvColor(const CraftSuites& suites, const std::string& word, AICustomColorHandle& temporarySpot);

}  // namespace pexa
