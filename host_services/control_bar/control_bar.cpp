#include "host_services/control_bar/control_bar.h"

#include <exception>
#include <string>

#include "core/errors.h"
#include "core/log.h"
#include "host_services/screen.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_acquire.h"
#include "host_services/control_bar/controls.h"
#include "host_services/control_bar/input_group.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/window.h"
#include "host_services/control_bar/values.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"
#include "sdk/suites/ai_control_bar.h"
#include "sdk/suites/ai_ui_theme.h"
#include "tools/services.h"

namespace pexa {
namespace {

constexpr double kMinimumBarWidth = 160;
constexpr double kMaximumBarWidth = 8000;

class ControlBarSuite {
 public:
  ControlBarSuite() : scope_(NativeHostBasicSuite(), kAIControlBarSuite, kAIControlBarSuiteVersion) {}
  const AIControlBarSuite* Table() const { return scope_.As<AIControlBarSuite>(); }

 private:
  ScopedSuite scope_;
};

void OnControlBarSizeChanged(AIControlBarRef) { LayoutControlBarWindow(); }

// The tooltips and the bar's window with every control in it; the host bar stays.
void DestroyBarWindow() {
  ControlBarState& bar = ControlBar();
  DestroyControlBarTooltips();
  if (bar.window != nullptr) DestroyWindow(bar.window);
  bar.window = nullptr;
  bar.overflowButton = nullptr;
  bar.controlWindows.clear();
  SetControlBarWindowHandle(nullptr);
}

// Undoes a failed creation: the host bar hidden (a failure only logged), no window left.
void DiscardIncompleteBar(const ControlBarSuite& suite) {
  ControlBarState& bar = ControlBar();
  if (bar.hostBar != nullptr) {
    try {
      ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::SetVisible, bar.hostBar, ASBoolean{0}),
                      "Hide incomplete control bar");
    } catch (const std::exception& e) {
      WriteLogLine(e.what());
    }
  }
  bar.rebuilding = true;
  DestroyBarWindow();
  bar.rebuilding = false;
}

void CreateMissingParts(const ControlBarSuite& suite) {
  ControlBarState& bar = ControlBar();
  if (bar.hostBar == nullptr) {
    AIControlBarRef created = nullptr;
    ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::Create, NativeHostPluginRef(), double(ScaleForDpi(640)),
                             double(ScaleForDpi(kControlBarHeight)), kMinimumBarWidth, kMaximumBarWidth, &created),
                    "Create native control bar");
    RequireOrThrow(created != nullptr, "Host did not provide a control bar");
    bar.hostBar = created;
  }
  ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::SetVisible, bar.hostBar, ASBoolean{0}),
                  "Initialize control bar visibility");
  AIControlBarPlatformWindow window = nullptr;
  ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::GetPlatformWindow, bar.hostBar, &window),
                  "Read native control bar window");
  RequireOrThrow(window != nullptr, "Host did not provide a control bar window");
  bar.window = CreateControlBarWindow(static_cast<HWND>(window));
  SetControlBarWindowHandle(bar.window);
  ThrowIfSdkError(
      HostCall(suite.Table(), &AIControlBarSuite::SetSizeChangedCallback, bar.hostBar, &OnControlBarSizeChanged),
      "Watch control bar size");
  BuildControlBarControls();
}

#ifdef _WIN32
// The text of a window, at most kControlTextUnits units.
std::u16string WindowText(HWND window) {
  WCHAR buffer[kControlTextUnits + 1] = {};
  const int length = GetWindowTextW(window, buffer, static_cast<int>(kControlTextUnits + 1));
  return std::u16string(buffer, buffer + (length > 0 ? length : 0));
}
#endif

}  // namespace

void CreateNativeControlBar() {
  RequireOrThrow(NativeUi().controlBar.available, "Native control bar is unavailable");
  ControlBarState& bar = ControlBar();
  if (bar.hostBar != nullptr && bar.window != nullptr) return;
  ControlBarSuite suite;
  try {
    CreateMissingParts(suite);
  } catch (...) {
    DiscardIncompleteBar(suite);
    throw;
  }
}

void ShowControlBar(bool visible) {
  if (visible) {
    RequireClientLease(NativeUi().owner);
    RequireOrThrow(!CurrentHostUiConfig().controls.empty(), "Configure control bar controls before showing it");
    CreateNativeControlBar();
  }
  ControlBarState& bar = ControlBar();
  if (bar.hostBar == nullptr) return;
  ControlBarSuite suite;
  ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::SetVisible, bar.hostBar, ASBoolean{visible}),
                  "Show control bar");
  if (visible) LayoutControlBarWindow();
}

bool IsControlBarVisible() {
  const ControlBarState& bar = ControlBar();
  if (bar.hostBar == nullptr) return false;
  ControlBarSuite suite;
  ASBoolean visible = 0;
  ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::IsVisible, bar.hostBar, &visible),
                  "Read control bar visibility");
  return visible != 0;
}

void LoadControlBarTheme() {
  ControlBarState& bar = ControlBar();
  const AIUIThemeSuite* theme = nullptr;
  SPBasicSuite* basic = NativeHostBasicSuite();
  if (AcquireSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme) == kNoErr && theme != nullptr) {
    AIUIThemeColor colour{1, 0, 0, 0};
    if (HostCall(theme, &AIUIThemeSuite::GetUIThemeColor, kAIUIComponentControlBar, kAIUIThemeColorBackground,
                 &colour) == kNoErr)
      bar.backgroundColour = ThemeColorToBarColor(colour);
    colour = AIUIThemeColor{1, 0, 0, 0};
    if (HostCall(theme, &AIUIThemeSuite::GetUIThemeColor, kAIUIComponentControlBar, kAIUIThemeColorText, &colour) ==
        kNoErr)
      bar.textColour = ThemeColorToBarColor(colour);
    ReleaseSuite(basic, kAIUIThemeSuite, kAIUIThemeSuiteVersion, &theme);
  }
#ifdef _WIN32
  if (bar.backgroundBrush != nullptr) DeleteObject(bar.backgroundBrush);
  bar.backgroundBrush = CreateSolidBrush(bar.backgroundColour);
#endif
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
    text = WindowText(GetDlgItem(bar.controlWindows[index], 2));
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

void DestroyNativeHostUi() {
  ResetDirectMarquee();
  ControlBarState& bar = ControlBar();
  bar.rebuilding = true;
  DestroyBarWindow();
  if (bar.hostBar != nullptr) {
    try {
      ControlBarSuite suite;
      ThrowIfSdkError(HostCall(suite.Table(), &AIControlBarSuite::Destroy, bar.hostBar), "Destroy native control bar");
    } catch (const std::exception& e) {
      WriteLogLine(e.what());
    }
    bar.hostBar = nullptr;
  }
#ifdef _WIN32
  if (bar.font != nullptr) DeleteObject(static_cast<HFONT>(bar.font));
  if (bar.backgroundBrush != nullptr) DeleteObject(bar.backgroundBrush);
#endif
  bar.font = nullptr;
  bar.backgroundBrush = nullptr;
  UnregisterControlBarClass();
  UnregisterInputGroupClass();
  NativeUi().queue.clear();
  NativeUi().controlBar.available = false;
}

ControlBarState& ControlBar() {
  static ControlBarState state;
  return state;
}

}  // namespace pexa
