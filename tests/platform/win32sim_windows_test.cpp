// The stand-in's window system is that of a machine without a desktop: every call fails with a
// Win32 error and nothing is created; a menu exists but cannot be tracked. (On Windows the real
// calls are tested under Wine.)
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32.h"

#ifndef _WIN32
namespace {

LRESULT WINAPI Procedure(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT WINAPI Hook(int, WPARAM, LPARAM) { return 0; }

TEST(Win32SimWindows, WindowSystemCallsFailAndCreateNothing) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = L"Pexa.Test";
  HWND someWindow = reinterpret_cast<HWND>(uintptr_t{0x1234});
  HMENU someMenu = CreatePopupMenu();
  const struct {
    const char* what;
    std::function<bool()> failed;
    DWORD error;
  } cases[] = {
      {"register a class", [&] { return RegisterClassExW(&windowClass) == 0; }, ERROR_CALL_NOT_IMPLEMENTED},
      {"unregister it", [&] { return !UnregisterClassW(L"Pexa.Test", nullptr); }, ERROR_CLASS_DOES_NOT_EXIST},
      {"create a window",
       [&] {
         return CreateWindowExW(0, L"Pexa.Test", L"x", WS_CHILD, 0, 0, 10, 10, someWindow, nullptr, nullptr, nullptr) ==
                nullptr;
       },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"destroy a window", [&] { return !DestroyWindow(someWindow); }, ERROR_INVALID_WINDOW_HANDLE},
      {"hook another thread's messages", [&] { return SetWindowsHookExW(WH_GETMESSAGE, Hook, nullptr, GetCurrentThreadId() + 1) == nullptr; },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"unhook", [&] { return !UnhookWindowsHookEx(reinterpret_cast<HHOOK>(uintptr_t{1})); },
       ERROR_INVALID_HOOK_HANDLE},
      {"open a menu",
       [&] { return TrackPopupMenu(someMenu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, someWindow, nullptr) == 0; },
       ERROR_INVALID_WINDOW_HANDLE},
      {"show a message box", [&] { return MessageBoxW(nullptr, L"x", L"y", MB_OK) == 0; },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"run a modal dialog",
       [&] { return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(19300), nullptr, nullptr, 0) == -1; },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"find a window's root owner", [&] { return GetAncestor(someWindow, GA_ROOTOWNER) == nullptr; },
       ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_TRUE(c.failed());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
  }
  DestroyMenu(someMenu);
}

}  // namespace
#endif
