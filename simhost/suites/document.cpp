// "AI Document Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with the document model; until then every position answers '!IMP'.
#include "sdk/suites/ai_document.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallDocumentSuite(Host& host) {
  host.suites().Offer(kAIDocumentSuite, 16, std::vector<SPSuiteFn>(kAIDocumentSuiteCount16, Unimplemented()));
  host.suites().Offer(kAIDocumentSuite, 19, std::vector<SPSuiteFn>(kAIDocumentSuiteCount19, Unimplemented()));
  host.suites().Offer(kAIDocumentSuite, 20, std::vector<SPSuiteFn>(kAIDocumentSuiteCount19, Unimplemented()));
  host.suites().Offer(kAIDocumentSuite, 21, std::vector<SPSuiteFn>(kAIDocumentSuiteCount19, Unimplemented()));
}

}  // namespace simhost
