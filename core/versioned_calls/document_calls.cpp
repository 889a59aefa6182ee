#include "core/versioned_calls/document_calls.h"

#include "core/versioned_calls/suite_function.h"
#include "sdk/suites/ai_document_list.h"

namespace pexa {
namespace {

// Version 16 of the Document suite and 13 of the Document View suite keep the older layout.
bool OldDocumentLayout(const SuiteRef& documents) { return documents.Version() == 16; }
bool OldViewLayout(const SuiteRef& views) { return views.Version() == 13; }

}  // namespace

ASErr QueryCurrentDocument(const DocumentSuiteRef& documents, AIDocumentHandle* document) {
  const size_t position =
      OldDocumentLayout(documents) ? kAIDocumentGetDocumentPosition16 : kAIDocumentGetDocumentPosition19;
  return SuiteFunction<AIDocumentGetDocumentFn>(documents.Table(), position)(document);
}

ASErr SyncDocument(const DocumentSuiteRef& documents) {
  const size_t position =
      OldDocumentLayout(documents) ? kAIDocumentSyncDocumentPosition16 : kAIDocumentSyncDocumentPosition19;
  return SuiteFunction<AIDocumentSyncDocumentFn>(documents.Table(), position)();
}

ASErr CountDocuments(const DocumentListSuiteRef& list, int32_t* count) {
  return SuiteFunction<AIDocumentListCountFn>(list.Table(), kAIDocumentListCountPosition)(count);
}

ASErr GetViewBounds(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, AIRealRect* bounds) {
  return SuiteFunction<AIDocumentViewGetBoundsFn>(views.Table(), kAIDocumentViewGetBoundsPosition)(view, bounds);
}

ASErr GetViewZoom(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, double* zoom) {
  const size_t position = OldViewLayout(views) ? kAIDocumentViewGetZoomPosition13 : kAIDocumentViewGetZoomPosition14;
  return SuiteFunction<AIDocumentViewGetZoomFn>(views.Table(), position)(view, zoom);
}

ASErr ArtworkPointToViewPoint(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, const AIRealPoint* artwork,
                              AIPoint* viewPoint) {
  const size_t position =
      OldViewLayout(views) ? kAIDocumentViewArtworkToViewPosition13 : kAIDocumentViewArtworkToViewPosition14;
  return SuiteFunction<AIDocumentViewArtworkToViewFn>(views.Table(), position)(view, artwork, viewPoint);
}

ASErr GetNthView(const DocumentViewSuiteRef& views, int32_t index, AIDocumentViewHandle* view) {
  const size_t position = OldViewLayout(views) ? kAIDocumentViewGetNthPosition13 : kAIDocumentViewGetNthPosition14;
  return SuiteFunction<AIDocumentViewGetNthFn>(views.Table(), position)(index, view);
}

}  // namespace pexa
