// "AI Timer Suite" 5 over the host's timers (simhost/ui/timers.h).
#include "sdk/suites/ai_timer.h"

#include "simhost/host.h"
#include "simhost/ui/timers.h"

namespace simhost {
namespace {
Timers& All() { return Host::Current().Service<Timers>(); }

ASErr AddTimer(SPPluginRef self, const char* name, int32_t period, AITimerHandle* timer) {
  if (timer == nullptr || name == nullptr || period <= 0) return kBadParameterCode;
  *timer = nullptr;
  if (All().addFailure != 0) return All().addFailure;
  auto t = std::make_unique<HostTimer>();
  t->name = name;
  t->period = period;
  t->owner = self;
  *timer = t->handle();
  All().all.push_back(std::move(t));
  return kNoErr;
}

ASErr GetTimerName(AITimerHandle timer, const char** name) {
  HostTimer* t = All().Find(timer);
  if (t == nullptr || name == nullptr) return kBadParameterCode;
  *name = t->name.c_str();
  return kNoErr;
}

ASErr GetTimerActive(AITimerHandle timer, ASBoolean* active) {
  HostTimer* t = All().Find(timer);
  if (t == nullptr || active == nullptr) return kBadParameterCode;
  *active = t->active;
  return kNoErr;
}

ASErr SetTimerActive(AITimerHandle timer, ASBoolean active) {
  ++All().setActiveCalls;
  HostTimer* t = All().Find(timer);
  if (t == nullptr) return kBadParameterCode;
  if (All().setActiveFailure != 0) return All().setActiveFailure;
  if (active && !t->active) t->elapsed = 0;
  t->active = active != 0;
  return kNoErr;
}

ASErr GetTimerPeriod(AITimerHandle timer, int32_t* period) {
  HostTimer* t = All().Find(timer);
  if (t == nullptr || period == nullptr) return kBadParameterCode;
  *period = t->period;
  return kNoErr;
}

ASErr SetTimerPeriod(AITimerHandle timer, int32_t period) {
  HostTimer* t = All().Find(timer);
  if (t == nullptr || period <= 0) return kBadParameterCode;
  t->period = period;
  return kNoErr;
}

ASErr CountTimers(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(All().all.size());
  return kNoErr;
}

ASErr GetNthTimer(int32_t index, AITimerHandle* timer) {
  if (timer == nullptr || index < 0 || static_cast<size_t>(index) >= All().all.size()) return kBadParameterCode;
  *timer = All().all[static_cast<size_t>(index)]->handle();
  return kNoErr;
}
}  // namespace

void InstallTimerSuite(Host& host) {
  const AITimerSuite suite{AddTimer,       GetTimerName,   GetTimerActive, SetTimerActive,
                           GetTimerPeriod, SetTimerPeriod, CountTimers,    GetNthTimer};
  host.Suites().OfferStruct(kAITimerSuite, kAITimerSuiteVersion, suite);
}

}  // namespace simhost
