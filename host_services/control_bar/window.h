// The control bar's own child window inside the host bar's window: its class and its window
// procedure (its fitting to the host bar is control_bar/controls.h). It exists only where there is a window system
// (the Windows build); elsewhere making it fails with "Cannot register native control window".
#pragma once
#include "platform/win32.h"

namespace pexa {

inline constexpr const wchar_t* kControlBarClassName = L"Pexa.NativeHost.ControlBar.v1";

// Registers the class (an existing registration is accepted) and creates the 640 x 40 child of
// `parent`; throws "Cannot register native control window" or "Cannot create native control
// window".
HWND CreateControlBarWindow(HWND parent);
// Forgets the class at shut-down (its result does not matter).
void UnregisterControlBarClass();

}  // namespace pexa
