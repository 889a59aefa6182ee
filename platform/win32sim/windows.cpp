// The window system of a machine without a desktop: no window or class is ever created, so every
// such handle a caller passes is invalid. (Menus are kept in menus.cpp, the calling thread's
// hooks, queue, keys and cursor in input.cpp.)
#include "platform/win32sim/state.h"

using win32sim::detail::SetError;

namespace {
template <typename T>
T Unavailable(T result) {
  SetError(ERROR_CALL_NOT_IMPLEMENTED);
  return result;
}
BOOL InvalidHandle(DWORD error) {
  SetError(error);
  return FALSE;
}
}  // namespace

extern "C" {

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW*) { return Unavailable<ATOM>(0); }
BOOL WINAPI UnregisterClassW(LPCWSTR, HINSTANCE) { return InvalidHandle(ERROR_CLASS_DOES_NOT_EXIST); }
HWND WINAPI CreateWindowExW(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
  return Unavailable<HWND>(nullptr);
}
BOOL WINAPI DestroyWindow(HWND) { return InvalidHandle(ERROR_INVALID_WINDOW_HANDLE); }
BOOL WINAPI GetWindowRect(HWND, RECT*) { return InvalidHandle(ERROR_INVALID_WINDOW_HANDLE); }
HWND WINAPI GetDlgItem(HWND, int) {
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}
LRESULT WINAPI DefWindowProcW(HWND, UINT, WPARAM, LPARAM) { return 0; }
int WINAPI MessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT) { return Unavailable(0); }
BOOL WINAPI GetGUIThreadInfo(DWORD, GUITHREADINFO*) { return Unavailable<BOOL>(FALSE); }
BOOL WINAPI IsWindowEnabled(HWND) { return InvalidHandle(ERROR_INVALID_WINDOW_HANDLE); }
HWND WINAPI GetWindow(HWND, UINT) {
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}
int WINAPI GetClassNameW(HWND, LPWSTR, int) { return InvalidHandle(ERROR_INVALID_WINDOW_HANDLE); }
DWORD WINAPI GetCurrentThreadId(void) { return 1; }
INT_PTR WINAPI DialogBoxParamW(HINSTANCE, LPCWSTR, HWND, DLGPROC, LPARAM) { return Unavailable<INT_PTR>(-1); }
HWND WINAPI GetActiveWindow(void) { return nullptr; }
HWND WINAPI GetAncestor(HWND, UINT) {
  SetError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}
BOOL WINAPI SetForegroundWindow(HWND) { return FALSE; }

}  // extern "C"
