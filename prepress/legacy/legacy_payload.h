// The payload of the older selectors ("Bleed", "Trap"): the message's input within the JSON size
// limit, "{}" when it is empty.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// False, with the failure's text and success false, when the input cannot be read.
bool ReadLegacyPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success);

}  // namespace pexa
