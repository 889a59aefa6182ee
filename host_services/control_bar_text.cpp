#include "host_services/control_bar_text.h"

#include "core/json/json_writer.h"
#include "host_services/ui_text.h"

namespace pexa {

std::u16string ChoiceDisplayText(const JsonValue& control) {
  const std::string label = AsJsonString(RequireMember(control, "label"));
  const std::string stored = SerializeJson(RequireMember(control, "value"), 12);
  for (const JsonValue& option : RequireMember(control, "options").items)
    if (SerializeJson(RequireMember(option, "value"), 12) == stored)
      return Utf8ToUiText(label + " \xC2\xB7 " + AsJsonString(RequireMember(option, "label")));
  return Utf8ToUiText(label);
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
