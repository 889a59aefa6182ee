/*
 * Builds the texts of the action controls from their JSON, joining the UTF-8 strings first and
 * converting the whole once at the end.
 */
#include "host_services/control_bar/text.h"

#include "core/json/json_writer.h"
#include "host_services/control_bar/values.h"
#include "host_services/window_text.h"

namespace pexa {

std::u16string ChoiceDisplayText(const JsonValue& control) {
  const std::string label = AsJsonString(RequireMember(control, "label"));
  const int chosen = ChosenOptionIndex(control);
  if (chosen < 0) return Utf8ToUiText(label);
  const JsonValue& option = RequireMember(control, "options").items[static_cast<size_t>(chosen)];
  // The bytes C2 B7 are a middle dot in UTF-8: label "Cap" and option "Round" give "Cap · Round".
  return Utf8ToUiText(label + " \xC2\xB7 " + AsJsonString(RequireMember(option, "label")));
}

std::u16string FormatNumberWithUnit(const JsonValue& control) {
  std::string text = SerializeJson(RequireMember(control, "value"), 12);
  if (HasMember(control, "unit")) {
    const std::string unit = AsJsonString(RequireMember(control, "unit"));
    if (!unit.empty()) text += " " + unit;
  }
  return Utf8ToUiText(text);
}

}  // namespace pexa
