// The controls inside the control bar window: built from the current configuration (one child
// window per control, the font, the tooltips, the host bar's width) and laid out, hiding what an
// action-only bar cannot fit behind "»". Built only where the bar window exists; failures throw
// "Cannot initialize toolbar controls", "Cannot create toolbar tooltips", "Could not create
// native control", "Cannot attach toolbar button", "Cannot attach toolbar tooltip", "Cannot
// attach input tooltip", "Cannot attach overflow tooltip", an input group's creation texts
// (control_bar/input_group.h), "Invalid UI text" or a host width stage text with the SDK code.
#pragma once
#include <cstddef>

#include "platform/win32.h"

namespace pexa {

// Shows and hides the controls of an action-only bar for the bar window's width.
void LayoutControlBarControls();
// Destroys the tooltip window and forgets the tooltip texts.
void DestroyControlBarTooltips();
// Shows control `index`'s stored value in whatever window shows it (a number field, a toggle, a
// select, the field of a numeric action or the button of a choice action).
void RefreshControlValue(size_t index);

#ifdef _WIN32
// Repaints an owner-drawn button as the mouse enters, leaves or its enabled state changes
// (subclass id 1).
LRESULT CALLBACK HoverButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
#endif

}  // namespace pexa
