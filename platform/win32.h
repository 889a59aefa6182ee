// The one header through which the plug-in reaches Windows. On Windows it is the system's own;
// elsewhere it declares, under their Windows names, only what the plug-in uses, and
// platform/win32sim implements them with their documented behaviour.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>
#else
#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define PEXA_WIN32_API extern "C" __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef wchar_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* HANDLE;
typedef void* HWND;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef long HRESULT;
typedef DWORD* LPDWORD;
typedef struct HINSTANCE__* HMODULE;
typedef HMODULE HINSTANCE;
typedef struct HDC__* HDC;
typedef intptr_t(WINAPI* FARPROC)(void);
typedef struct HMENU__* HMENU;
typedef struct HHOOK__* HHOOK;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef WORD ATOM;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT (*HOOKPROC)(int, WPARAM, LPARAM);
typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)

// Error codes (GetLastError).
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_HANDLE_EOF 38L
#define ERROR_BAD_NETPATH 53L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BUFFER_OVERFLOW 111L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY 267L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CANT_ACCESS_FILE 1920L

// Files.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_APPEND_DATA 0x00000004u
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Shell folders.
#define CSIDL_PERSONAL 0x0005
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes, UTC = local time + bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER;

// Windows, hooks, menus and message boxes.
#define WS_OVERLAPPEDWINDOW 0x00CF0000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WH_GETMESSAGE 3
#define MF_STRING 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_SEPARATOR 0x00000800u
#define MF_BYPOSITION 0x00000400u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_RETURNCMD 0x0100u
#define TPM_NONOTIFY 0x0080u
#define MB_OK 0x00000000u
#define MB_ICONWARNING 0x00000030u
#define COLOR_BTNFACE 15
#define HWND_MESSAGE ((HWND)(intptr_t)-3)
#define PM_REMOVE 0x0001u
#define WM_NULL 0x0000u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define VK_ESCAPE 0x1B
#define HC_ACTION 0
#define SM_SWAPBUTTON 23
#define MAKEINTRESOURCEW(id) ((LPWSTR)(uintptr_t)(WORD)(id))
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define WM_SYSKEYDOWN 0x0104u
#define WM_APP 0x8000u
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define GW_OWNER 4
#define GA_ROOTOWNER 3
#define GUI_INMENUMODE 0x00000004u
#define GUI_POPUPMENUMODE 0x00000010u
#define GUI_SYSTEMMENUMODE 0x00000008u

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

typedef struct tagWNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG;

typedef struct tagGUITHREADINFO {
  DWORD cbSize;
  DWORD flags;
  HWND hwndActive;
  HWND hwndFocus;
  HWND hwndCapture;
  HWND hwndMenuOwner;
  HWND hwndMoveSize;
  HWND hwndCaret;
  RECT rcCaret;
} GUITHREADINFO;

// Modules.
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

// Device capabilities.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Errors.
PEXA_WIN32_API DWORD WINAPI GetLastError(void);
PEXA_WIN32_API void WINAPI SetLastError(DWORD error);

// Folders.
PEXA_WIN32_API HRESULT WINAPI SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
PEXA_WIN32_API DWORD WINAPI GetTempPathW(DWORD bufferLength, LPWSTR buffer);
PEXA_WIN32_API BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
PEXA_WIN32_API DWORD WINAPI GetFileAttributesW(LPCWSTR path);

// Files.
PEXA_WIN32_API HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                         DWORD disposition, DWORD flags, HANDLE templateFile);
PEXA_WIN32_API BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped);
PEXA_WIN32_API BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID overlapped);
PEXA_WIN32_API BOOL WINAPI FlushFileBuffers(HANDLE file);
PEXA_WIN32_API DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
PEXA_WIN32_API BOOL WINAPI CloseHandle(HANDLE object);
PEXA_WIN32_API BOOL WINAPI DeleteFileW(LPCWSTR path);
PEXA_WIN32_API BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
PEXA_WIN32_API UINT WINAPI GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);

// Modules: with FROM_ADDRESS, `name` is an address inside the module.
PEXA_WIN32_API BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);
// Run-time loading: each LoadLibraryW takes a reference that one FreeLibrary gives back.
PEXA_WIN32_API HMODULE WINAPI LoadLibraryW(LPCWSTR path);
PEXA_WIN32_API FARPROC WINAPI GetProcAddress(HMODULE module, const char* name);
PEXA_WIN32_API BOOL WINAPI FreeLibrary(HMODULE module);

// Device contexts (a null window gives the screen's).
PEXA_WIN32_API HDC WINAPI GetDC(HWND window);
PEXA_WIN32_API int WINAPI ReleaseDC(HWND window, HDC dc);
PEXA_WIN32_API int WINAPI GetDeviceCaps(HDC dc, int index);
PEXA_WIN32_API int WINAPI MulDiv(int number, int numerator, int denominator);

// The window system. There is no desktop here: each call that would make or use a window, class,
// another thread's hook or message box fails with ERROR_CALL_NOT_IMPLEMENTED and creates nothing; calls on a
// handle fail with the error for an invalid handle of its kind. Popup menus exist as Windows
// keeps them, but tracking one fails for want of an owner window (ERROR_INVALID_WINDOW_HANDLE).
PEXA_WIN32_API ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass);
PEXA_WIN32_API BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);
PEXA_WIN32_API HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                                           int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                           LPVOID param);
PEXA_WIN32_API BOOL WINAPI DestroyWindow(HWND window);
PEXA_WIN32_API BOOL WINAPI GetWindowRect(HWND window, RECT* rect);
PEXA_WIN32_API HWND WINAPI GetDlgItem(HWND window, int id);
PEXA_WIN32_API LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PEXA_WIN32_API HHOOK WINAPI SetWindowsHookExW(int hookId, HOOKPROC hook, HINSTANCE module, DWORD threadId);
PEXA_WIN32_API BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
PEXA_WIN32_API HMENU WINAPI CreatePopupMenu(void);
PEXA_WIN32_API BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, uintptr_t id, LPCWSTR text);
PEXA_WIN32_API BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                          const RECT* rect);
PEXA_WIN32_API BOOL WINAPI DestroyMenu(HMENU menu);
PEXA_WIN32_API BOOL WINAPI IsMenu(HMENU menu);
PEXA_WIN32_API int WINAPI GetMenuItemCount(HMENU menu);
PEXA_WIN32_API UINT WINAPI GetMenuItemID(HMENU menu, int position);
PEXA_WIN32_API HMENU WINAPI GetSubMenu(HMENU menu, int position);
PEXA_WIN32_API UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
PEXA_WIN32_API int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags);
PEXA_WIN32_API int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
PEXA_WIN32_API LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
PEXA_WIN32_API BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The calling thread's own input (a decision of the stand-in: the selection tools need it to run
// at all). Still no windows, but WH_GETMESSAGE hooks of the calling thread (a hook for another
// thread, or of another kind, fails with ERROR_CALL_NOT_IMPLEMENTED), a message queue of that
// thread that PostMessageW with no window fills and PeekMessageW with PM_REMOVE empties through
// its hooks, key and mouse-button state (GetAsyncKeyState reads the physical buttons, the swap
// not applied, as Windows does), the swap-buttons metric, the system cursors with the one set
// readable, and a foreground window whose process tests set (none by default). See
// win32sim.h for what tests set and read.
PEXA_WIN32_API short WINAPI GetKeyState(int virtualKey);
PEXA_WIN32_API short WINAPI GetAsyncKeyState(int virtualKey);
PEXA_WIN32_API int WINAPI GetSystemMetrics(int index);
PEXA_WIN32_API HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name);
PEXA_WIN32_API HCURSOR WINAPI SetCursor(HCURSOR cursor);
PEXA_WIN32_API BOOL WINAPI PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
PEXA_WIN32_API HWND WINAPI GetForegroundWindow(void);
PEXA_WIN32_API BOOL WINAPI GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info);
PEXA_WIN32_API DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);
PEXA_WIN32_API BOOL WINAPI IsWindowEnabled(HWND window);
PEXA_WIN32_API HWND WINAPI GetWindow(HWND window, UINT relation);
PEXA_WIN32_API int WINAPI GetClassNameW(HWND window, LPWSTR name, int maxCount);
PEXA_WIN32_API DWORD WINAPI GetCurrentThreadId(void);
// Dialogs: a modal dialog cannot be made (-1, ERROR_CALL_NOT_IMPLEMENTED); no window is active.
PEXA_WIN32_API INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                                              LPARAM initParam);
PEXA_WIN32_API HWND WINAPI GetActiveWindow(void);
PEXA_WIN32_API HWND WINAPI GetAncestor(HWND window, UINT flags);
PEXA_WIN32_API BOOL WINAPI SetForegroundWindow(HWND window);

// Time and process.
PEXA_WIN32_API DWORD WINAPI GetTickCount(void);
PEXA_WIN32_API ULONGLONG WINAPI GetTickCount64(void);
PEXA_WIN32_API void WINAPI GetSystemTime(LPSYSTEMTIME time);
PEXA_WIN32_API void WINAPI GetLocalTime(LPSYSTEMTIME time);
PEXA_WIN32_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
PEXA_WIN32_API DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);
PEXA_WIN32_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
PEXA_WIN32_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
PEXA_WIN32_API BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
PEXA_WIN32_API BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                                           LPSYSTEMTIME local);
PEXA_WIN32_API DWORD WINAPI GetCurrentProcessId(void);
PEXA_WIN32_API HANDLE WINAPI GetCurrentProcess(void);
PEXA_WIN32_API BOOL WINAPI GetProcessTimes(HANDLE process, LPFILETIME creation, LPFILETIME exit, LPFILETIME kernel,
                                           LPFILETIME user);

#endif  // _WIN32
