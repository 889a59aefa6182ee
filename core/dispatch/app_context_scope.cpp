#include "core/dispatch/app_context_scope.h"

#include <cstdio>
#include <initializer_list>

#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"

namespace pexa {

ASErr AppContextScope::Enter(SPBasicSuite* basic, SPPluginRef plugin, LogCallback log) {
  if (suite_ != nullptr || !BasicSuiteComplete(basic)) return kBadParameterCode;
  basic_ = basic;
  log_ = log;
  for (int32_t version : {kAIContextSuiteVersion10, kAIContextSuiteVersion9, kAIContextSuiteVersion8}) {
    version_ = version;
    const void* table = nullptr;
    ASErr code = HostCall(basic_, &SPBasicSuite::AcquireSuite, kAIContextSuite, version, &table);
    if (code != kNoErr) {
      LogFailure(code, "acquire failed");
      if (code == kSuiteNotFoundCode) continue;
      return code;
    }
    auto* suite = static_cast<const AIContextSuite*>(table);
    // A table without push or pop could enter a context it cannot leave: refused before either.
    if (suite == nullptr || suite->PushAppContext == nullptr || suite->PopAppContext == nullptr) {
      GiveBackSuite(basic_, kAIContextSuite, version);
      LogFailure(kBadParameterCode, "null/incomplete table");
      return kBadParameterCode;
    }
    suite_ = suite;
    code = HostCall(suite_, &AIContextSuite::PushAppContext, plugin, &context_);
    if (code == kNoErr) return kNoErr;
    LogFailure(code, "push failed");
    context_ = nullptr;
    Leave();
    return code;
  }
  return kSuiteNotFoundCode;
}

ASErr AppContextScope::Leave() {
  ASErr popCode = kNoErr;
  if (suite_ != nullptr) {
    if (context_ != nullptr) {
      popCode = HostCall(suite_, &AIContextSuite::PopAppContext, context_);
      if (popCode != kNoErr) LogFailure(popCode, "pop failed");
    }
    GiveBackSuite(basic_, kAIContextSuite, version_);
  }
  context_ = nullptr;
  suite_ = nullptr;
  basic_ = nullptr;
  return popCode;
}

void AppContextScope::LogFailure(ASErr code, const char* stage) const {
  if (log_ == nullptr) return;
  char line[192] = {};
  std::snprintf(line, sizeof line, "app context: %s v%d error=%ld %s", kAIContextSuite, static_cast<int>(version_),
                static_cast<long>(code), stage ? stage : "");
  log_(line);
}

}  // namespace pexa
