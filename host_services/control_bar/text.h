// The texts the action controls show. Both throw "Invalid UI text" for bytes that are not UTF-8.
#pragma once
#include <string>

#include "core/json/json_value.h"

namespace pexa {

// A choice action: its label and the chosen option's label, or the label alone when no option
// matches the stored value.
std::u16string ChoiceDisplayText(const JsonValue& control);
// A numeric action's field: the value with 12 significant digits, then a blank and the unit when
// the control has a non-empty one ("2.5 mm").
std::u16string FormatNumberWithUnit(const JsonValue& control);

}  // namespace pexa
