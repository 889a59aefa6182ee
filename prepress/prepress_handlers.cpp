/*
 * Answers every prepress selector the same way: each handler passes its text to
 * AnswerNotImplemented and returns the code that gives back.
 */
#include "prepress/prepress_handlers.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

// The suite, message and success parameters are unnamed because no handler here reads or sets
// them, so the document is not touched through them and the handlers keep no state between calls.
ASErr HandlePrepressCapabilities(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleUnderbaseWorkflow(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleBleedOutline(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleTrapWorkflow(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleUVWorkflow(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleBarcodeText(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleTrap(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleBleed(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }

}  // namespace pexa
