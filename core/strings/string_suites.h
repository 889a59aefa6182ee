// The two process-wide pointers through which host strings are used: "SP Blocks Suite" and a
// table of "AI Unicode String Suite" functions in the version-8 layout, whatever version the
// host offered (10, 9 or 8). Bound at start-up (or before a script message when start-up could
// not), released at shut-down.
#pragma once
#include <cstdint>

#include "core/log.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"
#include "sdk/suites/sp_blocks.h"

namespace pexa {

// Null while unbound; read by the host string wrapper (core/strings/host_string.h).
extern const SPBlocksSuite* gSPBlocksSuite;
extern const AIUnicodeStringSuite* gUnicodeStringSuite;

class StringSuiteBinder {
 public:
  // 0 at once when already bound; otherwise binds both suites and publishes them. Every failed
  // step is logged through `log` (when set) as "string suites: ...". Nothing is held after a
  // failure.
  ASErr Bind(const SPBasicSuite* basic, const SPBlocksSuite** blocks, const AIUnicodeStringSuite** table,
             LogCallback log);
  // Clears the published pointers and releases what is held (nothing without a basic suite).
  void Release(const SPBasicSuite* basic, const SPBlocksSuite** blocks, const AIUnicodeStringSuite** table);

  // Fills the table from a host table of `version`; false for another version or a null slot.
  bool Map(int32_t version, const void* suite);

  int32_t ObtainedVersion() const { return version_; }
  const AIUnicodeStringSuite& Table() const { return table_; }

 private:
  int32_t version_ = 0;
  AIUnicodeStringSuite table_{};
  const void* suite_ = nullptr;
};

// The binder behind the published pointers.
StringSuiteBinder& TheStringSuiteBinder();

ASErr EnsureStringSuites(const SPBasicSuite* basic);
void ReleaseStringSuites(const SPBasicSuite* basic);

bool MapUnicodeStringSuite(StringSuiteBinder& binder, int32_t version, const void* suite);
// "string suites: NAME vN error=CODE STAGE", when `log` is set.
void LogStringSuiteStep(LogCallback log, const char* name, int32_t version, ASErr code, const char* stage);

}  // namespace pexa
