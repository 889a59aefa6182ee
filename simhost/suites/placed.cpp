// "AI Placed Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with placed images; until then every position answers '!IMP'.
#include "sdk/suites/ai_placed.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallPlacedSuite(Host& host) {
  host.suites().Offer(kAIPlacedSuite, 9, std::vector<SPSuiteFn>(kAIPlacedSuiteCount9, Unimplemented()));
  host.suites().Offer(kAIPlacedSuite, 10, std::vector<SPSuiteFn>(kAIPlacedSuiteCount9, Unimplemented()));
  host.suites().Offer(kAIPlacedSuite, 11, std::vector<SPSuiteFn>(kAIPlacedSuiteCount9, Unimplemented()));
}

}  // namespace simhost
