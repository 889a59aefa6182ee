#include "simhost/ui/user_input.h"

#include <utility>
#include <vector>

namespace simhost {

#ifdef _WIN32
namespace {

constexpr UINT kPollMs = 10;
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr LPARAM kAltContextBit = LPARAM{1} << 29;
constexpr LPARAM kKeyUpBits = (LPARAM{1} << 31) | (LPARAM{1} << 30);

struct ArmedMenu {
  std::function<void(HMENU)> whileOpen;
  std::vector<int> keys;
  UINT_PTR timer = 0;
  bool ran = false;
};

ArmedMenu& Armed() {
  static ArmedMenu armed;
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

// Runs in the menu's message loop: waits for the menu window, then acts once.
void CALLBACK WatchForMenu(HWND, UINT, UINT_PTR, DWORD) {
  ArmedMenu& armed = Armed();
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (menuWindow == nullptr || !IsWindowVisible(menuWindow)) return;
  KillTimer(nullptr, armed.timer);
  armed.timer = 0;
  armed.ran = true;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
  std::function<void(HMENU)> whileOpen = std::move(armed.whileOpen);
  armed.whileOpen = nullptr;
  if (whileOpen) whileOpen(menu);
  for (int key : armed.keys) {
    PostMessageW(menuWindow, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageW(menuWindow, WM_KEYUP, static_cast<WPARAM>(key), 1 | kKeyUpBits);
  }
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
  ArmedMenu& armed = Armed();
  if (armed.timer != 0) KillTimer(nullptr, armed.timer);
  armed.whileOpen = std::move(whileOpen);
  armed.keys.assign(keys.begin(), keys.end());
  armed.ran = false;
  armed.timer = SetTimer(nullptr, 0, kPollMs, WatchForMenu);
  return armed.timer != 0;
}

bool PopupMenuTracked() { return Armed().ran; }

#else

bool PumpMessages() { return false; }
bool PressKey(HWND, int, int, bool, bool) { return false; }
bool HoldKey(int, bool) { return false; }
bool WhenPopupMenuTracks(std::function<void(HMENU)>, std::initializer_list<int>) { return false; }
bool PopupMenuTracked() { return false; }

#endif

}  // namespace simhost
