#include "host_services/control_bar/window.h"

#include <exception>
#include <string>

#include "core/dispatch/app_context_scope.h"
#include "core/errors.h"
#include "core/log.h"
#include "host_services/screen.h"
#include "host_services/control_bar/commands.h"
#include "host_services/control_bar/controls.h"
#include "host_services/control_bar/drawing.h"
#include "host_services/control_bar/menus.h"
#include "host_services/control_bar/state.h"
#include "host_services/control_bar/value_display.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"

namespace pexa {

#ifdef _WIN32
namespace {

// Runs `action` in the native UI context; a failure runs `restore` and becomes a "controlBar"
// error event.
template <class Action, class Restore>
void RunInNativeUiContext(Action action, Restore restore) {
  try {
    AppContextScope scope;
    EnterNativeUiContext(scope);
    action();
  } catch (const std::exception& e) {
    restore();
    ReportNativeHostError("controlBar", *e.what() != '\0' ? e.what() : "Native control failed");
  } catch (...) {
    restore();
    ReportNativeHostError("controlBar", "Native control failed");
  }
}

// A command from one of the bar's controls; on failure the control shows its stored value again.
void RunControlCommand(size_t index, uint16_t code) {
  RunInNativeUiContext([&] { OnControlCommand(index, code); }, [&] { RefreshControlValue(index); });
}

LRESULT WINAPI ControlBarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlBarState& bar = ControlBar();
  switch (message) {
    case WM_SIZE:
      if (bar.rebuilding) break;
      LayoutControlBarControls();
      return 0;
    case WM_COMMAND: {
      if (bar.rebuilding) break;
      const int id = LOWORD(wParam);
      const uint16_t code = HIWORD(wParam);
      if (id == kOverflowButtonId) {
        if (code == BN_CLICKED) RunInNativeUiContext(ShowOverflowMenu, [] {});
        return 0;
      }
      const int count = static_cast<int>(CurrentHostUiConfig().controls.size());
      if (id >= kControlIdBase && id < kControlIdBase + count) {
        RunControlCommand(static_cast<size_t>(id - kControlIdBase), code);
        return 0;
      }
      break;
    }
    case WM_DRAWITEM:
      if (lParam == 0) break;
      try {
        if (DrawControlBarItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      } catch (const std::exception& e) {
        WriteLogLine(e.what());
      }
      break;
    default:
      if (LRESULT painted = 0; AnswerBarColours(window, message, wParam, false, painted)) return painted;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateControlBarWindow(HWND parent) {
  HINSTANCE module = GetPluginModule();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ControlBarWindowProc;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.lpszClassName = kControlBarClassName;
  RequireOrThrow(RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS,
                 "Cannot register native control window");
  HWND window = CreateWindowExW(0, kControlBarClassName, L"Pexa", WS_CHILD | WS_VISIBLE, 0, 0, 640,
                                kControlBarHeight, parent, nullptr, module, nullptr);
  RequireOrThrow(window != nullptr, "Cannot create native control window");
  return window;
}

void UnregisterControlBarClass() { UnregisterClassW(kControlBarClassName, GetPluginModule()); }

#else

// No window system: the registration fails as the stand-in's does.
HWND CreateControlBarWindow(HWND) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpszClassName = kControlBarClassName;
  RequireOrThrow(RegisterClassExW(&windowClass) != 0, "Cannot register native control window");
  return nullptr;
}

void UnregisterControlBarClass() {}

#endif

}  // namespace pexa
