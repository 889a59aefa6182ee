// The calling thread's input without a desktop: its WH_GETMESSAGE hooks, its message queue, key
// and button state, the swap-buttons metric, the cursor and the foreground window's process.
#include <algorithm>

#include "platform/win32sim/state.h"

using win32sim::detail::Get;
using win32sim::detail::SetError;

namespace {

// The one foreground window there can be: it belongs to no thread of this process's windows.
HWND const kForegroundWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xF0F0));  // a made-up window handle

bool Down(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && Get().keyDown[virtualKey]; }

short KeyWord(bool down) { return down ? static_cast<short>(0x8000) : 0; }

// The first hook of this thread installed before `after` (the newest when `after` is null).
const win32sim::detail::Hook* NextHook(HHOOK after) {
  const auto& hooks = Get().hooks;
  const std::thread::id self = std::this_thread::get_id();
  bool passed = after == nullptr;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    if (!passed) {
      passed = it->handle == after;
      continue;
    }
    if (it->thread == self) return &*it;
  }
  return nullptr;
}

}  // namespace

namespace win32sim {
void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey < 256) Get().keyDown[virtualKey] = down;
}
void SetSwapButtons(bool swapped) { Get().swapButtons = swapped; }
void SetForegroundProcess(DWORD processId) { Get().foregroundProcess = processId; }
int CurrentCursor() { return Get().cursor; }
int InstalledMessageHooks() { return static_cast<int>(Get().hooks.size()); }
}  // namespace win32sim

extern "C" {

HHOOK WINAPI SetWindowsHookExW(int hookId, HOOKPROC hook, HINSTANCE, DWORD threadId) {
  if (hookId != WH_GETMESSAGE || threadId != GetCurrentThreadId()) {
    SetError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  if (hook == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HHOOK handle = reinterpret_cast<HHOOK>(Get().nextHook++);  // hook handles are counters
  Get().hooks.push_back({handle, hook, std::this_thread::get_id()});
  return handle;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = Get().hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.handle == hook; });
  if (it == hooks.end()) {
    SetError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  hooks.erase(it);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  // The stand-in finds the next hook from the caller's own handle; without one there is none.
  const win32sim::detail::Hook* next = hook != nullptr ? NextHook(hook) : nullptr;
  return next != nullptr ? next->proc(code, wParam, lParam) : 0;
}

// Without a window the message goes to the calling thread's queue, as Windows does.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  MSG msg{};
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(GetTickCount());
  Get().queue.push_back(msg);
  return TRUE;
}

BOOL WINAPI PeekMessageW(MSG* message, HWND, UINT, UINT, UINT remove) {
  if (message == nullptr || Get().queue.empty()) return FALSE;
  *message = Get().queue.front();
  if ((remove & PM_REMOVE) == 0) return TRUE;
  Get().queue.pop_front();
  if (const win32sim::detail::Hook* first = NextHook(nullptr)) {
    first->proc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(message));  // the message as the hook's parameter
  }
  return TRUE;
}

short WINAPI GetAsyncKeyState(int virtualKey) { return KeyWord(Down(virtualKey)); }

short WINAPI GetKeyState(int virtualKey) {
  if (Get().swapButtons && (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON)) {
    return KeyWord(Down(virtualKey == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON));
  }
  return KeyWord(Down(virtualKey));
}

int WINAPI GetSystemMetrics(int index) { return index == SM_SWAPBUTTON && Get().swapButtons ? 1 : 0; }

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);  // a resource number in a name pointer
  if (instance != nullptr || id == 0 || id > 0xFFFF) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(id);  // cursor handles are resource numbers
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  const HCURSOR previous = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(Get().cursor));  // cursor handles are resource numbers
  Get().cursor = static_cast<int>(reinterpret_cast<uintptr_t>(cursor));  // cursor handles are resource numbers
  return previous;
}

HWND WINAPI GetForegroundWindow(void) { return Get().foregroundProcess != 0 ? kForegroundWindow : nullptr; }

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  if (window == nullptr || window != kForegroundWindow || Get().foregroundProcess == 0) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId != nullptr) *processId = Get().foregroundProcess;
  return 2;  // a thread of that other process
}

}  // extern "C"
