/*
 * Checks typed text, stores control values in the configuration and reports changes.
 * NumberControlValueFromText and ActionControlValueFromText turn text into a JSON value and change
 * nothing. StoreControlInput, SetControlValue and ApplyActionControlValue pass through
 * StoreChangedValue, which ignores an equal value and otherwise raises the shared revision. They
 * differ in what goes with it: a controlChanged event, an optional parameterChanged event, or a
 * command queued beforehand.
 */
#include "host_services/control_bar/values.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/ui_language.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/command_queue.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"
#include "host_services/window_text.h"

namespace pexa {
namespace {

struct NumberMessages {
  std::string notNumber, outOfRange, notWhole;
};

NumberMessages PlainNumberMessages() {
  return {"Enter a valid number", "Number is outside the allowed range", "Control requires an integer"};
}

NumberMessages ActionNumberMessages() {
  return {PickUiText("请输入有效数字", "Enter a valid number"),
          PickUiText("数值超出允许范围", "Number is outside the allowed range"),
          PickUiText("请输入整数", "Enter a whole number")};
}

// One number read in the classic locale, whatever the process's locale says about decimal points.
double ParseControlNumber(const std::u16string& text, const JsonValue& control, const NumberMessages& messages) {
  std::wistringstream in(std::wstring(text.begin(), text.end()));
  in.imbue(std::locale::classic());
  double n = 0;
  in >> n;
  RequireOrThrow(!in.fail(), messages.notNumber.c_str());
  in >> std::ws;
  // Text left after the number, as in "12 kg", makes `whole` false and fails the next check with
  // the range message.
  const bool whole = in.peek() == std::char_traits<wchar_t>::eof();
  const double min = OptionalNumber(control, "min", kDefaultControlMin);
  const double max = OptionalNumber(control, "max", kDefaultControlMax);
  RequireOrThrow(whole && std::isfinite(n) && n >= min && n <= max, messages.outOfRange.c_str());
  // For an integer control 2.0 passes, since the value and not its spelling is tested, and 2.5
  // throws.
  RequireOrThrow(!OptionalBool(control, "integer", false) || n == std::floor(n), messages.notWhole.c_str());
  return n;
}

// Writes the value into the current control and the source's copy of it.
void StoreValue(size_t index, const JsonValue& value) {
  // The index is not checked here; StoreChangedValue has done so through RequireBarControl.
  HostUiConfig& config = CurrentHostUiConfig();
  config.controls[index].members["value"] = value;
  // The source may have no controls, or fewer of them; then just the current control changes.
  auto source = config.source.members.find("controls");
  if (source != config.source.members.end() && index < source->second.items.size())
    source->second.items[index].members["value"] = value;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Keeps a value that differs from the control's and raises the revision; false when it is the same.
bool StoreChangedValue(size_t index, const JsonValue& value) {
  if (SameControlValue(value, RequireMember(RequireBarControl(index), "value"))) return false;
  StoreValue(index, value);
  // An open menu notices this number through its MenuSnapshot and refuses its pick.
  ++NativeUi().revision;
  return true;
}

// What every value-change event says: the owning panel, the control and its new value.
JsonValue ValueChangeData(size_t index, const JsonValue& value) {
  JsonValue data = MakeJsonObject();
  data.members["clientId"] = MakeJsonString(NativeUi().owner);
  data.members["id"] = MakeJsonString(AsJsonString(RequireMember(RequireBarControl(index), "id")));
  data.members["value"] = value;
  return data;
}

}  // namespace

// Compares the JSON texts at 12 digits, so 0.1 + 0.2 equals 0.3 despite the rounding of doubles,
// while the string "1" and the number 1 differ.
bool SameControlValue(const JsonValue& a, const JsonValue& b) { return SerializeJson(a, 12) == SerializeJson(b, 12); }

int ChosenOptionIndex(const JsonValue& control) {
  const JsonValue& value = RequireMember(control, "value");
  const JsonItems& options = RequireMember(control, "options").items;
  for (size_t i = 0; i < options.size(); ++i)
    if (SameControlValue(RequireMember(options[i], "value"), value)) return static_cast<int>(i);
  return -1;
}

const JsonValue& RequireBarControl(size_t index, std::initializer_list<std::string_view> types) {
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  RequireOrThrow(index < controls.size(), "Unknown control");
  const JsonValue& control = controls[index];
  // An empty list accepts any control, even one without a type.
  if (types.size() != 0) {
    // Looked up with care, so a missing or non-string type gives "Unknown control" too.
    const JsonValue* type = HasMember(control, "type") ? &RequireMember(control, "type") : nullptr;
    const bool known = type != nullptr && type->kind == JsonKind::kString &&
                       std::find(types.begin(), types.end(), type->text) != types.end();
    RequireOrThrow(known, "Unknown control");
  }
  return control;
}

const JsonValue& RequireUsableBarControl(size_t index, std::initializer_list<std::string_view> types) {
  const JsonValue& control = RequireBarControl(index, types);
  RequireClientLease(NativeUi().owner);
  RequireOrThrow(OptionalBool(control, "enabled", true), "Control is disabled");
  return control;
}

JsonValue NumberControlValueFromText(const JsonValue& control, const std::u16string& text) {
  return MakeJsonNumber(ParseControlNumber(text.substr(0, kControlTextUnits), control, PlainNumberMessages()));
}

void StoreControlInput(size_t index, const JsonValue& value) {
  // An equal value ends here, so entering the same number again sends no event and leaves the
  // revision alone.
  if (!StoreChangedValue(index, value)) return;
  NativeUiState& ui = NativeUi();
  ui.controlsPending = true;
  JsonValue data = ValueChangeData(index, value);
  // Read after StoreChangedValue raised it, so the event carries the new revision, as a string.
  data.members["revision"] = MakeJsonString(std::to_string(ui.revision));
  PublishNativeHostEvent("controlChanged", std::move(data));
}

JsonValue ActionControlValueFromText(const JsonValue& control, std::u16string text) {
  if (AsJsonString(RequireMember(control, "type")) == "choiceAction") return RequireMember(control, "value");
  // Cut to length before trimming. With unit "mm", "2.5 mm " then loses its last blank and the
  // unit, leaving "2.5 ", whose blank the parser skips.
  text = text.substr(0, kControlTextUnits);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  if (HasMember(control, "unit")) {
    const std::u16string unit = Utf8ToUiText(AsJsonString(RequireMember(control, "unit")));
    // The match is exact: with unit "mm", "2.5 MM" keeps its ending and is refused by the parser.
    if (!unit.empty() && text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
      text.resize(text.size() - unit.size());
  }
  return MakeJsonNumber(ParseControlNumber(text, control, ActionNumberMessages()));
}

void ApplyActionControlValue(size_t index, const JsonValue& value) {
  const JsonValue& control = RequireUsableBarControl(index, {"numberAction", "choiceAction"});
  // Queued first, so a throw here leaves the stored value as it was; the command carries the
  // value, so no parameterChanged event is published.
  QueueNativeCommand(AsJsonString(RequireMember(control, "command")), "controlBar", &value);
  SetControlValue(index, value, false);
}

void SetControlValue(size_t index, const JsonValue& value, bool publish) {
  if (StoreChangedValue(index, value) && publish) PublishNativeHostEvent("parameterChanged", ValueChangeData(index, value));
}

}  // namespace pexa
