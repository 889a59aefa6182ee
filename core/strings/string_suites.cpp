#include "core/strings/string_suites.h"

#include <cstdio>
#include <initializer_list>

#include "core/suites/suite_acquire.h"

namespace pexa {

namespace {

constexpr int32_t kStringVersions[] = {kAIUnicodeStringSuiteVersion10, kAIUnicodeStringSuiteVersion9,
                                       kAIUnicodeStringSuiteVersion8};

// One run of the version-8 table taken from `count` host slots starting at `from`.
struct Run {
  size_t to;
  size_t from;
  size_t count;
};

bool CopyRuns(SPSuiteFn* table, const void* suite, std::initializer_list<Run> runs) {
  for (Run r : runs)
    for (size_t i = 0; i < r.count; ++i)
      if (!CopySuiteSlot(table[r.to + i], suite, r.from + i)) return false;
  return true;
}

}  // namespace

bool StringSuiteBinder::Map(int32_t version, const void* suite) {
  table_ = AIUnicodeStringSuite{};
  auto* table = reinterpret_cast<SPSuiteFn*>(&table_);
  switch (version) {
    case kAIUnicodeStringSuiteVersion8:
      return CopyRuns(table, suite, {{0, 0, 38}});
    case kAIUnicodeStringSuiteVersion9:  // 31 and 32 are new
      return CopyRuns(table, suite, {{0, 0, 31}, {31, 33, 7}});
    case kAIUnicodeStringSuiteVersion10:  // 10, 14, 33 and 34 are new
      return CopyRuns(table, suite, {{0, 0, 10}, {10, 11, 1}, {11, 12, 2}, {13, 15, 1}, {14, 16, 17}, {31, 35, 7}});
    default:
      return false;
  }
}

bool MapUnicodeStringSuite(StringSuiteBinder& binder, int32_t version, const void* suite) {
  return binder.Map(version, suite);
}

void LogStringSuiteStep(LogCallback log, const char* name, int32_t version, ASErr code, const char* stage) {
  if (log == nullptr) return;
  char line[256];
  std::snprintf(line, sizeof line, "string suites: %s v%d error=%ld %s", name, static_cast<int>(version),
                static_cast<long>(code), stage);
  log(line);
}

ASErr StringSuiteBinder::Bind(const SPBasicSuite* basic, const SPBlocksSuite** blocks,
                              const AIUnicodeStringSuite** table, LogCallback log) {
  if (version_ != 0 && *blocks != nullptr && *table == &table_) return kNoErr;
  if (!BasicSuiteComplete(basic)) return kBadParameterCode;
  *blocks = nullptr;
  *table = nullptr;

  const void* blocksTable = nullptr;
  ASErr code = basic->AcquireSuite(kSPBlocksSuite, kSPBlocksSuiteVersion, &blocksTable);
  if (code != kNoErr || blocksTable == nullptr) {
    if (code == kNoErr) basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
    LogStringSuiteStep(log, kSPBlocksSuite, kSPBlocksSuiteVersion, code == kNoErr ? kBadParameterCode : code,
                       blocksTable != nullptr ? "acquire failed" : "acquire failed/null");
    return code == kNoErr ? kBadParameterCode : code;
  }
  auto* blocksSuite = static_cast<const SPBlocksSuite*>(blocksTable);
  if (!blocksSuite->AllocateBlock || !blocksSuite->FreeBlock || !blocksSuite->ReallocateBlock) {
    basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
    LogStringSuiteStep(log, kSPBlocksSuite, kSPBlocksSuiteVersion, kBadParameterCode, "incomplete table");
    return kBadParameterCode;
  }

  for (int32_t version : kStringVersions) {
    const void* suite = nullptr;
    code = basic->AcquireSuite(kAIUnicodeStringSuite, version, &suite);
    if (code == kNoErr && suite != nullptr && Map(version, suite)) {
      version_ = version;
      suite_ = suite;
      *blocks = blocksSuite;
      *table = &table_;
      LogStringSuiteStep(log, kAIUnicodeStringSuite, version, kNoErr, "ready (mapped)");
      return kNoErr;
    }
    if (code == kNoErr) {
      basic->ReleaseSuite(kAIUnicodeStringSuite, version);
      code = kBadParameterCode;
    }
    LogStringSuiteStep(log, kAIUnicodeStringSuite, version, code,
                       suite != nullptr ? "acquire/bind failed" : "unavailable/null");
    if (code != kSuiteNotFoundCode) break;
  }
  table_ = AIUnicodeStringSuite{};
  basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
  return code;
}

void StringSuiteBinder::Release(const SPBasicSuite* basic, const SPBlocksSuite** blocks,
                                const AIUnicodeStringSuite** table) {
  *table = nullptr;
  if (suite_ != nullptr && basic != nullptr) basic->ReleaseSuite(kAIUnicodeStringSuite, version_);
  suite_ = nullptr;
  version_ = 0;
  table_ = AIUnicodeStringSuite{};
  if (*blocks != nullptr && basic != nullptr) basic->ReleaseSuite(kSPBlocksSuite, kSPBlocksSuiteVersion);
  *blocks = nullptr;
}

ASErr EnsureStringSuites(const SPBasicSuite* basic) {
  return TheStringSuiteBinder().Bind(basic, &gSPBlocksSuite, &gUnicodeStringSuite, WriteLogLine);
}

void ReleaseStringSuites(const SPBasicSuite* basic) {
  StringSuitesBoundForRun() = false;
  TheStringSuiteBinder().Release(basic, &gSPBlocksSuite, &gUnicodeStringSuite);
}

ASErr BindStringSuitesForRun(const SPBasicSuite* basic) {
  StringSuitesBoundForRun() = true;
  return EnsureStringSuites(basic);
}

MessageStringSuites::MessageStringSuites(const SPBasicSuite* basic) : basic_(basic) {
  const bool bound = gSPBlocksSuite != nullptr && gUnicodeStringSuite != nullptr;
  code_ = EnsureStringSuites(basic);
  boundHere_ = !bound && code_ == kNoErr;
}

MessageStringSuites::~MessageStringSuites() {
  if (boundHere_ && !StringSuitesBoundForRun())
    TheStringSuiteBinder().Release(basic_, &gSPBlocksSuite, &gUnicodeStringSuite);
}

}  // namespace pexa
