// "AI Path Style Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with path styles; until then every position answers '!IMP'.
#include "sdk/suites/ai_path_style.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallPathStyleSuite(Host& host) {
  host.suites().Offer(kAIPathStyleSuite, 13, std::vector<SPSuiteFn>(kAIPathStyleSuiteCount13, Unimplemented()));
  host.suites().Offer(kAIPathStyleSuite, 14, std::vector<SPSuiteFn>(kAIPathStyleSuiteCount13, Unimplemented()));
}

}  // namespace simhost
