/*
 * Acquires and gives back suites so that success means a non-null table and a failure leaves
 * nothing held. Failed host requests are logged; a null output or an incomplete basic suite is
 * refused without a log line.
 */
#include "core/suites/suite_acquire.h"

#include <cstdio>

#include "core/log.h"

namespace pexa {

ASErr AcquireSuite(const SPBasicSuite* basic, const char* name, int32_t version, const void** out) {
  if (out == nullptr) return kBadParameterCode;
  *out = nullptr;
  if (!BasicSuiteComplete(basic)) return kBadParameterCode;
  ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, name, version, out);
  if (code == kNoErr && *out == nullptr) {
    // The host counted an acquisition it did not hand out: give it back.
    GiveBackSuite(basic, name, version);
    code = kBadParameterCode;
  }
  if (code != kNoErr) {
    char line[256];
    std::snprintf(line, sizeof line, "acquire suite: %s v%d error=%ld", name ? name : "(null)",
                  static_cast<int>(version), static_cast<long>(code));
    WriteLogLine(line);
    *out = nullptr;
  }
  return code;
}

void ReleaseSuite(const SPBasicSuite* basic, const char* name, int32_t version, const void** table) {
  // A null table means nothing is held, so repeated releases give back one acquisition only.
  if (*table == nullptr) return;
  GiveBackSuite(basic, name, version);
  *table = nullptr;
}

// The obtained version is set even on failure, so the returned code must be checked first.
ASErr AcquireSuiteExact(const SPBasicSuite* basic, const char* name, int32_t version, const void** out,
                        int32_t* obtained) {
  *obtained = version;
  return AcquireSuite(basic, name, version, out);
}

}  // namespace pexa
