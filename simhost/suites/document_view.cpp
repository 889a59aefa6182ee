// "AI Document View Suite": offered at every version the plug-in asks for, each with its own table size. Its
// functions come with document views; until then every position answers '!IMP'.
#include "sdk/suites/ai_document_view.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {

void InstallDocumentViewSuite(Host& host) {
  host.suites().Offer(kAIDocumentViewSuite, 13, std::vector<SPSuiteFn>(kAIDocumentViewSuiteCount13, Unimplemented()));
  host.suites().Offer(kAIDocumentViewSuite, 14, std::vector<SPSuiteFn>(kAIDocumentViewSuiteCount14, Unimplemented()));
  host.suites().Offer(kAIDocumentViewSuite, 15, std::vector<SPSuiteFn>(kAIDocumentViewSuiteCount14, Unimplemented()));
  host.suites().Offer(kAIDocumentViewSuite, 16, std::vector<SPSuiteFn>(kAIDocumentViewSuiteCount14, Unimplemented()));
}

}  // namespace simhost
