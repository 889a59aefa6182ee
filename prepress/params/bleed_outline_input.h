// The "input" of a Bleed Outline generate: the shared outline style and a stroke width, into an
// underbase record whose other fields keep their defaults (a width of at least 0.01 marks it as a
// Bleed Outline record). "maxSizeMm" is allowed but left to the run. The first rule broken throws
// a runtime error with its message.
#pragma once
#include "core/json/json_value.h"
#include "prepress/params/underbase_params.h"

namespace pexa {

UnderbaseParams ParseBleedOutlineParams(const JsonValue& input);

}  // namespace pexa
