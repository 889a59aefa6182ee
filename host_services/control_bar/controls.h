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

// Rebuilds the bar's controls from the current configuration (reading the theme's colours again);
// nothing while no bar window exists.
void BuildControlBarControls();
// Moves the bar's child window to the host bar's client width and ScaleForDpi(40) high, when both
// exist; the host bar's width follows the controls.
void LayoutControlBarWindow();
// Shows and hides the controls of an action-only bar for the bar window's width.
void LayoutControlBarControls();
// Destroys the tooltip window and forgets the tooltip texts.
void DestroyControlBarTooltips();

}  // namespace pexa
