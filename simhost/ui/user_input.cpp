#include "simhost/ui/user_input.h"

#ifndef _WIN32
#include "platform/win32sim/win32sim.h"
#endif

#include <cwchar>
#include <utility>
#include <vector>

namespace simhost {

#ifdef _WIN32
namespace {

constexpr UINT kPollMs = 10;
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kAltContextBit = LPARAM{1} << 29;
constexpr LPARAM kKeyUpBits = (LPARAM{1} << 31) | (LPARAM{1} << 30);

// What runs once the next window of a class shows on this thread.
struct Armed {
  const wchar_t* className = nullptr;
  std::function<void(HWND)> whileOpen;
  std::vector<int> keys;
  UINT_PTR timer = 0;
  bool ran = false;
};

Armed& Watch() {
  static Armed armed;
  return armed;
}

std::vector<int> ModifierKeys(int modifiers, bool windowsKey) {
  std::vector<int> keys;
  if (modifiers & kShiftKey) keys.push_back(VK_SHIFT);
  if (modifiers & kAltKey) keys.push_back(VK_MENU);
  if (modifiers & kCtrlKey) keys.push_back(VK_CONTROL);
  if (windowsKey) keys.push_back(VK_LWIN);
  return keys;
}

void SetKeys(const std::vector<int>& keys, bool down) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  for (int key : keys) state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

BOOL CALLBACK FindShown(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (!IsWindowVisible(window) || wcscmp(name, Watch().className) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Runs in the menu's or dialog's message loop: waits for the window, then acts once.
void CALLBACK WatchForWindow(HWND, UINT, UINT_PTR, DWORD) {
  Armed& armed = Watch();
  HWND shown = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&shown));
  if (shown == nullptr) return;
  KillTimer(nullptr, armed.timer);
  armed.timer = 0;
  armed.ran = true;
  std::function<void(HWND)> whileOpen = std::move(armed.whileOpen);
  armed.whileOpen = nullptr;
  if (whileOpen) whileOpen(shown);
  for (int key : armed.keys) {
    PostMessageW(shown, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageW(shown, WM_KEYUP, static_cast<WPARAM>(key), 1 | kKeyUpBits);
  }
}

bool Arm(const wchar_t* className, std::function<void(HWND)> whileOpen, std::initializer_list<int> keys) {
  Disarm();
  Armed& armed = Watch();
  armed.className = className;
  armed.whileOpen = std::move(whileOpen);
  armed.keys.assign(keys.begin(), keys.end());
  armed.timer = SetTimer(nullptr, 0, kPollMs, WatchForWindow);
  return armed.timer != 0;
}

}  // namespace

bool PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

bool PressKey(HWND window, int virtualKey, int modifiers, bool repeat, bool windowsKey) {
  const std::vector<int> held = ModifierKeys(modifiers, windowsKey);
  SetKeys(held, true);
  const bool alt = (modifiers & kAltKey) != 0;
  const LPARAM down = 1 | (repeat ? kRepeatBit : 0) | (alt ? kAltContextBit : 0);
  PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(virtualKey), down);
  PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(virtualKey),
               1 | kKeyUpBits | (alt ? kAltContextBit : 0));
  PumpMessages();
  SetKeys(held, false);
  return true;
}

bool HoldKey(int virtualKey, bool down) {
  SetKeys(std::vector<int>{virtualKey}, down);
  return true;
}

bool WhenPopupMenuTracks(std::function<void(HMENU)> whileOpen, std::initializer_list<int> keys) {
  auto withMenu = [whileOpen = std::move(whileOpen)](HWND menuWindow) {
    if (whileOpen) whileOpen(reinterpret_cast<HMENU>(SendMessageW(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0)));
  };
  return Arm(L"#32768", withMenu, keys);
}

bool PopupMenuTracked() { return Watch().ran; }

bool WhenDialogShows(std::function<void(HWND)> whileOpen, std::initializer_list<int> keys) {
  return Arm(L"#32770", std::move(whileOpen), keys);
}

bool DialogShown() { return Watch().ran; }

void Disarm() {
  Armed& armed = Watch();
  if (armed.timer != 0) KillTimer(nullptr, armed.timer);
  armed = Armed{};
}

#else

// The stand-in's calling thread has a queue, hooks and key state but no windows: messages go to
// the thread, and there is nothing to dispatch them to.
bool PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  return true;
}

bool PressKey(HWND window, int virtualKey, int modifiers, bool repeat, bool windowsKey) {
  if (window != nullptr) return false;
  const int held[] = {(modifiers & kShiftKey) ? VK_SHIFT : 0, (modifiers & kAltKey) ? VK_MENU : 0,
                      (modifiers & kCtrlKey) ? VK_CONTROL : 0, windowsKey ? VK_LWIN : 0};
  for (int key : held)
    if (key != 0) win32sim::SetKeyDown(key, true);
  constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
  constexpr LPARAM kKeyUpBits = (LPARAM{1} << 31) | (LPARAM{1} << 30);
  PostMessageW(nullptr, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1 | (repeat ? kRepeatBit : 0));
  PostMessageW(nullptr, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1 | kKeyUpBits);
  PumpMessages();
  for (int key : held)
    if (key != 0) win32sim::SetKeyDown(key, false);
  return true;
}

bool HoldKey(int virtualKey, bool down) {
  win32sim::SetKeyDown(virtualKey, down);
  return true;
}
bool WhenPopupMenuTracks(std::function<void(HMENU)>, std::initializer_list<int>) { return false; }
bool PopupMenuTracked() { return false; }
bool WhenDialogShows(std::function<void(HWND)>, std::initializer_list<int>) { return false; }
bool DialogShown() { return false; }
void Disarm() {}

#endif

}  // namespace simhost
