// Where a step's constraint puts the cursor: along an axis through its base point, or on a ray
// from it at a multiple of its angle step (Shift forces the angle). Pure code.
#pragma once
#include "tools/scene/scene_expressions.h"
#include "tools/services.h"

namespace pexa {

// raw itself for a step without base, with an unconfirmed base, or a free step without Shift.
ScenePoint ApplyStepConstraint(const SceneStep& step, const ScenePoints& points, ScenePoint raw, bool shift);

}  // namespace pexa
