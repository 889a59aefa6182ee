// Painting of the control bar's owner-drawn items in the theme's colours: icon buttons with their
// line drawings, the buttons of action-only bars, separators, and the icon and main buttons of
// the action inputs, at rest, hovered, pressed, disabled and focused. Every pen and brush is made
// for one paint and deleted before returning. Reading the control throws the JSON accessors'
// messages (the window procedure logs them and lets the system draw).
#pragma once
#include "platform/win32.h"

namespace pexa {

#ifdef _WIN32
// True when it drew the item: a control id of the current configuration whose kind is drawn here.
bool DrawControlBarItem(const DRAWITEMSTRUCT& item);
#endif

}  // namespace pexa
