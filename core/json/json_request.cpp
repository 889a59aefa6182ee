/*
 * Checks parts of a parsed request before they are used: field names, an identifier and an
 * integral number. A check that passes falls through to the result, and one that fails ends in
 * RequireOrThrow, so message text is put together only on failure. Kind errors of an identifier
 * come from AsJsonString.
 */
#include "core/json/json_request.h"

#include <cmath>

#include "core/errors.h"

namespace pexa {
namespace {

// Whole names only: a key that merely spans a separator, such as "probe|items", is no name.
bool IsAllowedName(std::string_view allowed, std::string_view key) {
  for (;;) {
    std::size_t bar = allowed.find('|');
    // On the last name `bar` is npos, so substr takes the rest: with "x|y" and key "y", the second
    // pass compares "y".
    if (allowed.substr(0, bar) == key) return true;
    if (bar == std::string_view::npos) return false;
    allowed.remove_prefix(bar + 1);
  }
}

bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

}  // namespace

void RequireOnlyKeys(const JsonValue& v, std::string_view allowed) {
  if (v.kind != JsonKind::kObject) RequireOrThrow(false, "Expected object");
  for (const auto& member : v.members) {
    if (!IsAllowedName(allowed, member.first)) RequireOrThrow(false, "Unknown field: " + member.first);
  }
}

std::string RequireIdentifier(const JsonValue& v) {
  std::string text = AsJsonString(v);
  if (text.empty() || text.size() > 64) RequireOrThrow(false, "Invalid identifier");
  for (char c : text) {
    if (!IsIdentifierByte(static_cast<unsigned char>(c))) {
      RequireOrThrow(false, "Identifier must use letters, digits, . _ -");
    }
  }
  return text;
}

int ToIntegerInRange(double x, int lo, int hi) {
  // Negated so that NaN fails. The range is tested before the cast, since converting a double that
  // int cannot hold is undefined.
  if (!(x == std::floor(x) && x >= lo && x <= hi)) RequireOrThrow(false, "Integer out of range");
  return static_cast<int>(x);
}

}  // namespace pexa
