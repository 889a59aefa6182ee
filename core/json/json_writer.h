// The compact JSON writer: no blanks, members in key order, numbers as C's %.*g in the
// "C" locale whatever the process locale is.
#pragma once
#include <string>
#include <string_view>

#include "core/json/json_value.h"

namespace pexa {

// 12 significant digits unless the caller asks for more (17 reproduce a double exactly).
std::string SerializeJson(const JsonValue& v, int precision = 12);

// One JSON string literal, quotes included: '"' and '\' escaped, bytes below 0x20 as \u00xx,
// every other byte copied unchanged.
std::string QuoteJsonString(std::string_view bytes);

}  // namespace pexa
