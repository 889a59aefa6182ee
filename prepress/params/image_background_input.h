// The optional "imageBackground" member that Underbase Workflow and Trap Workflow accept: present,
// it turns the white-background removal on with its tolerance and mode. A malformed member throws
// a runtime error with the first rule it breaks.
#pragma once
#include "core/json/json_value.h"
#include "prepress/params/underbase_params.h"

namespace pexa {

// The member "imageBackground" of `object`: absent gives the defaults (disabled); present, it
// must be an object of "tolerance" (0 to 20) and "mode" ("all" or "edge"), both required.
ImageBackgroundParams ParseImageBackgroundParams(const JsonValue& object);

}  // namespace pexa
