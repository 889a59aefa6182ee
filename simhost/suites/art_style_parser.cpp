// "AI Art Style Parser Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with art styles; until then every position answers '!IMP'.
#include "sdk/suites/ai_art_style_parser.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallArtStyleParserSuite(Host& host) {
  host.Suites().Offer(kAIArtStyleParserSuite, 8, std::vector<SPSuiteFn>(kAIArtStyleParserSuiteCount8, Unimplemented()));
  host.Suites().Offer(kAIArtStyleParserSuite, 9, std::vector<SPSuiteFn>(kAIArtStyleParserSuiteCount8, Unimplemented()));
}

}  // namespace simhost
