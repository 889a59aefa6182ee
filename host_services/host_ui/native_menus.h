// The plug-in's native menu entry with its submenu and control-bar item, the menu items of the
// current configuration's menu commands, and the two selection tools' registration and texts.
// Host errors throw their stage text with " (SDK <code>)"; what never throws says so.
#pragma once

namespace pexa {

inline constexpr char kNativeMenuName[] = "Pexa.Native.Menu";
inline constexpr char kNativeSubmenuGroup[] = "Pexa Native Commands";
inline constexpr char kControlBarMenuName[] = "Pexa.Native.ControlBar";
inline constexpr char kCommandMenuPrefix[] = "Pexa.Native.";
inline constexpr char kMarqueeToolName[] = "Pexa Selection Marquee";
inline constexpr char kLassoToolName[] = "Pexa Selection Lasso";

// Replaces the command items by those of the current configuration's menus, then refreshes
// their states; nothing while the native menus are unavailable.
void BuildNativeCommandMenu();
// Removes the command items, newest first.
void RemoveNativeCommandMenu();

}  // namespace pexa
