/*
 * Turns the JSON items of a scene into SceneItem trees with all coordinates worked out, and writes
 * such trees back as JSON. BuildSceneItems goes through the top level and BuildSceneItem recurses
 * into groups, handing the style down and sharing one item count, one segment count and one set of
 * IDs across the scene. Positions, radii and numbers in texts are expressions evaluated against
 * the given points, so a moved cursor needs a new build. A failed check throws, so the caller gets
 * the full list or none. Items outside their step range are built first and then retyped "hidden".
 */
#include "tools/scene/scene_items.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "core/errors.h"
#include "core/json/json_request.h"

namespace pexa {
namespace {
constexpr double kPi = 3.141592653589793;
// A full turn plus a little, so that 360 degrees passes after its conversion.
constexpr double kMaxArcSweep = 6.283185308179586;
// These limits count bytes, not characters, so a letter that takes two bytes in UTF-8 counts
// twice.
constexpr size_t kMaxTextBytes = 1024;
constexpr size_t kMaxFontBytes = 128;
constexpr size_t kMaxItemIdBytes = 64;
constexpr char kTextRuleText[] = "Text must be a nonempty single line (max 1024 UTF-8 bytes)";
constexpr char kItemLimitText[] = "Scene item/depth limit";
// Checks on the build's path throw through `if (...) RequireOrThrow(false, ...)`, so that the
// message string is made only when it is thrown.

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A literal's bytes compared at a size known when compiling, so that no library call is made.
template <size_t N>
bool Is(std::string_view text, const char (&literal)[N]) {
  // N counts the literal's closing zero, hence N - 1. The sizes are compared first, so memcmp
  // never reads past the end of the text.
  return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// Both handles lie on the point itself, which makes the sides next to it straight.
SceneSegment Corner(ScenePoint p) { return {p, p, p}; }

// A path holds up to 2,048 of them and every mouse move builds them all: the members are read in
// one pass instead of a search by name for each.
SceneSegment BuildSegment(const JsonValue& json, const ScenePoints& points) {
  const JsonValue* point = nullptr;
  const JsonValue* in = nullptr;
  const JsonValue* out = nullptr;
  // A value that is no object starts out as unknown and so takes the same way to RequireOnlyKeys
  // as a bad key.
  bool unknown = json.kind != JsonKind::kObject;
  for (const auto& [key, value] : json.members) {
    if (Is(key, "point")) {
      point = &value;
    } else if (Is(key, "in")) {
      in = &value;
    } else if (Is(key, "out")) {
      out = &value;
    } else {
      unknown = true;
    }
  }
  if (unknown) RequireOnlyKeys(json, "point|in|out");  // throws the first key it does not know
  if (point == nullptr) RequireOrThrow(false, "Missing field: point");
  // "in" and "out" are positions of their own, not offsets from the point; whichever is absent
  // keeps the corner's handle.
  SceneSegment segment = Corner(EvaluatePointExpression(*point, points, 0));
  if (in != nullptr) segment.in = EvaluatePointExpression(*in, points, 0);
  if (out != nullptr) segment.out = EvaluatePointExpression(*out, points, 0);
  return segment;
}

// Approximates the arc with cubic Bezier pieces of at most about a quarter turn each. The angles
// arrive in degrees, and a negative sweep runs the other way.
void BuildArc(const JsonValue& json, const ScenePoints& points, SceneItem& item) {
  const ScenePoint center = EvaluatePointExpression(RequireMember(json, "center"), points, 0);
  const double r = EvaluateScalarExpression(RequireMember(json, "radius"), points, 0);
  const double a0 = EvaluateScalarExpression(RequireMember(json, "startAngle"), points, 0) * kPi / 180;
  const double s = EvaluateScalarExpression(RequireMember(json, "sweep"), points, 0) * kPi / 180;
  RequireOrThrow(r >= 0 && std::fabs(s) <= kMaxArcSweep, "Invalid arc radius/sweep");
  // A sweep of 100 degrees gives ceil(1.11) = 2 pieces of 50 degrees. The max keeps a sweep of 0
  // at one piece, so the division below has no zero divisor.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(s) / (kPi / 2))));
  const double d = s / n;
  // The usual handle length for a circular piece. For 50 degrees it is 4/3 * tan(12.5 degrees) *
  // r, about 0.296 r. A negative sweep makes it negative, which turns the handles around with the
  // direction.
  const double k = 4.0 / 3.0 * std::tan(d / 4) * r;
  item.segments.reserve(static_cast<size_t>(n) + 1);
  // n pieces need n + 1 points, so the loop includes n.
  for (int i = 0; i <= n; ++i) {
    const double theta = a0 + i * d;
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    const ScenePoint p = center + ScenePoint{r * c, r * sn};
    SceneSegment segment = Corner(p);
    // Handles lie along the tangent, at right angles to the radius. The first point gets no
    // incoming and the last no outgoing handle, as the arc is open there. With r = 10, center (0,
    // 0), start 0 and sweep 100, the first point is (10, 0) and its outgoing handle about (10,
    // 2.96).
    if (i > 0) segment.in = p + ScenePoint{k * sn, -k * c};
    if (i < n) segment.out = p + ScenePoint{-k * sn, k * c};
    item.segments.push_back(segment);
  }
}

// Writes the same six keys that ParseItemStyle accepts, so a key added to one belongs in the other
// as well.
JsonValue StyleJson(const ItemStyle& style) {
  JsonValue json = MakeJsonObject();
  json.members["stroke"] = MakeJsonString(style.stroke);
  json.members["fill"] = MakeJsonString(style.fill);
  json.members["width"] = MakeJsonNumber(style.width);
  json.members["size"] = MakeJsonNumber(style.size);
  json.members["font"] = MakeJsonString(style.font);
  json.members["dashed"] = MakeJsonBool(style.dashed);
  return json;
}
}  // namespace

// Whether the item would leave anything when committed. A group counts only if something inside it
// does, which AnyCommittable finds by calling back here; any other item needs a stroke or a fill.
bool SceneItem::IsCommittable() const {
  if (!commit || type == "hidden") return false;
  if (type == "group") return AnyCommittable(children);
  return style.stroke != "none" || style.fill != "none";
}

bool AnyCommittable(const std::vector<SceneItem>& items) {
  return std::any_of(items.begin(), items.end(), [](const SceneItem& item) { return item.IsCommittable(); });
}

// Returns the text unchanged, so it can be used inline. "none" is not a color here; callers that
// allow it must test for it first.
std::string ValidateHexColor(const std::string& text) {
  RequireOrThrow(text.size() == 7 && text[0] == '#', "Expected #RRGGBB color");
  for (size_t i = 1; i < 7; ++i) RequireOrThrow(IsHexDigit(text[i]), "Invalid color");
  return text;
}

// Every absent key takes its value from `base`: under a group of width 3, a child style with only
// a stroke still has width 3. The checks run on the merged result, so inherited values are covered
// as well.
ItemStyle ParseItemStyle(const JsonValue& json, const ItemStyle& base) {
  RequireOnlyKeys(json, "stroke|fill|width|size|dashed|font");
  ItemStyle style;
  style.stroke = OptionalString(json, "stroke", base.stroke);
  style.fill = OptionalString(json, "fill", base.fill);
  style.font = OptionalString(json, "font", base.font);
  style.width = OptionalNumber(json, "width", base.width);
  style.size = OptionalNumber(json, "size", base.size);
  style.dashed = OptionalBool(json, "dashed", base.dashed);
  if (style.stroke != "none") ValidateHexColor(style.stroke);
  if (style.fill != "none") ValidateHexColor(style.fill);
  RequireOrThrow(style.width > 0 && style.width <= 1000 && style.size >= 2 && style.size <= 500 &&
                     style.font.size() <= kMaxFontBytes,
                 "Style out of range");
  return style;
}

std::string BuildSceneText(const JsonValue& json, const ScenePoints& points) {
  std::string text;
  if (json.kind == JsonKind::kString) {
    text = json.text;
  } else {
    RequireOnlyKeys(json, "value|decimals|prefix|suffix");
    const int decimals = ToIntegerInRange(OptionalNumber(json, "decimals", 2), 0, 6);
    // With 2 decimals the bound in the next check is 0.005, so -0.004 becomes 0 and prints as
    // "0.00" rather than "-0.00".
    double value = EvaluateScalarExpression(RequireMember(json, "value"), points, 0);
    // A value that rounds to zero prints without a minus sign.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char digits[64];
    // to_chars ignores the locale, so the decimal sign is always a point. It writes no closing
    // zero, which is why the string is made from the range up to written.ptr.
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    text = OptionalString(json, "prefix", "") + std::string(digits, written.ptr) + OptionalString(json, "suffix", "");
  }
  // Checked on the joined text, so a line break in a prefix is refused too, and prefix and suffix
  // count toward the length.
  if (text.empty() || text.size() > kMaxTextBytes || text.find_first_of("\r\n\t\b\f") != std::string::npos)
    RequireOrThrow(false, kTextRuleText);
  return text;
}

// Builds one item and, for a group, everything below it. The counts and `ids` are references
// shared by the whole scene, so the limits hold for the total and an ID must be unique across
// groups, not just within one.
SceneItem BuildSceneItem(const JsonValue& json, const ScenePoints& points, const ItemStyle& inherited, int step,
                         int& itemCount, int& segmentCount, std::set<std::string>& ids, int depth, bool validation) {
  if (depth > kMaxSceneItemDepth) RequireOrThrow(false, kItemLimitText);
  // Groups count as items as well, and the count rises before anything is built, so the limit
  // stops the work early.
  if (++itemCount > kMaxSceneItems) RequireOrThrow(false, kItemLimitText);
  SceneItem item;
  item.id = AsJsonString(RequireMember(json, "id"));
  // The insert comes last in the condition, so only an ID of valid length enters the set; a false
  // `second` means it was there already.
  if (!(!item.id.empty() && item.id.size() <= kMaxItemIdBytes && ids.insert(item.id).second))
    RequireOrThrow(false, "Duplicate/invalid item ID");
  item.type = AsJsonString(RequireMember(json, "type"));
  item.commit = OptionalBool(json, "commit", true);
  item.style = HasMember(json, "style") ? ParseItemStyle(RequireMember(json, "style"), inherited) : inherited;
  const int fromStep = ToIntegerInRange(OptionalNumber(json, "fromStep", 0), 0, kMaxSceneStep);
  // The lower bound is fromStep, so the range cannot run backwards. Both ends are included: 1
  // through 2 shows the item at steps 1 and 2, and with neither key it shows at all of them.
  const int throughStep = ToIntegerInRange(OptionalNumber(json, "throughStep", kMaxSceneStep), fromStep, kMaxSceneStep);
  if (item.type == "group") {
    // Each type lists its own keys, so a key that belongs to another type, such as "radius" on a
    // line, is refused rather than ignored.
    RequireOnlyKeys(json, "id|type|style|commit|fromStep|throughStep|items");
    const JsonValue& members = RequireMember(json, "items");
    RequireOrThrow(members.kind == JsonKind::kArray && !members.items.empty(), "Group items required");
    for (const JsonValue& member : members.items) {
      // The group's merged style becomes the base for its members, so a style is handed down
      // through every level.
      item.children.push_back(BuildSceneItem(member, points, item.style, step, itemCount, segmentCount, ids,
                                             depth + 1, validation));
    }
  } else if (item.type == "text") {
    RequireOnlyKeys(json, "id|type|style|commit|fromStep|throughStep|at|text");
    item.at = EvaluatePointExpression(RequireMember(json, "at"), points, 0);
    item.text = BuildSceneText(RequireMember(json, "text"), points);
  } else if (item.type == "line") {
    RequireOnlyKeys(json, "id|type|style|commit|fromStep|throughStep|from|to");
    item.segments.push_back(Corner(EvaluatePointExpression(RequireMember(json, "from"), points, 0)));
    item.segments.push_back(Corner(EvaluatePointExpression(RequireMember(json, "to"), points, 0)));
  } else if (item.type == "path") {
    RequireOnlyKeys(json, "id|type|style|commit|fromStep|throughStep|segments|closed");
    item.closed = OptionalBool(json, "closed", false);
    const JsonValue& segments = RequireMember(json, "segments");
    // The size is checked before the reserve and before any expression is evaluated.
    if (!(segments.kind == JsonKind::kArray && segments.items.size() >= 2 &&
          segments.items.size() <= static_cast<size_t>(kMaxPathSegments)))
      RequireOrThrow(false, "Path requires 2..256 segments");
    item.segments.reserve(segments.items.size());
    for (const JsonValue& segment : segments.items) item.segments.push_back(BuildSegment(segment, points));
  } else if (item.type == "arc") {
    RequireOnlyKeys(json, "id|type|style|commit|fromStep|throughStep|center|radius|startAngle|sweep");
    BuildArc(json, points, item);
  } else {
    throw std::runtime_error("Unknown item type: " + item.type);
  }
  // A group adds nothing here: it has no segments of its own, and its members have added theirs in
  // their own calls.
  segmentCount += static_cast<int>(item.segments.size());
  if (segmentCount > kMaxSceneSegments) RequireOrThrow(false, "Scene segment limit");
  // Hidden items are built in full, so their expressions are checked and they count.
  if (!validation && (step < fromStep || step > throughStep)) item.type = "hidden";
  return item;
}

// Starts fresh counts and IDs for each build, so one build does not use up the limits of the next.
// Top-level items inherit from a default ItemStyle and start at depth 0. With `validation` set,
// the step hides nothing.
std::vector<SceneItem> BuildSceneItems(const SceneDefinition& definition, const ScenePoints& points, int step,
                                       bool validation) {
  int itemCount = 0;
  int segmentCount = 0;
  std::set<std::string> ids;
  std::vector<SceneItem> items;
  const JsonItems& sources = RequireMember(definition.source, "items").items;
  items.reserve(sources.size());
  for (const JsonValue& json : sources) {
    items.push_back(BuildSceneItem(json, points, ItemStyle{}, step, itemCount, segmentCount, ids, 0, validation));
  }
  return items;
}

// Writes the built result, not the source: points and texts are final values, and the step range
// and expressions are gone. Groups recurse, so the nesting is kept.
JsonValue SerializeSceneItem(const SceneItem& item) {
  JsonValue json = MakeJsonObject();
  json.members["id"] = MakeJsonString(item.id);
  json.members["type"] = MakeJsonString(item.type);
  json.members["commit"] = MakeJsonBool(item.commit);
  json.members["style"] = StyleJson(item.style);
  if (item.type == "group") {
    JsonValue children = MakeJsonArray();
    for (const SceneItem& child : item.children) children.items.push_back(SerializeSceneItem(child));
    json.members["items"] = std::move(children);
  } else if (item.type == "text") {
    json.members["at"] = MakeJsonPoint(item.at);
    json.members["text"] = MakeJsonString(item.text);
  } else {
    // Lines and arcs come out as segments just like paths, so a reader needs no special case for
    // them. Hidden items land here too, whatever they were before; a hidden group or text thus
    // goes out without its members or its text.
    json.members["closed"] = MakeJsonBool(item.closed);
    JsonValue segments = MakeJsonArray();
    for (const SceneSegment& segment : item.segments) {
      JsonValue s = MakeJsonObject();
      s.members["point"] = MakeJsonPoint(segment.point);
      s.members["in"] = MakeJsonPoint(segment.in);
      s.members["out"] = MakeJsonPoint(segment.out);
      segments.items.push_back(std::move(s));
    }
    json.members["segments"] = std::move(segments);
  }
  return json;
}

}  // namespace pexa
