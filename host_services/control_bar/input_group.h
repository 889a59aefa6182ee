// The input groups of the control bar: one child window of class "Pexa.NativeHost.InputGroup.v1"
// per numeric or choice action, holding its parts (caption, number field, presets arrow and
// apply button; or choice button and options arrow) with the ids of control_bar/input_parts.h. The group's window
// procedure and the number field's keys (Enter applies, Esc shows the stored value again, F4 and
// Alt+Down open the presets) run the action; their failures become "controlBar" error events.
// Creation throws "Cannot register toolbar input", "Cannot create toolbar input", "Cannot create
// input part", "Cannot attach input keyboard", "Cannot attach input button" or "Invalid UI text".
#pragma once
#include <cstddef>
#include "platform/win32.h"

namespace pexa {

inline constexpr const wchar_t* kInputGroupClassName = L"Pexa.NativeHost.InputGroup.v1";

#ifdef _WIN32
// The group of action control `index` at logical x and width inside the bar window.
HWND CreateInputGroup(size_t index, int x, int width);
#endif

// Forgets the window class, so that a plug-in loaded again in this process registers its own
// window procedure (its result does not matter).
void UnregisterInputGroupClass();

}  // namespace pexa
