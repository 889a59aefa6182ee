// "AI Gradient Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with gradients; until then every position answers '!IMP'.
#include "sdk/suites/ai_gradient.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallGradientSuite(Host& host) {
  host.suites().Offer(kAIGradientSuite, 9, std::vector<SPSuiteFn>(kAIGradientSuiteCount9, Unimplemented()));
  host.suites().Offer(kAIGradientSuite, 11, std::vector<SPSuiteFn>(kAIGradientSuiteCount9, Unimplemented()));
}

}  // namespace simhost
