#include "host_services/control_bar/control_bar.h"

#include <exception>
#include <string>

#include "core/errors.h"
#include "core/log.h"
#include "host_services/screen.h"
#include "core/suites/scoped_suite.h"
#include "host_services/control_bar/controls.h"
#include "host_services/control_bar/input_group.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/window.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"
#include "host_services/suite_slot_call.h"
#include "host_services/tool_hooks.h"
#include "sdk/suites/ai_control_bar.h"

namespace pexa {
namespace {

constexpr double kMinimumBarWidth = 160;
constexpr double kMaximumBarWidth = 8000;

class ControlBarSuite {
 public:
  ControlBarSuite() : scope_(NativeHostBasicSuite(), kAIControlBarSuite, kAIControlBarSuiteVersion) {}
  const AIControlBarSuite* operator->() const { return scope_.As<AIControlBarSuite>(); }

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
      ThrowIfSdkError(CallSuiteSlot(suite->SetVisible, bar.hostBar, ASBoolean{0}), "Hide incomplete control bar");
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
    ThrowIfSdkError(CallSuiteSlot(suite->Create, NativeHostPluginRef(), double(ScaleForDpi(640)),
                         double(ScaleForDpi(kControlBarHeight)), kMinimumBarWidth, kMaximumBarWidth, &created),
                    "Create native control bar");
    RequireOrThrow(created != nullptr, "Host did not provide a control bar");
    bar.hostBar = created;
  }
  ThrowIfSdkError(CallSuiteSlot(suite->SetVisible, bar.hostBar, ASBoolean{0}), "Initialize control bar visibility");
  AIControlBarPlatformWindow window = nullptr;
  ThrowIfSdkError(CallSuiteSlot(suite->GetPlatformWindow, bar.hostBar, &window), "Read native control bar window");
  RequireOrThrow(window != nullptr, "Host did not provide a control bar window");
  bar.window = CreateControlBarWindow(static_cast<HWND>(window));
  SetControlBarWindowHandle(bar.window);
  ThrowIfSdkError(CallSuiteSlot(suite->SetSizeChangedCallback, bar.hostBar, &OnControlBarSizeChanged),
                  "Watch control bar size");
  BuildControlBarControls();
}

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
  ThrowIfSdkError(CallSuiteSlot(suite->SetVisible, bar.hostBar, ASBoolean{visible}), "Show control bar");
  if (visible) LayoutControlBarWindow();
}

bool IsControlBarVisible() {
  const ControlBarState& bar = ControlBar();
  if (bar.hostBar == nullptr) return false;
  ControlBarSuite suite;
  ASBoolean visible = 0;
  ThrowIfSdkError(CallSuiteSlot(suite->IsVisible, bar.hostBar, &visible), "Read control bar visibility");
  return visible != 0;
}

void DestroyNativeHostUi() {
  tool_hooks::ResetDirectMarquee();
  ControlBarState& bar = ControlBar();
  bar.rebuilding = true;
  DestroyBarWindow();
  if (bar.hostBar != nullptr) {
    try {
      ControlBarSuite suite;
      ThrowIfSdkError(CallSuiteSlot(suite->Destroy, bar.hostBar), "Destroy native control bar");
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
