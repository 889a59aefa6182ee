// "AI Artboard Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with the document's art boards; until then every position answers '!IMP'.
#include "sdk/suites/ai_artboard.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallArtboardSuite(Host& host) {
  host.Suites().Offer(kAIArtboardSuite, 3, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
  host.Suites().Offer(kAIArtboardSuite, 4, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
  host.Suites().Offer(kAIArtboardSuite, 5, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
  host.Suites().Offer(kAIArtboardSuite, 6, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
  host.Suites().Offer(kAIArtboardSuite, 8, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
  host.Suites().Offer(kAIArtboardSuite, 9, std::vector<SPSuiteFn>(kAIArtboardSuiteCount3, Unimplemented()));
}

}  // namespace simhost
