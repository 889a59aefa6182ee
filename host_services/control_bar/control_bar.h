// The native control bar: a host control bar ("AI Control Bar Suite" 2) created on the first show
// and kept until shut-down, the child window that holds the controls, the theme colours, and the
// commands that reach it from the controls' windows. Where the host hands out no bar window (a
// host without a desktop) showing fails with "Host did not provide a control bar window"; the
// host bar is hidden again and the next show reuses it. Failures throw their stage texts with
// the SDK code; nothing half made stays behind.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/json/json_value.h"

namespace pexa {

// Showing throws "Native client lease expired; reconnect the panel", "Configure control bar
// controls before showing it", "Native control bar is unavailable" or a creation failure; hiding
// without a bar does nothing.
void ShowControlBar(bool visible);
// Creates what is missing of the bar; throws after cleaning up.
void CreateNativeControlBar();
// Rebuilds the bar's controls from the current configuration; nothing while no bar window exists.
void BuildControlBarControls();
// Reads the theme's background and text colours (an unavailable suite or call keeps the old one).
void LoadControlBarTheme();

// A WM_COMMAND from the window of control `index`: its input becomes a command or a value.
void OnControlCommand(size_t index, uint16_t notification);
// The value applying action control `index` would store (a numeric action reads its edit).
JsonValue ReadActionControlValue(size_t index);
// Queues action control `index`'s command with its value and stores the value.
void ApplyActionControl(size_t index);

}  // namespace pexa
