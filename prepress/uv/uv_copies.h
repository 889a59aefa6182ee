// The walks over craft copies that the UV work shares with the outline runs: unlocking a copy
// tree (pruning of a working copy is CraftOutlineEngine::PruneUvWorkingCopy).
//
// Every failure throws its user-visible text, host failures as "<stage> (SDK <code>)".
#pragma once
#include "artwork/craft/craft_suites.h"
#include "sdk/ai_art_types.h"

namespace pexa {

// Clears the locked attribute of `art` and everything in it; callers pass depth 0. "UV 副本层级过深"
// past depth 60.
void UnlockUvCopy(const CraftSuites& suites, AIArtHandle art, int depth);

}  // namespace pexa
