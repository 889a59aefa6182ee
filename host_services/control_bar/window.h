// The control bar's own child window inside the host bar's window: its class, its window
// procedure and its fitting to the host bar. It exists only where there is a window system
// (the Windows build); elsewhere making it fails with "Cannot register native control window".
#pragma once
#include "platform/win32.h"

namespace pexa {

inline constexpr const wchar_t* kControlBarClassName = L"Pexa.NativeHost.ControlBar.v1";

// Registers the class (an existing registration is accepted) and creates the 640 x 40 child of
// `parent`; throws "Cannot register native control window" or "Cannot create native control
// window".
HWND CreateControlBarWindow(HWND parent);
// Moves the child window to the host bar's client width and ScaleForDpi(40) high, when both exist.
void LayoutControlBarWindow();
// Forgets the class at shut-down (its result does not matter).
void UnregisterControlBarClass();

#ifdef _WIN32
// WM_ERASEBKGND (while the background brush exists) and the WM_CTLCOLOR* messages of buttons,
// statics and, with `edits`, edits, answered in the bar's colours for the bar window and its
// input groups: true with the window procedure's result when handled.
bool AnswerBarColours(HWND window, UINT message, WPARAM wParam, bool edits, LRESULT& result);
#endif

}  // namespace pexa
