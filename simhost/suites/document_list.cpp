// "AI Document List Suite" 10 to 12. Its functions come with the issues that use them; until then
// every position answers '!IMP', and the document count is recorded in the suite-call journal.
#include "sdk/suites/ai_document_list.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIDocumentListSuite;
constexpr size_t kTableSize = 16;  // beyond every position the plug-in names

template <int32_t V>
std::vector<SPSuiteFn> DocumentListTable() {
  std::vector<SPSuiteFn> table(kTableSize, Unimplemented());
  table[kAIDocumentListCountPosition] = Recorder<kName, V, kAIDocumentListCountPosition>(AIDocumentListCountFn{});
  return table;
}

}  // namespace

void InstallDocumentListSuite(Host& host) {
  host.suites().Offer(kAIDocumentListSuite, 10, DocumentListTable<10>());
  host.suites().Offer(kAIDocumentListSuite, 11, DocumentListTable<11>());
  host.suites().Offer(kAIDocumentListSuite, 12, DocumentListTable<12>());
}

}  // namespace simhost
