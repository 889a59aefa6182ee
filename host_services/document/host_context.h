// "Host Capabilities" and "Host Context": which native features started (and why the others did
// not) with the fixed limits, and the panel's picture of the current document.
#pragma once
#include <string>

#include "core/json/json_value.h"

namespace pexa {

// {"available","reason"}.
JsonValue MakeFeatureStatus(bool available, const std::string& reason);
// Reads flags and texts only; acquires no suite.
JsonValue BuildHostCapabilities();
// limit 1 to 256. Tracks the current document first, then describes the first `limit` top-level
// selected objects with their references and, with a document, its ruler units and modified
// state. Throws the stage text of a failing host call and the reference table's refusal;
// references taken before a failure stay valid for the revision.
JsonValue BuildHostContext(int limit);

}  // namespace pexa
