// "AI Rasterize Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with the renderer; until then every position answers '!IMP'.
#include "sdk/suites/ai_rasterize.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallRasterizeSuite(Host& host) {
  host.suites().Offer(kAIRasterizeSuite, 11, std::vector<SPSuiteFn>(kAIRasterizeSuiteCount11, Unimplemented()));
  host.suites().Offer(kAIRasterizeSuite, 12, std::vector<SPSuiteFn>(kAIRasterizeSuiteCount11, Unimplemented()));
}

}  // namespace simhost
