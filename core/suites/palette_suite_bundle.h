// The suites of the palette-colour and batch-drawing commands, held for one request. The
// commands fill the bundle at the start and empty it in reverse order at the end; the colour
// parser adds the custom-colour table and the gradient handle on first need.
#pragma once

#include "core/suites/suite_handles.h"
#include "core/suites/suite_holder.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {

struct PaletteSuiteBundle {
  explicit PaletteSuiteBundle(const SPBasicSuite* basicSuite) : basic(basicSuite) {}
  // Gives back what it holds, newest first: gradient, custom colour, path style, memory,
  // matching, art.
  ~PaletteSuiteBundle() {
    gradient.Release();
    ReleaseSuite(basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &customColor);
    pathStyle.Release();
    ReleaseSuite(basic, kAIMdMemorySuite, kAIMdMemorySuiteVersion, &mdMemory);
    ReleaseSuite(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion, &matchingArt);
    art.Release();
  }
  PaletteSuiteBundle(const PaletteSuiteBundle&) = delete;
  PaletteSuiteBundle& operator=(const PaletteSuiteBundle&) = delete;

  const SPBasicSuite* basic;
  ArtSuiteHolder art;                   // "AI Art Suite" requested at 19
  const void* matchingArt = nullptr;    // "AI Matching Art Suite" 7
  const void* mdMemory = nullptr;       // "AI MdMemory Suite" 3
  PathStyleSuiteHolder pathStyle;       // "AI Path Style Suite" requested at 13
  const void* customColor = nullptr;    // "AI Custom Color Suite" 8, on demand
  GradientSuiteHandle gradient;         // on demand
};

}  // namespace pexa
