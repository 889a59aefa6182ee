// "AI Notifier Suite" 4 over the host's notifiers (simhost/ui/notifiers.h).
#include "sdk/suites/ai_notifier.h"

#include "simhost/host.h"
#include "simhost/ui/notifiers.h"

namespace simhost {
namespace {
Notifiers& All() { return Host::Current().Service<Notifiers>(); }

ASErr AddNotifier(SPPluginRef self, const char* name, const char* type, AINotifierHandle* notifier) {
  if (notifier == nullptr || name == nullptr || type == nullptr) return kBadParameterCode;
  *notifier = nullptr;
  Notifiers& n = All();
  if (++n.adds == n.failAt) return n.failCode;
  auto entry = std::make_unique<HostNotifier>();
  entry->name = name;
  entry->type = type;
  entry->owner = self;
  *notifier = entry->handle();
  n.all.push_back(std::move(entry));
  return kNoErr;
}

ASErr GetNotifierName(AINotifierHandle notifier, const char** name) {
  HostNotifier* n = All().Find(notifier);
  if (n == nullptr || name == nullptr) return kBadParameterCode;
  *name = n->name.c_str();
  return kNoErr;
}

ASErr GetNotifierType(AINotifierHandle notifier, const char** type) {
  HostNotifier* n = All().Find(notifier);
  if (n == nullptr || type == nullptr) return kBadParameterCode;
  *type = n->type.c_str();
  return kNoErr;
}

ASErr GetNotifierActive(AINotifierHandle notifier, ASBoolean* active) {
  HostNotifier* n = All().Find(notifier);
  if (n == nullptr || active == nullptr) return kBadParameterCode;
  *active = n->active;
  return kNoErr;
}

ASErr SetNotifierActive(AINotifierHandle notifier, ASBoolean active) {
  HostNotifier* n = All().Find(notifier);
  if (n == nullptr) return kBadParameterCode;
  n->active = active != 0;
  return kNoErr;
}

ASErr CountNotifiers(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(All().all.size());
  return kNoErr;
}

ASErr GetNthNotifier(int32_t index, AINotifierHandle* notifier) {
  if (notifier == nullptr || index < 0 || static_cast<size_t>(index) >= All().all.size()) return kBadParameterCode;
  *notifier = All().all[static_cast<size_t>(index)]->handle();
  return kNoErr;
}
}  // namespace

void InstallNotifierSuite(Host& host) {
  const AINotifierSuite suite{AddNotifier,       GetNotifierName, GetNotifierType, GetNotifierActive,
                              SetNotifierActive, CountNotifiers,  GetNthNotifier};
  host.Suites().OfferStruct(kAINotifierSuite, kAINotifierSuiteVersion, suite);
}

}  // namespace simhost
