#include "artwork/art/documents.h"

#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"

namespace pexa {

AIDocumentHandle GetCurrentDocument(const SPBasicSuite* basic) {
  DocumentSuiteRef documents(basic);
  AIDocumentHandle document = nullptr;
  ThrowIfSdkError(QueryCurrentDocument(documents, &document), "Get document");
  return document;
}

AIDocumentHandle GetSelectionDocument(const SPBasicSuite* basic) {
  int32_t windows = 0;
  {
    DocumentListSuiteRef list(basic);
    ThrowIfSdkError(CountDocuments(list, &windows), "Count selection document windows");
  }
  if (windows == 0) return nullptr;
  DocumentSuiteRef documents(basic);
  AIDocumentHandle document = nullptr;
  ThrowIfSdkError(QueryCurrentDocument(documents, &document), "Read selection document");
  return document;
}

AIDocumentHandle RequireCurrentDocument(const AIDocumentSuite* documentSuite) {
  AIDocumentHandle document = nullptr;
  ThrowIfSdkError(HostCall(documentSuite, &AIDocumentSuite::GetDocument, &document), "读取当前文档");
  RequireOrThrow(document != nullptr, "请先打开 Illustrator 文档");
  return document;
}

AIDocumentHandle CurrentSelectionDocument() { return GetSelectionDocument(StoredSelectionBasicSuite()); }

}  // namespace pexa
