/*
 * Writes a control's stored value into its window, choosing the message or text by the control's
 * type. It reads the configuration and the window list by the same index and changes neither;
 * types not named here are left alone. On platforms other than Windows it does nothing.
 */
#include "host_services/control_bar/value_display.h"

#include <string>
#include <vector>

#include "core/json/json_writer.h"
#include "host_services/control_bar/input_parts.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/text.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/state.h"
#include "host_services/window_text.h"
#include "platform/win32.h"

namespace pexa {

#ifdef _WIN32
namespace {
// A window text as the system's UTF-16 WCHAR text.
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
}  // namespace
#endif

void RefreshControlValue(size_t index) {
#ifdef _WIN32
  const ControlBarState& bar = ControlBar();
  const std::vector<JsonValue>& controls = CurrentHostUiConfig().controls;
  // The two lists can differ in length, so the index is checked against both.
  if (index >= controls.size() || index >= bar.controlWindows.size()) return;
  const JsonValue& control = controls[index];
  HWND window = bar.controlWindows[index];
  const std::string type = AsJsonString(RequireMember(control, "type"));
  if (type == "toggle") {
    SendMessageW(window, BM_SETCHECK, AsJsonBool(RequireMember(control, "value")) ? BST_CHECKED : BST_UNCHECKED, 0);
  } else if (type == "select") {
    const int chosen = ChosenOptionIndex(control);
    // When no option matches, the box keeps its earlier selection.
    if (chosen >= 0) SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  } else if (type == "number") {
    const std::u16string text = Utf8ToUiText(SerializeJson(RequireMember(control, "value"), 12));
    SetWindowTextW(window, Wide(text).c_str());
  } else if (type == "numberAction") {
    // The listed window is the whole group; the text belongs to the field inside it.
    SetWindowTextW(GetDlgItem(window, kInputFieldPart), Wide(FormatNumberWithUnit(control)).c_str());
  } else if (type == "choiceAction") {
    SetWindowTextW(GetDlgItem(window, kInputApplyPart), Wide(ChoiceDisplayText(control)).c_str());
  }
#else
  (void)index;
#endif
}

}  // namespace pexa
