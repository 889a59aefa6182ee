// The WH_GETMESSAGE hook that catches bound key presses on the host's UI thread and the
// message-only window that turns each posted press into a shortcut request later, from the
// host's own message dispatch. Neither lets an exception reach the host.
#include <exception>
#include <string>

#include "core/dispatch/app_context_scope.h"
#include "core/errors.h"
#include "core/log.h"
#include "host_services/screen.h"
#include "host_services/shortcuts/script_shortcuts.h"
#include "host_services/services.h"

namespace pexa {
namespace {
// WM_APP starts the range Windows leaves to applications, so no system message carries this
// number.
constexpr UINT kShortcutDispatchMessage = WM_APP + 0xB7;
constexpr const WCHAR* kDispatcherClass = L"PexaScriptShortcutDispatcher";

// Swallowed: the host never sees the key-down.
void Neutralise(MSG* message) {
  // A WH_GETMESSAGE hook may edit the message before the host gets it; as WM_NULL it does nothing
  // when dispatched and gives TranslateMessage no key to turn into a character.
  message->message = WM_NULL;
  message->wParam = 0;
  message->lParam = 0;
}

void ExamineKey(MSG* message) {
  ScriptShortcutState& s = ScriptShortcuts();
  ShortcutDispatcherState& d = ShortcutDispatcher();
  // Every message of the thread passes here: the window and focus checks wait for a bound key.
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return;
  // The Windows keys have no bit in the modifier value, so Win+Ctrl+K would otherwise match a
  // Ctrl+K binding.
  if ((GetKeyState(VK_LWIN) & 0x8000) != 0 || (GetKeyState(VK_RWIN) & 0x8000) != 0) return;
  // A script whose panel died long ago no longer owns the keys.
  if (IsShortcutRunStale()) return;
  const ShortcutBinding* match = FindShortcutBinding(static_cast<int>(message->wParam), CurrentShortcutModifiers());
  if (match == nullptr || !IsShortcutContextEligible()) return;
  // The limit matches StartShortcutRequest: a request not yet begun still blocks at an age of
  // 45000 ms, and from 45001 on the press is posted and StartShortcutRequest drops the old
  // request.
  const bool busy = s.keyPosted || (s.requestPending && (s.requestBegun || GetTickCount64() - s.requestTick <
                                                                                 kShortcutRequestLifetimeMs + 1));
  // Bit 30 of a key-down's lParam is set when the key was already down, which marks auto-repeat.
  const bool repeat = (static_cast<uint64_t>(message->lParam) & (1u << 30)) != 0;
  bool posted = false;
  if (!busy && !repeat) {
    // Copied, because match points into the bindings vector, which Configure may replace before
    // the posted message is dispatched.
    d.postedBinding = *match;
    d.postedRevision = s.bindingsRevision;
    d.postedOwner = s.owner;
    posted = PostMessageW(d.window, kShortcutDispatchMessage, 0, 0) != FALSE;
    s.keyPosted = posted;
  }
  // A held key or a press during a run is swallowed without starting anything. When PostMessageW
  // fails, the key stays intact and goes to the host.
  if (busy || repeat || posted) Neutralise(message);
}

LRESULT WINAPI ScriptShortcutKeyHook(int code, WPARAM wParam, LPARAM lParam) {
  ShortcutDispatcherState& d = ShortcutDispatcher();
  // A negative code must be passed on unexamined. The PM_REMOVE test skips messages that are
  // merely peeked at, since those stay queued and would come through here again.
  if (code >= 0 && wParam == PM_REMOVE && d.window != nullptr && !ScriptShortcuts().owner.empty()) {
    try {
      ExamineKey(reinterpret_cast<MSG*>(lParam));  // a message hook's lParam is the message
    } catch (...) {
      ScriptShortcuts().keyPosted = false;
    }
  }
  return CallNextHookEx(d.hook, code, wParam, lParam);
}

LRESULT WINAPI ShortcutDispatcherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kShortcutDispatchMessage) return DefWindowProcW(window, message, wParam, lParam);
  try {
    ScriptShortcutState& s = ScriptShortcuts();
    ShortcutDispatcherState& d = ShortcutDispatcher();
    // Read before the flag is cleared below. ClearShortcutRequest also resets keyPosted, so a
    // press still queued at that moment is dropped, as is one whose bindings or owner changed
    // after the post.
    const bool valid = s.keyPosted && d.postedRevision == s.bindingsRevision && d.postedOwner == s.owner;
    s.keyPosted = false;
    AppContextScope scope;
    EnterNativeUiContext(scope);
    if (valid && !s.owner.empty() && IsShortcutContextEligible()) StartShortcutRequest(d.postedBinding);
  } catch (const std::exception& e) {
    WriteLogLine((std::string("script shortcut: ") + e.what()).c_str());
  } catch (...) {
    WriteLogLine("script shortcut dispatch failed");
  }
  return 0;
}

void CreateDispatcherWindow() {
  HINSTANCE module = GetPluginModule();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ShortcutDispatcherWindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kDispatcherClass;
  RequireOrThrow(RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS,
                 "无法注册快捷键执行窗口");
  ShortcutDispatcher().window = CreateWindowExW(0, kDispatcherClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                module, nullptr);
  RequireOrThrow(ShortcutDispatcher().window != nullptr, "无法创建快捷键执行窗口");
}
}  // namespace

// Handles that exist are kept, so a repeated call changes nothing. The window comes first because
// the hook ignores messages while there is none to post to; disabling keeps the window for the
// next enable.
void EnableScriptShortcutHook(bool enable) {
  ShortcutDispatcherState& d = ShortcutDispatcher();
  if (enable) {
    if (d.window == nullptr) CreateDispatcherWindow();
    if (d.hook == nullptr) d.hook = SetWindowsHookExW(WH_GETMESSAGE, ScriptShortcutKeyHook, nullptr, GetCurrentThreadId());
    RequireOrThrow(d.hook != nullptr, "无法监听 Illustrator 快捷键");
    return;
  }
  if (d.hook == nullptr) return;
  // On failure the handle is kept, so the hook still counts as installed and a later call can try
  // again.
  RequireOrThrow(UnhookWindowsHookEx(d.hook) != FALSE, "无法释放快捷键监听");
  d.hook = nullptr;
}

bool ScriptShortcutHookInstalled() { return ShortcutDispatcher().hook != nullptr; }

void DestroyScriptShortcutDispatcher() {
  try {
    EnableScriptShortcutHook(false);
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
  ShortcutDispatcherState& d = ShortcutDispatcher();
  if (d.window != nullptr) {
    DestroyWindow(d.window);
    d.window = nullptr;
    HMODULE module = nullptr;
    try {
      module = GetPluginModule();
    } catch (...) {
    }
    // Windows refuses to unregister a class that still has a window, so this follows
    // DestroyWindow.
    UnregisterClassW(kDispatcherClass, module);
  }
  ClearShortcutRequest();
  ScriptShortcutState& s = ScriptShortcuts();
  s.bindings.clear();
  s.owner.clear();
  s.ownerExtensionId.clear();
  s.ownerPriority = -1;
  StopShortcutRecording();
}

}  // namespace pexa
