// "AI Art Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with the art model; until then every position answers '!IMP'.
#include "sdk/suites/ai_art.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallArtSuite(Host& host) {
  host.suites().Offer(kAIArtSuite, 19, std::vector<SPSuiteFn>(kAIArtSuiteCount19, Unimplemented()));
  host.suites().Offer(kAIArtSuite, 20, std::vector<SPSuiteFn>(kAIArtSuiteCount19, Unimplemented()));
  host.suites().Offer(kAIArtSuite, 21, std::vector<SPSuiteFn>(kAIArtSuiteCount19, Unimplemented()));
}

}  // namespace simhost
