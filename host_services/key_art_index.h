// "Get Key Art Index" (and its alias "Draw Rectangle"): the key object's place in the selection.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

ASErr GetKeyArtIndex(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
