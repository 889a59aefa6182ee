// The shared entry path of the nine native-service selectors.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// Answers one native-service request named by `selector` into `text`.
ASErr RunNativeService(const char* selector, SPBasicSuite* basic, AIScriptMessage* message, std::string& text,
                       bool& success);

// The selector rows; each calls RunNativeService with its own selector.
ASErr HandleHostCapabilitiesSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleHostContextSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleSelectionStateSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleScriptShortcutsSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleHostEventsSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleHostUiSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleObjectReferenceSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleObjectDataSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleLiveObjectSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
