// The outline options that Underbase Workflow and Bleed Outline share: output layer name, spot
// colour name, corner, miter limit, offset and overprint. The offset's range is each caller's
// own. A broken rule throws a runtime error with its message; the record may then hold some of
// the options already read, and callers drop it.
#pragma once
#include "core/json/json_value.h"
#include "prepress/params/underbase_params.h"

namespace pexa {

// Reads the required "name", "spot", "join", "miter", "offset" and "overprint" of `object` into
// the record's name, spot, join, miter, offset and overprint; the names are kept trimmed.
void ParseOutlineStyle(const JsonValue& object, UnderbaseParams& record);

}  // namespace pexa
