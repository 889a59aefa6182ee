#include "platform/win32sim/state.h"

#include <unistd.h>

#include "platform/win32sim/win32sim.h"

namespace win32sim::detail {
namespace {
thread_local DWORD lastError = 0;

// 2026-01-01 00:00:00 UTC: a fixed start so that runs are repeatable.
constexpr int64_t kDefaultUnixSeconds = 1767225600;

State MakeDefault() {
  State s;
  s.tickMs = 1000;
  s.systemFileTimeAtTickZero = FileTimeFromUnixSeconds(kDefaultUnixSeconds) - s.tickMs * 10000ull;
  s.processId = static_cast<DWORD>(getpid());
  s.processCreation = FileTimeFromUnixSeconds(kDefaultUnixSeconds);
  return s;
}
}  // namespace

State& Get() {
  static State state = MakeDefault();
  return state;
}

void SetError(DWORD error) { lastError = error; }
DWORD LastError() { return lastError; }

}  // namespace win32sim::detail

namespace win32sim {
using detail::Get;

void SetSandboxRoot(const std::string& dir) { Get().sandboxRoot = dir; }
std::string SandboxRoot() { return Get().sandboxRoot; }
void SetDocumentsRoot(const std::string& dir) { Get().documentsRoot = dir; }
void SetTempRoot(const std::string& dir) { Get().tempRoot = dir; }
std::string DocumentsRoot() { return Get().documentsRoot; }
std::string TempRoot() { return Get().tempRoot; }
void SetTickCount(uint64_t ms) {
  uint64_t now = SystemFileTime();
  Get().tickMs = ms;
  Get().systemFileTimeAtTickZero = now - ms * 10000ull;
}
void AdvanceTicks(uint64_t ms) { Get().tickMs += ms; }
void SetSystemFileTime(uint64_t fileTime) { Get().systemFileTimeAtTickZero = fileTime - Get().tickMs * 10000ull; }
uint64_t SystemFileTime() { return Get().systemFileTimeAtTickZero + Get().tickMs * 10000ull; }
bool SetTimeZone(const TIME_ZONE_INFORMATION& zone) {
  if (!detail::ZoneBiasesValid(zone)) return false;
  Get().zone = zone;
  return true;
}
void SetProcessId(DWORD pid) { Get().processId = pid; }
void SetProcessCreationFileTime(uint64_t fileTime) { Get().processCreation = fileTime; }
void SetProcessTimesFail(bool fail) { Get().processTimesFail = fail; }
void FailFileCallOnce(FileCall call, DWORD error) { Get().fileCallErrors[static_cast<int>(call)] = error; }
void ShortWriteOnce(DWORD bytes) { Get().shortWriteBytes = bytes; }
void Reset() {
  int open = Get().openDeviceContexts;
  Get() = detail::MakeDefault();
  Get().openDeviceContexts = open;  // contexts still held stay counted
}

uint64_t FileTimeFromUnixSeconds(int64_t seconds) {
  constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;
  return static_cast<uint64_t>(seconds + kUnixEpochInFileTimeSeconds) * 10000000ull;
}

}  // namespace win32sim

namespace win32sim::detail {
DWORD TakeFileCallFailure(FileCall call) {
  DWORD& armed = Get().fileCallErrors[static_cast<int>(call)];
  const DWORD error = armed;
  armed = ERROR_SUCCESS;
  return error;
}
}  // namespace win32sim::detail

extern "C" {
DWORD WINAPI GetLastError(void) { return win32sim::detail::LastError(); }
void WINAPI SetLastError(DWORD error) { win32sim::detail::SetError(error); }
}
