// The plug-in's JSON tree and its typed accessors. Accessors never coerce: a value of the
// wrong kind throws a fixed message through RequireOrThrow, for the handler to report.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pexa {

enum class JsonKind : int32_t { kNull = 0, kNumber = 1, kString = 2, kBool = 3, kArray = 4, kObject = 5 };

// Every stored number is finite and within this magnitude, inclusive.
inline constexpr double kMaxJsonNumberMagnitude = 1e7;

struct JsonValue;
using JsonItems = std::vector<JsonValue>;
// std::string compares bytes as unsigned char, so this is byte order with prefixes first.
using JsonMembers = std::map<std::string, JsonValue, std::less<>>;

// One node. Only the fields of its kind are meaningful; the others keep their defaults.
// A value owns its subtree: copies are deep, moves leave the source's kind in place.
struct JsonValue {
  // User-provided, so that value-initialisation (emplace_back(), map slots) does not zero
  // the whole node before the member initialisers run again.
  JsonValue() noexcept {}

  JsonKind kind = JsonKind::kNull;
  double number = 0;
  bool boolean = false;
  std::string text;
  JsonItems items;
  JsonMembers members;
};

// x when finite and |x| <= 10,000,000; otherwise throws "Numeric result out of range".
double CheckNumericRange(double x);

JsonValue MakeJsonNumber(double x);
JsonValue MakeJsonString(std::string_view bytes);
JsonValue MakeJsonBool(bool b);
JsonValue MakeJsonArray();
JsonValue MakeJsonObject();
JsonValue MakeJsonPoint(double x, double y);
// Any point record with x and y; both numbers are checked before the array exists.
template <class Point>
JsonValue MakeJsonPoint(const Point& point) {
  return MakeJsonPoint(point.x, point.y);
}

std::string AsJsonString(const JsonValue& v);  // "Expected string"
double AsJsonNumber(const JsonValue& v);       // "Expected number"
bool AsJsonBool(const JsonValue& v);           // "Expected boolean"

// False for every value that is not an object.
bool HasMember(const JsonValue& v, std::string_view key);
// "Missing field: <key>" for a non-object as well as for an absent key.
const JsonValue& RequireMember(const JsonValue& v, std::string_view key);

// A present member, null included, must have the kind; an absent one gives the default.
std::string OptionalString(const JsonValue& v, std::string_view key, std::string_view fallback);
double OptionalNumber(const JsonValue& v, std::string_view key, double fallback);
bool OptionalBool(const JsonValue& v, std::string_view key, bool fallback);

// The items of an array of at most n; "Array limit exceeded" otherwise, non-arrays included.
const JsonItems& AsArrayAtMost(const JsonValue& v, std::size_t n);

}  // namespace pexa
