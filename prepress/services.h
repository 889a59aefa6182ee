// What the prepress folder offers the other folders and plugin/: dropping the craft workflows'
// session maps, and the entry points of the prepress selectors. Nothing here throws.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// The prepress part of a run of the plug-in, held by the run object of plugin/ (see
// core/run_slot.h): while it lives, the craft workflows' session maps are this run's own. It
// begins them empty and, when it ends, leaves empty ones for messages that arrive with no run.
class PrepressRunPart {
 public:
  PrepressRunPart();
  ~PrepressRunPart();
  PrepressRunPart(const PrepressRunPart&) = delete;
  PrepressRunPart& operator=(const PrepressRunPart&) = delete;
};

// Forgets every session id of UV Workflow, the outline workflows and Trap Workflow; cannot fail.
void ClearPrepressSessions();

// True for the native Document About To Close and Document Closed notifiers (entries 1 and 9 of
// the native notifier list); false for a null message or a list of fewer than 10 entries.
bool IsDocumentClosingNotifier(AINotifierMessage* message);

// Selector entry points. "Prepress Capabilities" and the five craft workflows, which answer
// every request in their own JSON envelope:
ASErr HandlePrepressCapabilities(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleUnderbaseWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleBleedOutline(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleTrapWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleUVWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleBarcodeText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// The older "Trap" and "Bleed", which answer plain English texts and host codes: 'PARM' for a
// null message; an empty input is read as "{}".
ASErr HandleTrapSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleBleedSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
