#include "artwork/craft/craft_host_context.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "sdk/suites/ai_isolation_mode.h"

namespace pexa {

void RequireNotIsolated(const CraftSuites& suites) {
  const SPBasicSuite* basic = suites.Basic();
  if (!BasicSuiteComplete(basic)) ThrowIfSdkError(kBadParameterCode, "获取隔离状态接口");
  int32_t version = kAIIsolationModeSuiteVersion6;
  const void* table = nullptr;
  ASErr code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIIsolationModeSuite, version, &table);
  if (code == kSuiteNotFoundCode) {
    version = kAIIsolationModeSuiteVersion5;
    table = nullptr;
    code = HostCall(basic, &SPBasicSuite::AcquireSuite, kAIIsolationModeSuite, version, &table);
  }
  ThrowIfSdkError(code, "获取隔离状态接口");
  // A host that answers success hands over the suite, even as a null table: it is given back. A
  // table without the query is refused with its own text, not as a missing function.
  const auto* isolation = static_cast<const AIIsolationModeSuite*>(table);
  const bool complete = isolation != nullptr && isolation->IsInIsolationMode != nullptr;
  const bool isolated = complete && HostCall(isolation, &AIIsolationModeSuite::IsInIsolationMode) != 0;
  // The state is read: a suite the host will not take back changes nothing here.
  (void)HostCall(basic, &SPBasicSuite::ReleaseSuite, kAIIsolationModeSuite, version);
  RequireOrThrow(complete, "隔离状态接口不完整");
  RequireOrThrow(!isolated, "请先退出隔离模式后再生成");
}

}  // namespace pexa
