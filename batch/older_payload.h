// The payload of the older batch selectors (Query Art, Get Bounds): the message's input as
// UTF-8, "{}" when it is empty.
#pragma once
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// False, with the failure's text and success false, when the host will not hand the input out.
bool ReadOlderPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success);

}  // namespace pexa
