// The control bar's popup menus: "More" over the controls an action-only bar hides, the command
// menu of a button with a `menu`, and the presets or options of an input group. Each is built
// from the current configuration when it opens, tracked with TrackPopupMenu and destroyed; a
// choice made while the configuration, its owner or the document changed is refused ("Toolbar
// or document changed; open More again" / "...; open the menu again"). Failures throw their
// texts ("Cannot create overflow menu", "Cannot add overflow action", "Unknown input preset",
// ...) after destroying what was built, and change no value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/json/json_value.h"
#include "platform/win32.h"

namespace pexa {

inline constexpr uint32_t kFirstMenuCommandId = 1000;

// The "More" menu; what the user picks is queued or stored.
void ShowOverflowMenu();
// The command menu of button or icon button `index`; the picked command is queued.
void ShowButtonMenu(size_t index);
// The presets (numeric action) or options (choice action) of control `index`; the pick is stored
// with "parameterChanged" and nothing is queued.
void ShowInputPresets(size_t index);

// The "More" menu over the controls from the first hidden one on; fills the native UI record's
// overflow command and preset maps. The caller destroys it.
HMENU BuildOverflowMenu();
// One entry per command of the control's `menu`, ids from 1000 + ids.size(); the caller destroys it.
HMENU BuildButtonMenu(const JsonValue& control, std::map<uint32_t, std::string>& ids);

}  // namespace pexa
