#include "text/text_handlers.h"

#include "core/dispatch/not_implemented.h"

namespace pexa {

ASErr HandleOCRText(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleTextOperations(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}
ASErr HandleFindText(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleTextSearch(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) { return AnswerNotImplemented(text); }
ASErr HandleReplaceText(SPBasicSuite*, AIScriptMessage*, std::string& text, bool&) {
  return AnswerNotImplemented(text);
}

}  // namespace pexa
