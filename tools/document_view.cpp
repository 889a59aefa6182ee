// Asks the host to redraw the annotations of the whole current view (grown by 64 pixels).
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"
#include "core/versioned_calls/view_pixels.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_document_view.h"
#include "tools/services.h"

namespace pexa {

ASErr InvalidateDocumentView(SPBasicSuite* basic) {
  const AIAnnotatorSuite* annotators = nullptr;
  ASErr code = AcquireSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  if (code != kNoErr) return code;
  const void* views = nullptr;
  code = AcquireSuite(basic, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13, &views);
  if (code == kNoErr) {
    AIRect rect{};
    code = GetViewInvalidationRect(views, nullptr, &rect);
    if (code == kNoErr) code = HostCall(annotators, &AIAnnotatorSuite::InvalAnnotationRect, nullptr, &rect);
    ReleaseSuite(basic, kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13, &views);
  }
  ReleaseSuite(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, &annotators);
  return code;
}

}  // namespace pexa
