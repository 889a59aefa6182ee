/*
 * Builds nodes of the JSON tree and reads them back with strict kind checks. The Optional
 * functions test with HasMember, then go through RequireMember and the matching As function, so
 * required and optional members share the same kind errors. RequireMember and AsArrayAtMost return
 * references into the caller's tree, which must outlive their use.
 */
#include "core/json/json_value.h"

#include <cmath>

#include "core/errors.h"

namespace pexa {

double CheckNumericRange(double x) {
  // Written so that NaN fails too; the message is built only on failure, as everywhere here.
  if (!(std::fabs(x) <= kMaxJsonNumberMagnitude)) RequireOrThrow(false, "Numeric result out of range");
  return x;
}

JsonValue MakeJsonNumber(double x) {
  JsonValue v;
  v.kind = JsonKind::kNumber;
  v.number = CheckNumericRange(x);
  return v;
}

JsonValue MakeJsonString(std::string_view bytes) {
  JsonValue v;
  v.kind = JsonKind::kString;
  v.text.assign(bytes);
  return v;
}

JsonValue MakeJsonBool(bool b) {
  JsonValue v;
  v.kind = JsonKind::kBool;
  v.boolean = b;
  return v;
}

JsonValue MakeJsonArray() {
  JsonValue v;
  v.kind = JsonKind::kArray;
  return v;
}

JsonValue MakeJsonObject() {
  JsonValue v;
  v.kind = JsonKind::kObject;
  return v;
}

JsonValue MakeJsonPoint(double x, double y) {
  JsonValue first = MakeJsonNumber(x);
  JsonValue second = MakeJsonNumber(y);
  JsonValue v = MakeJsonArray();
  v.items.reserve(2);
  v.items.push_back(std::move(first));
  v.items.push_back(std::move(second));
  return v;
}

std::string AsJsonString(const JsonValue& v) {
  if (v.kind != JsonKind::kString) RequireOrThrow(false, "Expected string");
  return v.text;
}

double AsJsonNumber(const JsonValue& v) {
  if (v.kind != JsonKind::kNumber) RequireOrThrow(false, "Expected number");
  return v.number;
}

bool AsJsonBool(const JsonValue& v) {
  if (v.kind != JsonKind::kBool) RequireOrThrow(false, "Expected boolean");
  return v.boolean;
}

bool HasMember(const JsonValue& v, std::string_view key) {
  // The kind decides first. The map's transparent comparator lets find take the view without
  // building a std::string.
  return v.kind == JsonKind::kObject && v.members.find(key) != v.members.end();
}

const JsonValue& RequireMember(const JsonValue& v, std::string_view key) {
  // A non-object gets the end iterator, so it takes the same path as an absent key and gives the
  // same message.
  auto found = v.kind == JsonKind::kObject ? v.members.find(key) : v.members.end();
  if (found == v.members.end()) {
    std::string message = "Missing field: ";
    message.append(key);
    RequireOrThrow(false, message);
  }
  return found->second;
}

std::string OptionalString(const JsonValue& v, std::string_view key, std::string_view fallback) {
  // The fallback is copied into the result, so the caller's view may end after the call.
  return HasMember(v, key) ? AsJsonString(RequireMember(v, key)) : std::string(fallback);
}

double OptionalNumber(const JsonValue& v, std::string_view key, double fallback) {
  return HasMember(v, key) ? AsJsonNumber(RequireMember(v, key)) : fallback;
}

bool OptionalBool(const JsonValue& v, std::string_view key, bool fallback) {
  return HasMember(v, key) ? AsJsonBool(RequireMember(v, key)) : fallback;
}

const JsonItems& AsArrayAtMost(const JsonValue& v, std::size_t n) {
  // The limit is inclusive: with n = 2, two items pass and three throw. An empty array passes for
  // every n.
  if (v.kind != JsonKind::kArray || v.items.size() > n) RequireOrThrow(false, "Array limit exceeded");
  return v.items;
}

}  // namespace pexa
