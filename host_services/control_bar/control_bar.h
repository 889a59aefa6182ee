// The native control bar: a host control bar ("AI Control Bar Suite" 2) created on the first show
// and kept until shut-down, and the child window that holds the controls (control_bar/controls.h;
// what their input becomes is control_bar/commands.h). Where the host hands out no bar window (a
// host without a desktop) showing fails with "Host did not provide a control bar window"; the
// host bar is hidden again and the next show reuses it. Failures throw their stage texts with
// the SDK code; nothing half made stays behind.
#pragma once

namespace pexa {

// Showing throws "Native client lease expired; reconnect the panel", "Configure control bar
// controls before showing it", "Native control bar is unavailable" or a creation failure; hiding
// without a bar does nothing.
void ShowControlBar(bool visible);
// Creates what is missing of the bar; throws after cleaning up.
void CreateNativeControlBar();

}  // namespace pexa
