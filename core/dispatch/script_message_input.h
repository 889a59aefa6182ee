// The request text of a script message.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/ai_messages.h"

namespace pexa {

// The message's input string as UTF-8; an empty input stays empty (callers that want "{}" say so).
// An input longer than `maxBytes` is refused with the JSON reader's size refusal before it is
// copied. Throws "Host string (SDK <code>)" when the host refuses to hand the text out or the
// string suites are unbound.
std::string ReadScriptMessageInput(const AIScriptMessage& message, uint64_t maxBytes);

}  // namespace pexa
