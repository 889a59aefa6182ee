// The control bar's colours from the host's UI theme ("AI UI Theme Suite"), read each time the
// controls are built.
#pragma once

namespace pexa {

// Reads the theme's background and text colours into the bar's record and makes the background
// brush of the one read (an unavailable suite or call keeps the old colour).
void LoadControlBarTheme();

}  // namespace pexa
