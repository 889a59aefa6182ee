// Process-wide state of the Windows stand-in (internal to win32sim).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/win32sim/win32sim.h"

namespace win32sim::detail {

// A WH_GETMESSAGE hook of one thread.
struct Hook {
  HHOOK handle;
  HOOKPROC proc;
  std::thread::id thread;
};

struct State {
  std::string sandboxRoot;       // POSIX folder holding one folder per drive
  std::wstring currentDirectory = L"C:\\";
  std::string documentsRoot;     // POSIX folders inside the sandbox
  std::string tempRoot;
  uint64_t tickMs = 0;
  uint64_t systemFileTimeAtTickZero = 0;
  TIME_ZONE_INFORMATION zone{};
  DWORD processId = 0;
  uint64_t processCreation = 0;
  bool processTimesFail = false;
  bool freeLibraryFails = false;
  MenuCall failingMenuCall = MenuCall::kCreate;
  int menuCallsBeforeFailure = -1;  // -1: none fails
  int screenDpi = 96;
  int openDeviceContexts = 0;
  DWORD fileCallErrors[8] = {};  // by FileCall, ERROR_SUCCESS when none is armed
  int64_t shortWriteBytes = -1;  // -1: writes are whole
  // The calling thread's input (input.cpp).
  std::vector<Hook> hooks;  // installation order
  uintptr_t nextHook = 1;
  std::deque<MSG> queue;
  bool keyDown[256] = {};  // physical keys and buttons
  bool swapButtons = false;
  DWORD foregroundProcess = 0;  // 0: no foreground window
  int cursor = 0;               // the resource number of the cursor set, 0 for none
};

// The armed failure of `call`, disarmed as it is taken (ERROR_SUCCESS when none).
DWORD TakeFileCallFailure(FileCall call);

State& Get();
// Windows keeps every offset from UTC, in standard and in daylight time, within a day.
bool ZoneBiasesValid(const TIME_ZONE_INFORMATION& zone);
void SetError(DWORD error);
DWORD LastError();

}  // namespace win32sim::detail
