// Colours the panel names in JSON ({"typename": "RGBColor", ...}) read into the host's colour
// record; spot colours and gradients are found by name in the current document through the
// bundle's suites, acquired on first need and kept for the rest of the request.
//
// Every invalid input throws its message; nothing in the document changes.
#pragma once
#include <string_view>

#include "core/json/json_value.h"
#include "core/suites/palette_suite_bundle.h"
#include "sdk/ai_art_types.h"

namespace pexa {

AIColor ParseColorJson(PaletteSuiteBundle& bundle, const JsonValue& color);

// The member `key`, a number within 0..maximum, as a fraction of the maximum.
double ReadColorComponent(const JsonValue& color, std::string_view key, double maximum);

}  // namespace pexa
