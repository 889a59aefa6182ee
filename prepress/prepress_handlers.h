// The prepress selectors: capabilities, the five craft workflows and the older Trap and Bleed.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// The handlers share one signature, so a caller can treat them alike: the ASErr is the return
// value, while text and success are references to the caller's own variables.
ASErr HandlePrepressCapabilities(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleUnderbaseWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleBleedOutline(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleTrapWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleUVWorkflow(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleBarcodeText(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleTrap(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
// As defined, none of these handlers assigns success, so the flag keeps the value it had before
// the call.
ASErr HandleBleed(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
