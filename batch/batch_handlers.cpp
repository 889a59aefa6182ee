#include "batch/batch_handlers.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

ASErr HandleQueryArt(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleSmartGroup(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleGetBounds(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleRasterLevels(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandlePathSnapshot(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleDrawBatch(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandlePaletteColor(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleCropMaskedImages(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleReleaseMasks(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleVDFillBatch(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleCloneBatch(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleTransformArt(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}

}  // namespace pexa
