// Entry points of Host UI, its command queue, the native menus, tools and control bar (in
// host_ui/service.cpp, host_ui/native_menus.cpp and control_bar/control_bar.cpp). Script shortcuts and their
// dispatcher are in script_shortcuts.h.
#pragma once
#include <string>

#include "core/json/json_value.h"

namespace pexa {

struct NativeFeatureStatus {
  bool available = false;
  std::string reason;
};

JsonValue HandleHostUi(const JsonValue& request);

// Runs one queued native command; returns the event data it published.
JsonValue ExecuteQueuedCommand(const JsonValue& request);
void UpdateNativeCommandState();
bool IsControlBarVisible();

// Start-up: the two selection tools, the native menu and the control-bar suite.
void RegisterSelectionToolsAndMenus();
const NativeFeatureStatus& SelectionToolsStatus();
const NativeFeatureStatus& NativeMenusStatus();
const NativeFeatureStatus& ControlBarStatus();

// Shut-down: the native UI (direct marquee, control bar, queued commands).
void DestroyNativeHostUi();

}  // namespace pexa
