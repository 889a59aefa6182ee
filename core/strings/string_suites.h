// The two pointers through which host strings are used: "SP Blocks Suite" and a table of
// "AI Unicode String Suite" functions in the version-8 layout, whatever version the host offered
// (10, 9 or 8). Bound at start-up (or before a script message when start-up could not), released
// at shut-down. They and the binder belong to core's record of the run (core/core_run.h).
#pragma once
#include <cstdint>

#include "core/log.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_unicode_string.h"
#include "sdk/suites/sp_blocks.h"

namespace pexa {

// Null while unbound; read by the host string wrapper (core/strings/host_string.h). References
// into core's record of the run.
extern const SPBlocksSuite*& gSPBlocksSuite;
extern const AIUnicodeStringSuite*& gUnicodeStringSuite;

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
// True from start-up's binding to shut-down's release; outside it nothing a message binds is
// kept.
bool& StringSuitesBoundForRun();

ASErr EnsureStringSuites(const SPBasicSuite* basic);
// Ends the plug-in's run for the string suites and releases them.
void ReleaseStringSuites(const SPBasicSuite* basic);

// Start-up's binding: it begins the plug-in's run, in which the suites, bound now or by a later
// message, stay bound until shut-down.
ASErr BindStringSuitesForRun(const SPBasicSuite* basic);

// The binding of one message: binds the suites when they are not bound and, outside the
// plug-in's run (before start-up, after shut-down), releases what it bound when it ends.
class MessageStringSuites {
 public:
  explicit MessageStringSuites(const SPBasicSuite* basic);
  ~MessageStringSuites();
  MessageStringSuites(const MessageStringSuites&) = delete;
  MessageStringSuites& operator=(const MessageStringSuites&) = delete;
  // 0, or the code of the failed binding.
  ASErr code() const { return code_; }

 private:
  const SPBasicSuite* basic_;
  bool boundHere_ = false;
  ASErr code_ = kNoErr;
};

bool MapUnicodeStringSuite(StringSuiteBinder& binder, int32_t version, const void* suite);
// "string suites: NAME vN error=CODE STAGE", when `log` is set.
void LogStringSuiteStep(LogCallback log, const char* name, int32_t version, ASErr code, const char* stage);

}  // namespace pexa
