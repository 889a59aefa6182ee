/*
 * Obtains host suites by trying version numbers in list order and keeps the basic suite, table and
 * version together, because all three are needed to give the suite back. The tool, isolation mode
 * and preference handles do this once, in the constructor, and throw when no version is obtained.
 * The gradient handle starts empty, is filled by Acquire and can be emptied and filled again;
 * LookUpGradient needs it filled first.
 */
#include "core/suites/suite_handles.h"

#include <stdexcept>
#include <string>

#include "core/suites/suite_acquire.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_preference.h"
#include "sdk/suites/ai_tool.h"

namespace pexa {

bool SuiteHandle::Walk(const SPBasicSuite* basic, const char* name, std::initializer_list<int32_t> versions,
                       std::string* diagnostic) {
  // The fields are overwritten without a release, so Walk belongs on an empty handle. Clearing
  // them first leaves a failed walk with nothing for ReleaseHeld to return.
  basic_ = basic;
  table_ = nullptr;
  version_ = 0;
  // Callers pass the basic suite of the running message; an incomplete one finds nothing.
  if (!BasicSuiteComplete(basic)) return false;
  for (int32_t version : versions) {
    const void* table = nullptr;
    ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, name, version, &table);
    if (code == kNoErr && table != nullptr) {
      table_ = table;
      version_ = version;
      return true;
    }
    // Code 0 with a null table still counts as an acquisition, so it is given back. It also ends
    // the walk below: if 19 is not found and 18 answers 0 with null, 17 is not tried.
    if (code == kNoErr) GiveBackSuite(basic, name, version);
    if (diagnostic) {
      *diagnostic += " v" + std::to_string(version) + "=" + std::to_string(code);
      if (table == nullptr) *diagnostic += "(null)";
    }
    if (code != kSuiteNotFoundCode) break;
  }
  return false;
}

void SuiteHandle::ReleaseHeld(const char* name) {
  // The version obtained is passed, not the first one listed.
  if (table_ != nullptr) GiveBackSuite(basic_, name, version_);
}

ToolSuiteHandle::ToolSuiteHandle(const SPBasicSuite* basic) {
  std::string diagnostic;
  if (!Walk(basic, kAIToolSuite, {19, 18, 17, 16}, &diagnostic))
    throw std::runtime_error("AI Tool Suite unavailable:" + diagnostic);
}
ToolSuiteHandle::~ToolSuiteHandle() { ReleaseHeld(kAIToolSuite); }

IsolationModeSuiteHandle::IsolationModeSuiteHandle(const SPBasicSuite* basic) {
  std::string diagnostic;
  if (!Walk(basic, kAIIsolationModeSuite, {6, 5}, &diagnostic))
    throw std::runtime_error("AI Isolation Mode unavailable:" + diagnostic);
}
IsolationModeSuiteHandle::~IsolationModeSuiteHandle() { ReleaseHeld(kAIIsolationModeSuite); }

PreferenceSuiteHandle::PreferenceSuiteHandle(const SPBasicSuite* basic) {
  if (!Walk(basic, kAIPreferenceSuite, {7, 6}, nullptr))
    throw std::runtime_error("AI Preference Suite v7/v6 unavailable");
}
PreferenceSuiteHandle::~PreferenceSuiteHandle() { ReleaseHeld(kAIPreferenceSuite); }

ASErr GradientSuiteHandle::Acquire(const SPBasicSuite* basic) {
  if (table_ != nullptr) return basic == basic_ ? kNoErr : kBadParameterCode;
  if (!BasicSuiteComplete(basic)) return kBadParameterCode;
  ASErr code = kSuiteNotFoundCode;
  for (int32_t version : {kAIGradientSuiteVersion11, kAIGradientSuiteVersion9}) {
    const void* table = nullptr;
    code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIGradientSuite, version, &table);
    if (code == kNoErr) {
      // A version without the look-up is refused ('PARM'), not held to answer '!IMP' later.
      if (table != nullptr && static_cast<const AIGradientSuite*>(table)->GetGradientByName != nullptr) {
        basic_ = basic;
        table_ = table;
        version_ = version;
        return kNoErr;
      }
      // Refusing version 11 here ends the search; 9 is tried only when 11 is not found.
      GiveBackSuite(basic, kAIGradientSuite, version);
      return kBadParameterCode;
    }
    if (code != kSuiteNotFoundCode) return code;
  }
  return code;
}

void GradientSuiteHandle::Release() {
  // Must come before the fields are cleared, since it reads all three.
  ReleaseHeld(kAIGradientSuite);
  basic_ = nullptr;
  table_ = nullptr;
  version_ = 0;
}

ASErr LookUpGradient(const GradientSuiteHandle& handle, AIUnicodeStringHandle name, AIGradientHandle* gradient) {
  if (handle.Table() == nullptr) return kBadParameterCode;
  return HostCall(handle.As<AIGradientSuite>(), &AIGradientSuite::GetGradientByName, name, gradient);
}

}  // namespace pexa
