// The payload of the older selectors (Query Art, Get Bounds, the clone and VD batches, the older
// Bleed and Trap): the message's input as UTF-8, "{}" when it is empty.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// False, with the failure's text and success false, when the input cannot be read or is longer
// than `maxBytes`.
bool ReadOlderPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success,
                      uint64_t maxBytes = std::numeric_limits<uint64_t>::max());

}  // namespace pexa
