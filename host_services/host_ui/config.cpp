/*
 * Checks a panel's JSON configuration piece by piece and builds a HostUiConfig from it, throwing
 * at the first violation. Commands are parsed first, because the menu and tool lists, button menus
 * and control commands are checked against the ids gathered there. The helpers mostly validate:
 * commands and controls are stored as the JSON received, so a default used during a check is not
 * written back and readers must apply it again. The result is a local value, so a throw leaves the
 * current configuration untouched. HostUiMenusUnchanged later tells ApplyHostUiConfig whether the
 * native items can stay.
 */
#include "host_services/host_ui/config.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "host_services/tool_hooks.h"

namespace pexa {
namespace {

constexpr size_t kMaxUiLabelBytes = 128;
constexpr size_t kMaxUnitBytes = 8;
constexpr size_t kMaxControlOptions = 32;
constexpr size_t kMaxIconPolylines = 12;
constexpr size_t kMaxIconNumbers = 32;
constexpr double kIconViewport = 24;

struct WidthBounds {
  std::string_view type;
  int min;
  int max;
};
constexpr WidthBounds kWidthBounds[] = {
    {"separator", 8, 24},  {"label", 40, 240},  {"button", 40, 240},        {"iconButton", 28, 48},
    {"toggle", 40, 240},   {"select", 40, 240}, {"number", 40, 240},        {"numberAction", 132, 320},
    {"choiceAction", 40, 320},
};

// Null for an unknown type; ParseControl then uses fallback bounds and rejects the type itself
// further down.
const WidthBounds* FindControlType(std::string_view type) {
  for (const WidthBounds& bounds : kWidthBounds)
    if (bounds.type == type) return &bounds;
  return nullptr;
}

// 3.0 passes and 2.5 does not; the value stays a double, so no conversion can overflow.
bool IsWhole(double x) { return std::floor(x) == x; }

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Adds one command to config.commands once all its checks have passed. The JSON is stored
// unchanged, under its id.
void ParseCommand(const JsonValue& command, HostUiConfig& config) {
  RequireOnlyKeys(command, "id|title|type|scene|editable|model|enabled|requiresDocument|checked");
  const std::string id = RequireIdentifier(RequireMember(command, "id"));
  RequireUiLabel(RequireMember(command, "title"));
  RequireOrThrow(config.commands.count(id) == 0, "Duplicate command");
  const std::string type = AsJsonString(RequireMember(command, "type"));
  RequireOrThrow(type == "scene" || type == "event", "Unsupported command type");
  const bool scene = type == "scene";
  bool editable = false;
  if (scene) {
    // The mode is read for every scene command, though only an editable one is restricted by it.
    const std::string mode = tool_hooks::SceneCommitMode(RequireMember(command, "scene"));
    editable = OptionalBool(command, "editable", false);
    RequireOrThrow(!editable || mode == "artwork", "Editable scenes must create artwork");
  } else {
    RequireOrThrow(!HasMember(command, "scene") && !HasMember(command, "editable"),
                   "Event commands cannot contain scene data");
  }
  // The results are dropped, as the calls are there for their check alone. The false default
  // therefore settles nothing: for an absent "enabled" or "requiresDocument", IsCommandAvailable
  // uses true.
  for (const char* flag : {"enabled", "requiresDocument", "checked"}) OptionalBool(command, flag, false);
  if (HasMember(command, "model")) {
    const JsonValue& model = command.members.find("model")->second;
    // The limit applies to the serialized text, not to the number of members. The kind is tested
    // first, so only an object is ever serialized.
    RequireOrThrow(scene && editable && model.kind == JsonKind::kObject && SerializeJson(model, 12).size() <= kModelBytes,
                   "Invalid editable command model");
  }
  config.commands.emplace(id, command);
}

// "menus" and "tools": ids of commands, none twice within the list.
void ParseCommandList(const JsonValue& config, std::string_view member, size_t limit, const HostUiConfig& result,
                      std::vector<std::string>& ids) {
  // A missing list is valid and leaves ids empty.
  if (!HasMember(config, member)) return;
  for (const JsonValue& element : AsArrayAtMost(RequireMember(config, member), limit)) {
    const std::string id = RequireIdentifier(element);
    RequireOrThrow(result.commands.count(id) != 0 && std::find(ids.begin(), ids.end(), id) == ids.end(),
                   "Unknown or duplicate UI command");
    ids.push_back(id);
  }
}

void ParseButtonMenu(const JsonValue& control, const std::string& type, const HostUiConfig& config) {
  RequireOrThrow(type == "button" || type == "iconButton", "Only buttons accept menus");
  const JsonItems& menu = AsArrayAtMost(RequireMember(control, "menu"), kMaxNativeMenuItems);
  RequireOrThrow(!menu.empty(), "Empty button menu");
  std::set<std::string> seen;
  for (const JsonValue& element : menu) {
    const std::string id = RequireIdentifier(element);
    // insert().second is false for an id already seen, so one condition covers both an unknown and
    // a repeated command.
    RequireOrThrow(config.commands.count(id) != 0 && seen.insert(id).second, "Unknown or duplicate menu command");
  }
}

void ParseIcon(const JsonValue& icon) {
  const JsonItems& polylines = AsArrayAtMost(icon, kMaxIconPolylines);
  RequireOrThrow(!polylines.empty(), "Empty control icon");
  for (const JsonValue& polyline : polylines) {
    const JsonItems& numbers = AsArrayAtMost(polyline, kMaxIconNumbers);
    // Two coordinates make a point, so a polyline has at least two points, and the limit of 32
    // numbers allows sixteen. Five numbers would leave half a point and are refused.
    RequireOrThrow(numbers.size() >= 4 && numbers.size() % 2 == 0, "Invalid icon polyline");
    for (const JsonValue& number : numbers) {
      const double n = AsJsonNumber(number);
      RequireOrThrow(n >= 0 && n <= kIconViewport, "Icon coordinate outside viewport");
    }
  }
}

void ParseNumberControl(const JsonValue& control, bool withPresets) {
  const double min = OptionalNumber(control, "min", kDefaultControlMin);
  const double max = OptionalNumber(control, "max", kDefaultControlMax);
  const double value = AsJsonNumber(RequireMember(control, "value"));
  // With max 10 and no min, a value of 12 fails, while -5 passes because the default minimum
  // applies. Testing min <= max as well gives reversed limits the same message.
  RequireOrThrow(min <= max && min <= value && value <= max, "Control number is outside its limits");
  const bool integer = OptionalBool(control, "integer", false);
  RequireOrThrow(!integer || IsWhole(value), "Control requires an integer");
  if (!withPresets) return;
  std::vector<double> presets;
  for (const JsonValue& preset : AsArrayAtMost(RequireMember(control, "options"), kMaxControlOptions)) {
    RequireOnlyKeys(preset, "value|label");
    RequireUiLabel(RequireMember(preset, "label"));
    const double n = AsJsonNumber(RequireMember(preset, "value"));
    // Presets obey the control's own rules: with limits 0 to 10 and integer set, 4 is accepted,
    // while 4.5 and 12 are refused.
    RequireOrThrow(min <= n && n <= max && (!integer || IsWhole(n)), "Invalid numeric preset");
    RequireOrThrow(std::find(presets.begin(), presets.end(), n) == presets.end(), "Duplicate numeric preset");
    presets.push_back(n);
  }
}

// The selected value is looked up after all options are read, so its position does not matter. An
// empty option list always fails, since no value can be found in it.
void ParseSelectControl(const JsonValue& control) {
  const std::string value = RequireIdentifier(RequireMember(control, "value"));
  std::set<std::string> values;
  for (const JsonValue& option : AsArrayAtMost(RequireMember(control, "options"), kMaxControlOptions)) {
    RequireOnlyKeys(option, "value|label");
    const std::string optionValue = RequireIdentifier(RequireMember(option, "value"));
    RequireUiLabel(RequireMember(option, "label"));
    RequireOrThrow(values.insert(optionValue).second, "Duplicate select value");
  }
  RequireOrThrow(values.count(value) != 0, "Unknown selected value");
}

// Checks one control against the commands already parsed and appends it. `ids` is shared by all
// controls of one configuration and catches repeated ids.
void ParseControl(const JsonValue& control, HostUiConfig& config, std::set<std::string>& ids) {
  RequireOnlyKeys(control, "id|type|label|value|min|max|integer|options|command|width|enabled|icon|menu|unit|tip");
  const std::string id = RequireIdentifier(RequireMember(control, "id"));
  const std::string type = AsJsonString(RequireMember(control, "type"));
  RequireUiLabel(RequireMember(control, "label"));
  if (HasMember(control, "tip")) RequireUiLabel(RequireMember(control, "tip"));
  if (HasMember(control, "unit")) {
    RequireOrThrow(type == "numberAction", "Only numeric actions accept a unit");
    RequireOrThrow(AsJsonString(RequireMember(control, "unit")).size() <= kMaxUnitBytes, "Invalid input unit");
  }
  RequireOrThrow(ids.insert(id).second, "Duplicate control");
  const WidthBounds* bounds = FindControlType(type);
  // Only the check matters here, as the integer is dropped. The default width of 100 lies outside
  // the bounds of separator (8 to 24), iconButton (28 to 48) and numberAction (132 to 320), so
  // these must name a width.
  ToIntegerInRange(OptionalNumber(control, "width", kDefaultControlWidth), bounds ? bounds->min : 40,
                   bounds ? bounds->max : 240);
  OptionalBool(control, "enabled", true);
  // For these two types the icon is also mandatory: ParseIcon below is given a required member.
  const bool drawn = type == "iconButton" || type == "numberAction";
  RequireOrThrow(drawn || !HasMember(control, "icon"), "Only icon buttons and numeric actions accept line drawings");
  if (HasMember(control, "menu")) ParseButtonMenu(control, type, config);
  if (IsOneOf(type, {"button", "iconButton", "numberAction", "choiceAction"})) {
    const std::string command = RequireIdentifier(RequireMember(control, "command"));
    RequireOrThrow(config.commands.count(command) != 0, "Unknown control command");
    if (drawn) ParseIcon(RequireMember(control, "icon"));
  }
  if (type == "number" || type == "numberAction") {
    ParseNumberControl(control, type == "numberAction");
  } else if (type == "toggle") {
    AsJsonBool(RequireMember(control, "value"));
  } else if (type == "select" || type == "choiceAction") {
    ParseSelectControl(control);
  } else {
    // The last branch is where an unknown type is refused, after the checks common to all
    // controls.
    RequireOrThrow(IsOneOf(type, {"label", "separator", "button", "iconButton"}), "Unsupported control type");
  }
  config.controls.push_back(control);
}

}  // namespace

std::string RequireUiLabel(const JsonValue& value) {
  std::string label = AsJsonString(value);
  // The limit counts bytes, not characters. In UTF-8, where a common Chinese character takes three
  // bytes, 42 of them fit (126 bytes) and 43 do not.
  RequireOrThrow(!label.empty() && label.size() <= kMaxUiLabelBytes && label.find_first_of("\r\n\t") == std::string::npos,
                 "Invalid UI label");
  return label;
}

HostUiConfig ParseHostUiConfig(const JsonValue& config) {
  RequireOnlyKeys(config, "commands|menus|tools|controls");
  HostUiConfig result;
  result.source = config;
  // Must stay ahead of the lists and controls, which look ids up in result.commands.
  for (const JsonValue& command : AsArrayAtMost(RequireMember(config, "commands"), kMaxNativeCommands))
    ParseCommand(command, result);
  ParseCommandList(config, "menus", kMaxNativeMenuItems, result, result.menus);
  ParseCommandList(config, "tools", kMaxNativeToolSlots, result, result.tools);
  if (HasMember(config, "controls")) {
    std::set<std::string> ids;
    for (const JsonValue& control : AsArrayAtMost(RequireMember(config, "controls"), kMaxNativeControls))
      ParseControl(control, result, ids);
  }
  return result;
}

bool HostUiMenusUnchanged(const HostUiConfig& current, const HostUiConfig& candidate) {
  // Vector comparison respects order, so {a, b} against {b, a} counts as a change.
  if (current.menus != candidate.menus) return false;
  for (const std::string& id : candidate.menus) {
    const auto before = current.commands.find(id);
    const auto after = candidate.commands.find(id);
    if (before == current.commands.end() || after == candidate.commands.end()) return false;
    // Only titles are compared, because UpdateNativeCommandState can set the enabled state and
    // check mark on existing items, whereas a new title needs a rebuild.
    if (AsJsonString(RequireMember(before->second, "title")) != AsJsonString(RequireMember(after->second, "title")))
      return false;
  }
  return true;
}

}  // namespace pexa
