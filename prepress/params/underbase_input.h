// The "input" of an Underbase Workflow generate, checked whole before the run touches the
// document: plate options, tone source, live-effect policy, reverse UV, the four crafts and their
// quality options, the ink filter and the outline style. The first rule broken throws a runtime
// error with its message, and nothing of the parse is kept.
#pragma once
#include "core/json/json_value.h"
#include "prepress/params/underbase_params.h"

namespace pexa {

UnderbaseParams ParseUnderbaseParams(const JsonValue& input);

}  // namespace pexa
