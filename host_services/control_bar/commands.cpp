#include "host_services/control_bar/commands.h"

#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "host_services/control_bar/input_parts.h"
#include "host_services/control_bar/menus.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/value_display.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/command_queue.h"
#include "platform/win32.h"

namespace pexa {
namespace {

#ifdef _WIN32
// The text of a window, at most kControlTextUnits units.
std::u16string WindowText(HWND window) {
  WCHAR buffer[kControlTextUnits + 1] = {};
  const int length = GetWindowTextW(window, buffer, static_cast<int>(kControlTextUnits + 1));
  return std::u16string(buffer, buffer + (length > 0 ? length : 0));
}
#endif

}  // namespace

void ApplyControlInput(size_t index, const ControlInput& input) {
  const JsonValue& control = RequireUsableBarControl(index);
  const std::string type = AsJsonString(RequireMember(control, "type"));
  if (type == "button" || type == "iconButton") {
    if (input.notification != kButtonClicked) return;
    // A control with a menu opens it instead; the menu itself queues what the user picks.
    if (HasMember(control, "menu")) {
      ShowButtonMenu(index);
      return;
    }
    QueueNativeCommand(AsJsonString(RequireMember(control, "command")), "controlBar", nullptr);
    return;
  }
  JsonValue value;
  if (type == "toggle" && input.notification == kButtonClicked) {
    value = MakeJsonBool(input.checked);
  } else if (type == "select" && input.notification == kSelectionChanged) {
    const JsonItems& options = RequireMember(control, "options").items;
    RequireOrThrow(input.selection >= 0 && static_cast<size_t>(input.selection) < options.size(), "Invalid option");
    value = RequireMember(options[static_cast<size_t>(input.selection)], "value");
  } else if (type == "number" && input.notification == kEditLostFocus) {
    value = NumberControlValueFromText(control, input.text);
  } else {
    return;
  }
  StoreControlInput(index, value);
}

void OnControlCommand(size_t index, uint16_t notification) {
  const ControlBarState& bar = ControlBar();
  RequireOrThrow(index < bar.controlWindows.size(), "Unknown control");
  const JsonValue& control = RequireBarControl(index);
  ControlInput input;
  input.notification = notification;
  const std::string type = AsJsonString(RequireMember(control, "type"));
#ifdef _WIN32
  HWND window = bar.controlWindows[index];
  if (type == "toggle") input.checked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (type == "select") input.selection = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
  if (type == "number") input.text = WindowText(window);
#endif
  ApplyControlInput(index, input);
}

JsonValue ReadActionControlValue(size_t index) {
  const JsonValue& control = RequireBarControl(index, {"numberAction", "choiceAction"});
  std::u16string text;
  if (AsJsonString(RequireMember(control, "type")) == "numberAction") {
    const ControlBarState& bar = ControlBar();
    RequireOrThrow(index < bar.controlWindows.size(), "Unknown control");
#ifdef _WIN32
    text = WindowText(GetDlgItem(bar.controlWindows[index], kInputFieldPart));
#endif
  }
  return ActionControlValueFromText(control, text);
}

void ApplyActionControl(size_t index) {
  // Checked before the edit is read, so that a disabled control never reports its text.
  RequireUsableBarControl(index, {"numberAction", "choiceAction"});
  ApplyActionControlValue(index, ReadActionControlValue(index));
  RefreshControlValue(index);
}

}  // namespace pexa
