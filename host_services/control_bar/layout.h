// Where the control bar's controls go, as arithmetic on the configured controls: their slots in
// logical pixels at 96 DPI, which controls an action-only bar hides behind "»" on a bar of a
// given width, and the width the bar asks the host for. The window code applies these; nothing
// here touches a window. Reading a control throws the JSON accessors' messages.
#pragma once
#include <cstddef>
#include <vector>

#include "core/json/json_value.h"

namespace pexa {

// Logical pixels to device pixels at a resolution (MulDiv, rounded to nearest).
struct BarScale {
  int dpi = 96;
  int operator()(int n) const;
};

// The control's "width" truncated to an integer; kDefaultControlWidth when absent.
int ControlWidth(const JsonValue& control);
// "numberAction" or "choiceAction".
bool IsActionControl(const JsonValue& control);
// Drawn by the bar itself, 28 high: an action control, an icon button, a separator, or a button
// of an action-only bar.
bool IsDrawnControl(const JsonValue& control, bool actionOnly);
// At least one control, and every one an iconButton, separator, button, numberAction or
// choiceAction.
bool IsActionOnlyBar(const std::vector<JsonValue>& controls);

struct BarSlot {
  int x = 0, y = 0, width = 0, height = 0;
  bool hasCaption = false;  // number and select: a 50 x 24 caption at (captionX, 8)
  int captionX = 0;
};

struct BarPlacement {
  std::vector<BarSlot> slots;  // one per control, logical pixels
  int cursor = 8;              // where a next control would start
};

BarPlacement PlaceBarControls(const std::vector<JsonValue>& controls, bool actionOnly);

// The first control of an action-only bar that does not fit a client width of `clientWidth`
// device pixels (the number of controls when all fit); a separator never ends the shown row.
size_t FirstHiddenControl(const std::vector<JsonValue>& controls, int clientWidth, BarScale scale);
// "»" shows when a control from `firstHidden` on is not a separator.
bool OverflowButtonShown(const std::vector<JsonValue>& controls, size_t firstHidden);
// The left edge of "»" on a bar `clientWidth` device pixels wide.
int OverflowButtonX(int clientWidth, BarScale scale);

// The bar width asked of the host: max(S(160), min(S(max(320, cursor)), P)), P being the host
// bar window's client width, or S(640) when that is below 1.
int ControlBarWidthRequest(int cursor, int parentWidth, BarScale scale);

}  // namespace pexa
