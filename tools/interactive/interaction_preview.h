// The interactive annotator's preview of the built items.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

// Asks the host to redraw the current view's annotations; throws "Invalidate annotation view"
// with the host's code.
void InvalidateInteractionPreview(SPBasicSuite* basic);

}  // namespace pexa
