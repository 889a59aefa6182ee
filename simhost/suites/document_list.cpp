// "AI Document List Suite" 10 to 12 (sdk/suites/ai_document_list.h) over the host's open documents.
#include "sdk/suites/ai_document_list.h"

#include "simhost/suites/served.h"

namespace simhost {
namespace {

constexpr char kName[] = kAIDocumentListSuite;

AIDocumentHandleValue ValueOf(AIDocumentHandle h) { return reinterpret_cast<AIDocumentHandleValue>(h); }

ASErr Count(int32_t* count) {
  if (count == nullptr) return kBadParameterCode;
  *count = static_cast<int32_t>(Host::Current().DocumentCount());
  return kNoErr;
}

ASErr GetNthDocument(int32_t n, AIDocumentHandle* document) {
  Host& host = Host::Current();
  if (document == nullptr || n < 0 || static_cast<size_t>(n) >= host.DocumentCount()) return kBadParameterCode;
  *document = reinterpret_cast<AIDocumentHandle>(host.DocumentHandle(static_cast<size_t>(n)));
  return kNoErr;
}

ASErr Activate(AIDocumentHandle document, ASBoolean) {
  long index = Host::Current().IndexOfDocument(ValueOf(document));
  return index >= 0 && Host::Current().ActivateDocument(static_cast<size_t>(index)) ? kNoErr : kBadParameterCode;
}

ASErr Close(AIDocumentHandle document) {
  long index = Host::Current().IndexOfDocument(ValueOf(document));
  return index >= 0 && Host::Current().CloseDocument(static_cast<size_t>(index)) ? kNoErr : kBadParameterCode;
}

template <int32_t V>
std::vector<SPSuiteFn> DocumentListTable() {
  return ServedTable<kName, V, AIDocumentListSuite>()
      .template Put<&AIDocumentListSuite::Count, Count>()
      .template Put<&AIDocumentListSuite::GetNthDocument, GetNthDocument>()
      .template Put<&AIDocumentListSuite::Activate, Activate>()
      .template Put<&AIDocumentListSuite::Close, Close>()
      .Take();
}

}  // namespace

void InstallDocumentListSuite(Host& host) {
  host.Suites().Offer(kAIDocumentListSuite, 10, DocumentListTable<10>());
  host.Suites().Offer(kAIDocumentListSuite, 11, DocumentListTable<11>());
  host.Suites().Offer(kAIDocumentListSuite, 12, DocumentListTable<12>());
}

}  // namespace simhost
