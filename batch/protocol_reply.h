// The reply of a protocol-1 native batch request: "type" success or error, the error's "msg", and
// the data object the answer fills (its caller adds the members every reply carries).
#pragma once
#include <functional>

#include "core/json/json_value.h"

namespace pexa {

// Runs `answer`; a standard exception's text becomes the message and a log line, anything else
// answers `fallbackText`. True when the answer returned.
bool AnswerProtocolRequest(JsonValue& reply, const char* fallbackText, const std::function<void()>& answer);

}  // namespace pexa
