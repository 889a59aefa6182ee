// Invalidation of the current document view, shared by the annotations.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

// The first failing host code, else 0.
ASErr InvalidateDocumentView(SPBasicSuite* basic);

}  // namespace pexa
