// "AI Path Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with path geometry; until then every position answers '!IMP'.
#include "sdk/suites/ai_path.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallPathSuite(Host& host) {
  host.suites().Offer(kAIPathSuite, 12, std::vector<SPSuiteFn>(kAIPathSuiteCount12, Unimplemented()));
  host.suites().Offer(kAIPathSuite, 13, std::vector<SPSuiteFn>(kAIPathSuiteCount13, Unimplemented()));
}

}  // namespace simhost
