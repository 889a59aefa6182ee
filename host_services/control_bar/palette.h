// The control bar's colours: the theme's background and text colours as 0x00BBGGRR values (the
// layout of a Windows COLORREF), the blend between them that every drawn state uses, and the
// conversion of a theme colour record. Nothing here fails.
#pragma once
#include <cstdint>

#include "sdk/suites/ai_ui_theme.h"

namespace pexa {

using BarColor = uint32_t;

constexpr BarColor MakeBarColor(int red, int green, int blue) {
  return static_cast<BarColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(BarColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(BarColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(BarColor c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr BarColor kDefaultBarBackground = MakeBarColor(83, 83, 83);
inline constexpr BarColor kDefaultBarText = MakeBarColor(235, 235, 235);

// Per channel (a * (100 - percent) + b * percent) / 100, truncated; 0 gives a, 100 gives b.
BarColor BlendColor(BarColor a, BarColor b, int percent);

// The integer part of channel x 255; a channel outside 0..1 (or NaN) is first kept to 0..1, so
// a host answering 1.004 gives 255 rather than wrapping to 0.
BarColor ThemeColorToBarColor(const AIUIThemeColor& color);

}  // namespace pexa
