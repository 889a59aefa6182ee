// Test and host control of the Windows stand-in: roots of the shell folders, the clock, the
// time zone, the process record, and switches that make a call fail.
#pragma once
#ifndef _WIN32
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

#define PEXA_WIN32SIM_API __attribute__((visibility("default")))

namespace win32sim {

// The disk: a POSIX folder holding one folder per drive letter ("C" is C:\). Windows names reach
// nothing outside it; with none set, every file call answers ERROR_PATH_NOT_FOUND.
PEXA_WIN32SIM_API void SetSandboxRoot(const std::string& dir);
PEXA_WIN32SIM_API std::string SandboxRoot();
// The Windows name of a POSIX path inside a drive of the sandbox ("" for any other path).
PEXA_WIN32SIM_API std::wstring WindowsPathOf(const std::string& posixPath);
// The current directory relative names are read against ("C:\" at first). False, with nothing
// changed, unless `dir` is an absolute name with a drive letter.
PEXA_WIN32SIM_API bool SetWorkingDirectory(const std::wstring& dir);

// Folders: POSIX directories inside the sandbox that stand for Documents and the temporary
// folder; the shell calls answer their Windows names, and fail for a folder outside the sandbox.
PEXA_WIN32SIM_API void SetDocumentsRoot(const std::string& dir);
PEXA_WIN32SIM_API void SetTempRoot(const std::string& dir);
PEXA_WIN32SIM_API std::string DocumentsRoot();
PEXA_WIN32SIM_API std::string TempRoot();

// The tick clock (milliseconds) only moves when told to.
PEXA_WIN32SIM_API void SetTickCount(uint64_t ms);
PEXA_WIN32SIM_API void AdvanceTicks(uint64_t ms);

// System time as a file time: 100-ns intervals since 1601-01-01 UTC. Moves with the ticks.
PEXA_WIN32SIM_API void SetSystemFileTime(uint64_t fileTime);
PEXA_WIN32SIM_API uint64_t SystemFileTime();
// False, with the zone unchanged, for offsets from UTC Windows would not report (a day or more).
PEXA_WIN32SIM_API bool SetTimeZone(const TIME_ZONE_INFORMATION& zone);

// The process record.
PEXA_WIN32SIM_API void SetProcessId(DWORD pid);
PEXA_WIN32SIM_API void SetProcessCreationFileTime(uint64_t fileTime);
PEXA_WIN32SIM_API void SetProcessTimesFail(bool fail);

// The screen's resolution in dots per inch (96 by default).
PEXA_WIN32SIM_API void SetScreenDpi(int dpi);
// Device contexts handed out and not yet released.
PEXA_WIN32SIM_API int OpenDeviceContexts();

// Libraries that LoadLibraryW can load: a file of the stand-in's disk stored under the name
// `fileName` loads as this module (its Windows name matches without regard to case);
// GetProcAddress answers from `exports`.
// A file that exists under another name is not a loadable module (ERROR_BAD_EXE_FORMAT).
// Registering a name again replaces its exports. Registrations outlive Reset.
using ModuleExports = std::vector<std::pair<std::string, FARPROC>>;
PEXA_WIN32SIM_API void RegisterModule(const std::string& fileName, ModuleExports exports);
PEXA_WIN32SIM_API void UnregisterModule(const std::string& fileName);
// References taken by LoadLibraryW and not yet given back, over every module.
PEXA_WIN32SIM_API int LoadedModuleReferences();
// FreeLibrary fails (ERROR_INVALID_HANDLE) and keeps the reference while set.
PEXA_WIN32SIM_API void SetFreeLibraryFails(bool fail);

// Popup menus alive (made and not destroyed, submenus counted).
PEXA_WIN32SIM_API int LiveMenus();
// The call of that kind after `callsBefore` successful ones fails once (ERROR_NOT_ENOUGH_MEMORY);
// -1 fails none.
enum class MenuCall { kCreate, kAppend };
PEXA_WIN32SIM_API void FailMenuCall(MenuCall call, int callsBefore);

// File calls that fail: the next call of that kind fails once with `error` and changes nothing
// (ERROR_SUCCESS disarms it). A short write makes the next WriteFile write at most `bytes` bytes
// and still report success, as a full disk can.
enum class FileCall { kCreate, kRead, kWrite, kFlush, kClose, kMove, kDelete, kCreateDirectory };
PEXA_WIN32SIM_API void FailFileCallOnce(FileCall call, DWORD error);
PEXA_WIN32SIM_API void ShortWriteOnce(DWORD bytes);

// The calling thread's input (win32.h): a key or mouse button held down (the physical one; with
// swapped buttons GetKeyState's VK_LBUTTON reads the physical right button), the swap-buttons
// setting, the process of the foreground window (0: there is none), the resource number of the
// cursor last set (0: none), and the message hooks installed.
PEXA_WIN32SIM_API void SetKeyDown(int virtualKey, bool down);
PEXA_WIN32SIM_API void SetSwapButtons(bool swapped);
PEXA_WIN32SIM_API void SetForegroundProcess(DWORD processId);
PEXA_WIN32SIM_API int CurrentCursor();
PEXA_WIN32SIM_API int InstalledMessageHooks();

// Restores every default: real folders unset, clock and zone to fixed defaults, no failures.
PEXA_WIN32SIM_API void Reset();

// Conversions of the stand-in: UTF-8 <-> WCHAR.
PEXA_WIN32SIM_API std::wstring WidenUtf8(const std::string& text);
PEXA_WIN32SIM_API std::string NarrowToUtf8(const std::wstring& text);

// File time helpers.
PEXA_WIN32SIM_API uint64_t FileTimeFromUnixSeconds(int64_t seconds);

}  // namespace win32sim
#endif
