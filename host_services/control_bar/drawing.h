// Painting of the control bar's owner-drawn items in the theme's colours: icon buttons with their
// line drawings, the buttons of action-only bars, separators, and the icon and main buttons of
// the action inputs, at rest, hovered, pressed, disabled and focused; the background and text
// colours the bar window and its input groups answer; and the repaint of a hovered button. Every
// pen and brush is made for one paint and deleted before returning. Reading the control throws
// the JSON accessors' messages (the window procedure logs them and lets the system draw).
#pragma once
#include "platform/win32.h"

namespace pexa {

#ifdef _WIN32
// True when it drew the item: a control id of the current configuration whose kind is drawn here.
bool DrawControlBarItem(const DRAWITEMSTRUCT& item);
// WM_ERASEBKGND (while the background brush exists) and the WM_CTLCOLOR* messages of buttons,
// statics and, with `edits`, edits, answered in the bar's colours for the bar window and its
// input groups: true with the window procedure's result when handled.
bool AnswerBarColours(HWND window, UINT message, WPARAM wParam, bool edits, LRESULT& result);
// Repaints an owner-drawn button as the mouse enters, leaves or its enabled state changes
// (subclass id 1).
LRESULT CALLBACK HoverButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
#endif

}  // namespace pexa
