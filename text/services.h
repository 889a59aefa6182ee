// What the text folder offers plugin/: the entry points of the text selectors and the text
// part of a run.
#pragma once
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

namespace pexa {

// "Text Operations": reads, measures, formats and edits characters of the selected text frames.
ASErr HandleTextOperations(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// "Find Text": counts and selects the matches of a text or a regular expression in the selected
// frames and records the search for a later replacement.
ASErr HandleFindText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// "Replace Text": replaces the matches of the last Find Text in the frames it recorded.
ASErr HandleReplaceText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// "OCR Text": styles the panel's OCR placeholders in exact fonts, writes the recognised text
// into them and answers their ink bounds.
ASErr HandleOcrText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// "Text Search": find with the selection saved, then prepareRestore and restore to put it back.
ASErr HandleTextSearch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// The text part of one run of the plug-in (plugin/plugin_run.h, core/run_slot.h): while it
// lives, the record of the last search is this run's own, and it begins invalid.
class TextRunPart {
 public:
  TextRunPart();
  ~TextRunPart();
  TextRunPart(const TextRunPart&) = delete;
  TextRunPart& operator=(const TextRunPart&) = delete;
};

}  // namespace pexa
