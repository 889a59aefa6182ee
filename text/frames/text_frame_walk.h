// Finding the text frames inside the current selection: the top-level selected objects of the
// document, walked depth first in document order through every kind of container, each object
// once, so a frame inside a selected group that is itself reported selected comes once.
//
// Both functions answer the host's code (0 on success) and throw nothing of their own.
#pragma once
#include <unordered_set>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"

namespace pexa {

struct TextFrameWalk {
  const AIArtSuite* artSuite = nullptr;
  std::unordered_set<AIArtHandle> visited;
  std::vector<AIArtHandle> frames;  // in the order found
};

// The out list is replaced only on success; noSelection, when given, tells whether the
// selection held nothing.
ASErr CollectSelectedTextFrames(const AIArtSuite* art, const AIMatchingArtSuite* matching, const AIMdMemorySuite* memory,
                                std::vector<AIArtHandle>* out, bool* noSelection = nullptr);
ASErr CollectTextFramesUnder(TextFrameWalk& walk, AIArtHandle art);

}  // namespace pexa
