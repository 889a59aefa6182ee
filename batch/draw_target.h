// The target group of Draw Batch: the one group of the document whose text tag "targetTag"
// holds "targetToken", empty, and editable up to the document (its parents and its layers).
//
// Throws its message when there is no such group, or more than one.
#pragma once
#include "batch/path_suites.h"
#include "core/json/json_value.h"

namespace pexa {

AIArtHandle FindDrawTarget(const PathSuites& suites, const SPBasicSuite* basic, const JsonValue& request);

}  // namespace pexa
