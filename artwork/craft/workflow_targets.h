// What a craft works on, derived from the saved selection, and the fingerprint of the structure
// around it.
//
// Both throw: host failures as "<stage> (SDK <code>)", checks with their user-visible texts.
#pragma once
#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"

namespace pexa {

// The selected objects (a partly selected group stands for its selected members; a subpath for
// its outermost compound path), without those inside another target, front first. `purpose`
// ("UV", "陷印", "铺底", "出血线") completes the refusal texts.
std::vector<AIArtHandle> GatherWorkflowTargets(const CraftSuites& suites,
                                               const std::vector<WorkflowSelectionItem>& saved,
                                               const std::string& purpose);

// Whether `first` lies in front of `second`, by the host's paint order; "选区叠放顺序无效" when
// the host reports one inside the other (or no order).
[[nodiscard]] bool CompareArtPaintOrder(const AIArtSuite* art, AIArtHandle first, AIArtHandle second);

// The document, its scale, and per target its parent, ancestors with their children in order,
// and its layer; every target's layer must be visible and unlocked.
std::string FingerprintSelectionContext(const CraftSuites& suites, const std::vector<AIArtHandle>& targets);

}  // namespace pexa
