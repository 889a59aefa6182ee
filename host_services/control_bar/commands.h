// What the user's input in a control of the bar becomes: the commands that reach the bar from the
// controls' windows (a click, a selection, an edit losing focus, an action applied). A button
// queues its command or opens its menu; a toggle, select or number stores a changed value; an
// action queues its command with its value. Refusals throw their messages (control_bar/values.h)
// and store nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/json/json_value.h"

namespace pexa {

// Notification codes of WM_COMMAND that carry a value.
inline constexpr uint16_t kButtonClicked = 0;      // BN_CLICKED
inline constexpr uint16_t kSelectionChanged = 1;   // CBN_SELCHANGE
inline constexpr uint16_t kEditLostFocus = 0x200;  // EN_KILLFOCUS

// What the window of control `index` reported with a WM_COMMAND.
struct ControlInput {
  uint16_t notification = 0;
  bool checked = false;   // a toggle's BM_GETCHECK is BST_CHECKED
  int selection = -1;     // a select's CB_GETCURSEL
  std::u16string text;    // a number edit's text
};

// The command of a control's window once its input is read: a button queues its command (or
// opens its menu), a toggle, select or number stores a changed value, raises the revision, marks
// the values pending and publishes "controlChanged".
void ApplyControlInput(size_t index, const ControlInput& input);

// A WM_COMMAND from the window of control `index`: its input becomes a command or a value.
void OnControlCommand(size_t index, uint16_t notification);
// The value applying action control `index` would store (a numeric action reads its edit).
JsonValue ReadActionControlValue(size_t index);
// Queues action control `index`'s command with its value and stores the value.
void ApplyActionControl(size_t index);

}  // namespace pexa
