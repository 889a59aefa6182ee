/*
 * Serves one set of four functions under three versions of the context suite, working on a single
 * AppContextStack that the host keeps as a service. A push takes the next id and hands it out as a
 * handle, and a pop must bring back the id on top, so contexts close in the reverse order of their
 * opening.
 */
#include "simhost/suites/app_context.h"

#include <cstdint>

#include "sdk/suites/ai_context.h"
#include "simhost/host.h"

namespace simhost {
namespace {
AppContextStack& Stack() { return Host::Current().Service<AppContextStack>(); }

ASErr GetPlatformAppWindow(void** window) {
  if (!window) return kBadParameterCode;
  *window = nullptr;
  return kNoErr;
}

ASErr PushAppContext(SPPluginRef plugin, AIAppContextHandle* context) {
  if (!context || plugin != Host::Current().PluginRef()) return kBadParameterCode;
  AppContextStack& s = Stack();
  // Tested before an id is taken, so a switched-on failure changes neither the stack nor the
  // counters.
  if (s.pushFailure != 0) return s.pushFailure;
  int id = s.nextId++;
  s.stack.push_back(id);
  ++s.pushes;
  *context = reinterpret_cast<AIAppContextHandle>(static_cast<intptr_t>(id));
  return kNoErr;
}

// Only the innermost context can be popped.
ASErr PopAppContext(AIAppContextHandle context) {
  AppContextStack& s = Stack();
  if (s.popFailure != 0) return s.popFailure;
  int id = static_cast<int>(reinterpret_cast<intptr_t>(context));
  // After pushes 1 and 2, popping 1 is refused until 2 has gone.
  if (s.stack.empty() || s.stack.back() != id) return kBadParameterCode;
  s.stack.pop_back();
  ++s.pops;
  return kNoErr;
}

ASErr MacGetAppQDGlobal(void** globals) {
  if (!globals) return kBadParameterCode;
  *globals = nullptr;
  return kNoErr;
}
}  // namespace

void InstallAppContextSuite(Host& host) {
  const AIContextSuite suite{GetPlatformAppWindow, PushAppContext, PopAppContext, MacGetAppQDGlobal};
  for (int version : {kAIContextSuiteVersion8, kAIContextSuiteVersion9, kAIContextSuiteVersion10})
    host.Suites().OfferStruct(kAIContextSuite, version, suite);
}

}  // namespace simhost
