#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "core/version/version_handlers.h"
#include "platform/win32.h"

namespace pexa {
namespace {
constexpr int64_t kFileTimeTicksPerMinute = 600000000;  // 60 s of 100-ns intervals

bool Fail(const char* msg, std::string& text, bool& success) {
  text = std::string("{\"type\":\"error\",\"msg\":\"") + msg + "\"}";
  success = false;
  return false;
}

// The local-time minutes west of UTC in force now (UTC = local time + bias).
int64_t CurrentBiasMinutes() {
  TIME_ZONE_INFORMATION zone{};
  DWORD state = GetTimeZoneInformation(&zone);
  int64_t bias = zone.Bias;
  if (state == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  if (state == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  return bias;
}

bool ComputeSession(std::string& text, bool& success) {
  DWORD pid = GetCurrentProcessId();
  FILETIME creation{}, exitTime{}, kernel{}, user{};
  if (pid == 0 || !GetProcessTimes(GetCurrentProcess(), &creation, &exitTime, &kernel, &user))
    return Fail("GetProcessTimes failed", text, success);

  const int64_t bias = CurrentBiasMinutes();
  const uint64_t created = (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
  // A creation time past the signed range counts as negative, as the signed arithmetic reads it.
  if (created > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return Fail("Invalid process creation time", text, success);
  const int64_t biasTicks = bias * kFileTimeTicksPerMinute;  // |bias| < 2^33, so no overflow
  const int64_t utc = static_cast<int64_t>(created);
  if (biasTicks < 0 && utc > std::numeric_limits<int64_t>::max() + biasTicks)
    return Fail("FileTimeToSystemTime failed", text, success);  // later than any calendar date
  const int64_t local = utc - biasTicks;
  if (local < 0) return Fail("Invalid process creation time", text, success);

  FILETIME localTime{};
  localTime.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(local) & 0xFFFFFFFFu);
  localTime.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(local) >> 32);
  SYSTEMTIME clock{};
  if (!FileTimeToSystemTime(&localTime, &clock)) return Fail("FileTimeToSystemTime failed", text, success);

  const unsigned long long microseconds = static_cast<unsigned long long>(local / 10 % 1000000);
  const long long biasMagnitude = bias < 0 ? -bias : bias;
  char id[96] = {};  // at most 43 bytes: room for the field widths the compiler cannot bound
  std::snprintf(id, sizeof id, "p%lu_%04u%02u%02u%02u%02u%02u%06llu%03lld", static_cast<unsigned long>(pid),
                unsigned{clock.wYear}, unsigned{clock.wMonth}, unsigned{clock.wDay}, unsigned{clock.wHour},
                unsigned{clock.wMinute}, unsigned{clock.wSecond}, microseconds, biasMagnitude);
  char reply[256] = {};
  std::snprintf(reply, sizeof reply, "{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"session\":\"%s\",\"pid\":%lu}}",
                id, static_cast<unsigned long>(pid));
  text = reply;
  success = true;
  return true;
}
}  // namespace

// The process's id and creation time never change, so within a run the answer must not either:
// computing it anew would move it with a daylight-saving switch.
ASErr HandleGetHostSession(SPBasicSuite*, AIScriptMessage*, std::string& text, bool& success) {
  std::string& answeredSession = AnsweredHostSession();
  if (answeredSession.empty()) {
    if (!ComputeSession(text, success)) return kNoErr;  // a failure is answered, not kept
    answeredSession = text;
  }
  text = answeredSession;
  success = true;
  return kNoErr;
}

void ResetHostSession() { AnsweredHostSession().clear(); }

}  // namespace pexa
