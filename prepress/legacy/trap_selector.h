// The older "Trap" selector: the selected filled paths trapped by their boxes ("bounds") or by
// their outlines ("vector"), the strokes written into the layer "PexaTrap". Answers plain
// English texts and host codes; throws nothing. A run that fails after writing takes its paths
// back, and the trap layer too when it made it.
#pragma once
#include <string>
#include <vector>

#include "prepress/legacy/trap_selector_paths.h"

namespace pexa {

inline constexpr char kTrapLayerTitle[] = "PexaTrap";

// `deadline` null: no time limit.
ASErr RunTrapSelector(SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success,
                      const TrapDeadline* deadline);

// Appends the candidates, text frames and images of one selected object.
ASErr CollectTrapCandidates(const TrapSelectorSuites& suites, AIArtHandle art, std::vector<TrapCandidate>& candidates,
                            std::vector<AIArtHandle>& textFrames, std::vector<AIArtHandle>& images);
void AddTrapCandidate(const TrapSelectorSuites& suites, AIArtHandle path, const AIColor& color,
                      std::vector<TrapCandidate>& candidates);

// The layer titled "PexaTrap", or a new one above all others; `created` says which.
ASErr FindOrCreateTrapLayer(const AILayerSuite* layers, AILayerHandle* layer, bool* created);

}  // namespace pexa
