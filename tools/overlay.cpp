#include "tools/overlay.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

// The overlay is not built yet: no annotator is added and nothing is drawn.
ASErr RegisterOverlayAnnotator(SPBasicSuite*, SPPluginRef) { return kNoErr; }

ASErr DrawOverlayAnnotation(SPBasicSuite*, AIAnnotatorMessage*) { return kNoErr; }
ASErr InvalidateOverlayAnnotation(SPBasicSuite*, AIAnnotatorMessage*) { return kNoErr; }

ASErr HandleShowOverlay(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleClearOverlay(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}

}  // namespace pexa
