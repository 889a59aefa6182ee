// Palette Color: the fill or the stroke of every object of the selection painted with one
// colour, groups opened down to their paths, compound paths, text frames and images; hidden or
// locked objects counted and left alone; a selection holding anything else, or no longer of the
// size the panel saw, reported as not supported and left unpainted.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/suites/palette_suite_bundle.h"
#include "sdk/ai_art_types.h"

namespace pexa {

struct PaletteTargets {
  std::vector<AIArtHandle> targets;
  std::unordered_set<AIArtHandle> visited;
  int64_t visitCount = 0;
  int64_t skipped = 0;
  bool supported = true;
};

// Throws "选区过于复杂，请分批填色" past 128 levels or 500,000 objects.
void CollectPaletteTargets(const PaletteSuiteBundle& bundle, AIArtHandle art, PaletteTargets* walk, int depth);

// Paints each target in order; `applied` counts those painted, also when a later one throws.
void ApplyPaletteColor(const PaletteSuiteBundle& bundle, const std::vector<AIArtHandle>& targets,
                       const AIColor& color, bool stroke, int64_t& applied);

}  // namespace pexa
