// The plug-in's own module and pixel sizes scaled to the screen's resolution.
#pragma once
#include "platform/win32.h"

namespace pexa {

// The module that holds the plug-in's code; throws "Cannot locate native plugin module".
HMODULE GetPluginModule();

// The native control bar window of the run, null until it exists; its screen gives the
// resolution.
void SetControlBarWindowHandle(HWND window);
HWND ControlBarWindowHandle();

// n logical pixels at 96 dots per inch, in the screen's pixels (rounded to nearest).
int ScaleForDpi(int n);

}  // namespace pexa
