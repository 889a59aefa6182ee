// "AI Path Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with path geometry; until then every position answers '!IMP', and the positions
// the plug-in calls through its suite reference are recorded in the suite-call journal.
#include "sdk/suites/ai_path.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIPathSuite;

template <int32_t V>
std::vector<SPSuiteFn> PathTable(size_t count) {
  constexpr size_t kSetSelected = V == 12 ? kAIPathSetSegmentSelectedPosition12 : kAIPathSetSegmentSelectedPosition13;
  std::vector<SPSuiteFn> table(count, Unimplemented());
  table[0] = Recorder<kName, V, 0>(AIPathGetSegmentCountFn{});
  table[1] = Recorder<kName, V, 1>(AIPathSetSegmentCountFn{});
  table[2] = Recorder<kName, V, 2>(AIPathGetSegmentsFn{});
  table[3] = Recorder<kName, V, 3>(AIPathSetSegmentsFn{});
  table[6] = Recorder<kName, V, 6>(AIPathGetFlagFn{});
  table[7] = Recorder<kName, V, 7>(AIPathSetClosedFn{});
  table[8] = Recorder<kName, V, 8>(AIPathGetFlagFn{});
  table[10] = Recorder<kName, V, 10>(AIPathGetSegmentSelectedFn{});
  table[kSetSelected] = Recorder<kName, V, kSetSelected>(AIPathSetSegmentSelectedFn{});
  return table;
}

}  // namespace

void InstallPathSuite(Host& host) {
  host.suites().Offer(kAIPathSuite, 12, PathTable<12>(kAIPathSuiteCount12));
  host.suites().Offer(kAIPathSuite, 13, PathTable<13>(kAIPathSuiteCount13));
}

}  // namespace simhost
