// "AI Dictionary Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with art dictionaries; until then every position answers '!IMP'.
#include "sdk/suites/ai_dictionary.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallDictionarySuite(Host& host) {
  host.suites().Offer(kAIDictionarySuite, 8, std::vector<SPSuiteFn>(kAIDictionarySuiteCount8, Unimplemented()));
  host.suites().Offer(kAIDictionarySuite, 9, std::vector<SPSuiteFn>(kAIDictionarySuiteCount8, Unimplemented()));
  host.suites().Offer(kAIDictionarySuite, 10, std::vector<SPSuiteFn>(kAIDictionarySuiteCount10, Unimplemented()));
}

}  // namespace simhost
