// What a user does with the keyboard and popup menus, as real input to real windows of the
// host's UI thread: a key pressed with modifiers held (the thread's key state says they are down
// while the key-down goes through the thread's queue, its message hooks and its dispatch), and a
// popup menu picked with the keyboard while it tracks. Menus and dialogs need a desktop
// (Windows); on Linux their calls answer false, while keys and buttons reach the calling thread's
// queue, hooks and key state of the stand-in (PressKey only without a window there).
#pragma once
#include <functional>
#include <initializer_list>

#include "platform/win32.h"

namespace simhost {

// Modifier bits as the plug-in's bindings use them.
inline constexpr int kShiftKey = 1, kAltKey = 2, kCtrlKey = 4;

// Takes every message waiting in this thread's queue off it (PM_REMOVE), translates and
// dispatches it, as the host's message loop does. False without a desktop.
bool PumpMessages();

// Holds `modifiers` (and the left Windows key when `windowsKey`) down in the thread's key state,
// posts the key-down (with the repeat bit when `repeat`) and its key-up to `window`, pumps the
// queue, then releases the modifiers. Alt makes the key-down WM_SYSKEYDOWN.
bool PressKey(HWND window, int virtualKey, int modifiers = 0, bool repeat = false, bool windowsKey = false);
// Holds a mouse button (VK_LBUTTON or VK_RBUTTON) down in the key state until released.
bool HoldKey(int virtualKey, bool down);

// For the next popup menu this thread tracks: once it shows, `whileOpen` runs with its handle
// (inside the menu's message loop, where panels and timers still run), then `keys` reach the
// menu as key presses. Disarmed once used.
bool WhenPopupMenuTracks(std::function<void(HMENU)> whileOpen, std::initializer_list<int> keys);
// True when the armed menu action ran since it was armed.
bool PopupMenuTracked();

// The same for the next dialog of this thread (a message box): once it shows, `whileOpen` runs
// with its window inside the dialog's message loop, then `keys` reach it.
bool WhenDialogShows(std::function<void(HWND)> whileOpen, std::initializer_list<int> keys);
bool DialogShown();
// Forgets what is armed, used or not.
void Disarm();

}  // namespace simhost
