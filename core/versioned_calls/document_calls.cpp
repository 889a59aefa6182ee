/*
 * Hides from callers which version of the document suites the host supplied. A function whose
 * place differs between versions checks the version on each call: the old layout goes through the
 * header's struct by member, everything else through a fixed position with the matching function
 * type. Functions without such a split use the struct alone. Each returns the call's code and
 * writes its result, if there is one, through the last pointer.
 */
#include "core/versioned_calls/document_calls.h"

#include "core/suites/host_call.h"
#include "sdk/suites/ai_document_list.h"

namespace pexa {
namespace {

// Version 16 of the Document suite and 13 of the Document View suite have the layout their
// header's struct gives; the newer versions insert functions (the headers say where), so a
// function past an inserted one is called by its moved position.
bool OldDocumentLayout(const SuiteRef& documents) { return documents.Version() == 16; }
// View suites are numbered apart from document suites, so 13 here and 16 above are unrelated
// tests.
bool OldViewLayout(const SuiteRef& views) { return views.Version() == 13; }

}  // namespace

ASErr QueryCurrentDocument(const DocumentSuiteRef& documents, AIDocumentHandle* document) {
  if (OldDocumentLayout(documents))
    return HostCall(documents.As<AIDocumentSuite>(), &AIDocumentSuite::GetDocument, document);
  // Reached for any version but 16. A bare position carries no signature, so the template argument
  // has to match the function there.
  return HostCallAt<AIDocumentGetDocumentFn>(documents.Table(), kAIDocumentGetDocumentPosition19, document);
}

ASErr SyncDocument(const DocumentSuiteRef& documents) {
  if (OldDocumentLayout(documents)) return HostCall(documents.As<AIDocumentSuite>(), &AIDocumentSuite::SyncDocument);
  return HostCallAt<AIDocumentSyncDocumentFn>(documents.Table(), kAIDocumentSyncDocumentPosition19);
}

// Has no version test: the list suite is called through one layout whatever version is held.
ASErr CountDocuments(const DocumentListSuiteRef& list, int32_t* count) {
  return HostCall(list.As<AIDocumentListSuite>(), &AIDocumentListSuite::Count, count);
}

// Position 0 in every version.
ASErr GetViewBounds(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, AIRealRect* bounds) {
  return HostCall(views.As<AIDocumentViewSuite>(), &AIDocumentViewSuite::GetDocumentViewBounds, view, bounds);
}

ASErr GetViewZoom(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, double* zoom) {
  if (OldViewLayout(views))
    return HostCall(views.As<AIDocumentViewSuite>(), &AIDocumentViewSuite::GetDocumentViewZoom, view, zoom);
  return HostCallAt<AIDocumentViewGetZoomFn>(views.Table(), kAIDocumentViewGetZoomPosition14, view, zoom);
}

ASErr ArtworkPointToViewPoint(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, const AIRealPoint* artwork,
                              AIPoint* viewPoint) {
  if (OldViewLayout(views))
    return HostCall(views.As<AIDocumentViewSuite>(), &AIDocumentViewSuite::ArtworkPointToViewPoint, view, artwork,
                    viewPoint);
  // Same arguments in both branches; only the way the function is found differs.
  return HostCallAt<AIDocumentViewArtworkToViewFn>(views.Table(), kAIDocumentViewArtworkToViewPosition14, view, artwork,
                                                   viewPoint);
}

ASErr GetNthView(const DocumentViewSuiteRef& views, int32_t index, AIDocumentViewHandle* view) {
  if (OldViewLayout(views))
    return HostCall(views.As<AIDocumentViewSuite>(), &AIDocumentViewSuite::GetNthDocumentView, index, view);
  return HostCallAt<AIDocumentViewGetNthFn>(views.Table(), kAIDocumentViewGetNthPosition14, index, view);
}

}  // namespace pexa
