// Document, document list and document view calls through the version-walking references.
#pragma once
#include <cstdint>

#include "core/suites/suite_ref.h"
#include "sdk/ai_geometry.h"
#include "sdk/ai_view_geometry.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_document_view.h"

namespace pexa {

// The implementation picks the call form from the suite's version, so callers need no version test
// of their own.
ASErr QueryCurrentDocument(const DocumentSuiteRef& documents, AIDocumentHandle* document);
ASErr SyncDocument(const DocumentSuiteRef& documents);
ASErr CountDocuments(const DocumentListSuiteRef& list, int32_t* count);

ASErr GetViewBounds(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, AIRealRect* bounds);
ASErr GetViewZoom(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, double* zoom);
// Takes a real-valued artwork point and fills an AIPoint; the input point is left unchanged.
ASErr ArtworkPointToViewPoint(const DocumentViewSuiteRef& views, AIDocumentViewHandle view, const AIRealPoint* artwork,
                              AIPoint* viewPoint);
// `index` reaches the host as given; no range check is made first.
ASErr GetNthView(const DocumentViewSuiteRef& views, int32_t index, AIDocumentViewHandle* view);

}  // namespace pexa
