// The interactive tool's input: the effective cursor (constraint, Shift, anchor snapping) that
// the tool's mouse events and the service's "update" move.
#pragma once
#include <utility>

#include "sdk/sp_basic.h"
#include "tools/scene/scene_expressions.h"
#include "tools/services.h"

namespace pexa {

// The step's constrained point, or an anchor of existing artwork under `raw` that already lies on
// the constraint (within 1e-5); the flag says whether the anchor was taken.
std::pair<ScenePoint, bool> SnapCursorToAnchor(SPBasicSuite* basic, const SceneDefinition& scene,
                                               const ScenePoints& points, int stepIndex, ScenePoint raw, bool shift);
// Moves the current session's cursor to `raw`, rebuilds its items and asks for a redraw; throws
// "Document changed during interaction" once another document is current.
void UpdateInteractionCursor(SPBasicSuite* basic, ScenePoint raw, bool shift);

}  // namespace pexa
