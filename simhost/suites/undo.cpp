// "AI Undo Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with undo history; until then every position answers '!IMP'.
#include "sdk/suites/ai_undo.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallUndoSuite(Host& host) {
  host.suites().Offer(kAIUndoSuite, 8, std::vector<SPSuiteFn>(kAIUndoSuiteCount8, Unimplemented()));
  host.suites().Offer(kAIUndoSuite, 9, std::vector<SPSuiteFn>(kAIUndoSuiteCount8, Unimplemented()));
  host.suites().Offer(kAIUndoSuite, 10, std::vector<SPSuiteFn>(kAIUndoSuiteCount10, Unimplemented()));
  host.suites().Offer(kAIUndoSuite, 12, std::vector<SPSuiteFn>(kAIUndoSuiteCount12, Unimplemented()));
}

}  // namespace simhost
