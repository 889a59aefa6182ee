// Checks that request handlers apply to a parsed request; each failure throws a fixed message.
#pragma once
#include <string>
#include <string_view>

#include "core/json/json_value.h"

namespace pexa {

// v must be an object ("Expected object") whose every key is one of the '|'-separated names
// in `allowed`; the smallest key that is not gives "Unknown field: <key>".
void RequireOnlyKeys(const JsonValue& v, std::string_view allowed);

// A string of 1 to 64 ASCII letters, digits, '.', '_' or '-', returned unchanged.
std::string RequireIdentifier(const JsonValue& v);

// x when it is integral and lo <= x <= hi; otherwise "Integer out of range".
int ToIntegerInRange(double x, int lo, int hi);

}  // namespace pexa
