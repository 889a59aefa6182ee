// "AI Path Style Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with path styles; until then every position answers '!IMP', and the positions
// the plug-in calls through its suite reference are recorded in the suite-call journal.
#include "sdk/suites/ai_path_style.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIPathStyleSuite;

template <int32_t V>
std::vector<SPSuiteFn> PathStyleTable() {
  std::vector<SPSuiteFn> table(kAIPathStyleSuiteCount13, Unimplemented());
  table[23] = Recorder<kName, V, 23>(AIPathStyleGetPathStyleFn{});
  table[24] = Recorder<kName, V, 24>(AIPathStyleSetPathStyleFn{});
  table[25] = Recorder<kName, V, 25>(AIPathStyleGetCurrentFn{});
  return table;
}

}  // namespace

void InstallPathStyleSuite(Host& host) {
  host.suites().Offer(kAIPathStyleSuite, 13, PathStyleTable<13>());
  host.suites().Offer(kAIPathStyleSuite, 14, PathStyleTable<14>());
}

}  // namespace simhost
