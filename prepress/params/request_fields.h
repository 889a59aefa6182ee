// The reads and range tests that every craft parameter parser repeats: a required member of a
// given kind ("Missing field: <key>", then "Expected number" / "Expected string" /
// "Expected boolean", the core JSON messages), and inclusive ranges that a NaN never meets.
#pragma once
#include <cmath>
#include <string>
#include <string_view>

#include "core/json/json_value.h"

namespace pexa {

inline double RequireNumberField(const JsonValue& object, std::string_view key) {
  return AsJsonNumber(RequireMember(object, key));
}
inline std::string RequireStringField(const JsonValue& object, std::string_view key) {
  return AsJsonString(RequireMember(object, key));
}
inline bool RequireBoolField(const JsonValue& object, std::string_view key) {
  return AsJsonBool(RequireMember(object, key));
}

// lo <= x <= hi.
[[nodiscard]] inline bool InClosedRange(double x, double lo, double hi) { return x >= lo && x <= hi; }
// A whole number with lo <= x <= hi.
[[nodiscard]] inline bool IsWholeInRange(double x, double lo, double hi) {
  return InClosedRange(x, lo, hi) && x == std::floor(x);
}

}  // namespace pexa
