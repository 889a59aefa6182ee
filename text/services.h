// What the text folder offers plugin/: the entry points of the text selectors. Text Operations
// is built; OCR placement, find, search and replace are not yet, so their rows carry no handler.
#pragma once
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

namespace pexa {

// "Text Operations": reads, measures, formats and edits characters of the selected text frames.
ASErr HandleTextOperations(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
