/*
 * Turns the configured controls into positions and widths and keeps no state between calls.
 * PlaceBarControls walks the controls in logical pixels, and ControlBarWidthRequest scales a
 * cursor of that kind. FirstHiddenControl walks the row in device pixels, and OverflowButtonShown
 * takes an index like the one it returns. Both walks start at 8 and use the gap of 4 of an
 * action-only bar, so that spacing must change in both together.
 */
#include "host_services/control_bar/layout.h"

#include <algorithm>
#include <string>

#include "host_services/host_ui/config.h"
#include "platform/win32.h"

namespace pexa {
namespace {
std::string TypeOf(const JsonValue& control) { return AsJsonString(RequireMember(control, "type")); }
bool IsSeparator(const JsonValue& control) { return TypeOf(control) == "separator"; }
}  // namespace

int BarScale::operator()(int n) const { return MulDiv(n, dpi, 96); }

int ControlWidth(const JsonValue& control) {
  return HasMember(control, "width") ? static_cast<int>(AsJsonNumber(RequireMember(control, "width")))
                                     : kDefaultControlWidth;
}

bool IsActionControl(const JsonValue& control) {
  const std::string type = TypeOf(control);
  return type == "numberAction" || type == "choiceAction";
}

bool IsDrawnControl(const JsonValue& control, bool actionOnly) {
  const std::string type = TypeOf(control);
  return IsActionControl(control) || type == "iconButton" || type == "separator" || (type == "button" && actionOnly);
}

bool IsActionOnlyBar(const std::vector<JsonValue>& controls) {
  if (controls.empty()) return false;
  for (const JsonValue& control : controls) {
    const std::string type = TypeOf(control);
    if (type != "iconButton" && type != "separator" && type != "button" && type != "numberAction" &&
        type != "choiceAction")
      return false;
  }
  return true;
}

BarPlacement PlaceBarControls(const std::vector<JsonValue>& controls, bool actionOnly) {
  BarPlacement placement;
  // A reference, so the position left after the last slot is also the returned cursor.
  int& x = placement.cursor;
  for (const JsonValue& control : controls) {
    const std::string type = TypeOf(control);
    BarSlot slot;
    slot.width = ControlWidth(control);
    const bool drawn = IsDrawnControl(control, actionOnly);
    if (type == "number" || type == "select") {
      slot.hasCaption = true;
      slot.captionX = x;
      x += 52;
    }
    slot.x = x;
    slot.y = drawn ? 6 : 8;
    // A select is a combo box, whose window height includes its drop-down list, hence 220.
    slot.height = drawn ? 28 : type == "select" ? 220 : 24;
    placement.slots.push_back(slot);
    x += slot.width + (actionOnly || type == "iconButton" || type == "separator" ? 4 : 8);
  }
  return placement;
}

size_t FirstHiddenControl(const std::vector<JsonValue>& controls, int clientWidth, BarScale S) {
  int needed = S(16);
  for (const JsonValue& control : controls) needed += S(ControlWidth(control) + 4);
  // When the row is too wide, 44 instead of 8 stays free at the right for the button that
  // OverflowButtonX places 36 from the edge. Widths 100 and 100 at 96 DPI need 224; a client width
  // of 220 leaves 176, so the second, ending at 212, is hidden and 1 is returned.
  const int available = needed > clientWidth ? clientWidth - S(44) : clientWidth - S(8);
  size_t first = controls.size();
  int cursor = S(8);
  for (size_t i = 0; i < controls.size(); ++i) {
    const int width = S(ControlWidth(controls[i]));
    if (cursor + width > available) {
      first = i;
      break;
    }
    cursor += width + S(4);
  }
  while (first > 0 && IsSeparator(controls[first - 1])) --first;
  return first;
}

bool OverflowButtonShown(const std::vector<JsonValue>& controls, size_t firstHidden) {
  for (size_t i = firstHidden; i < controls.size(); ++i)
    if (!IsSeparator(controls[i])) return true;
  return false;
}

int OverflowButtonX(int clientWidth, BarScale S) { return std::max(0, clientWidth - S(36)); }

int ControlBarWidthRequest(int cursor, int parentWidth, BarScale S) {
  // The minimum of S(160) is applied last and wins over a narrower parent: at 96 DPI, cursor 500
  // gives 400 in a parent of 400 and 160 in one of 100.
  const int parent = parentWidth < 1 ? S(640) : parentWidth;
  return std::max(S(160), std::min(S(std::max(320, cursor)), parent));
}

}  // namespace pexa
