// A finished artwork scene made real: one undoable group above all art of the current layer,
// or, for a scene carrying an editable model, a live object through the installed hook.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

// The texts and paths created for the current interaction; throws the first failure, with
// everything created removed again (or the text that says the removal failed too).
int CommitSceneToArtwork(SPBasicSuite* basic);

}  // namespace pexa
