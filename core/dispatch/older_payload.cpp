#include "core/dispatch/older_payload.h"

#include <exception>

#include "core/dispatch/script_message_input.h"

namespace pexa {

bool ReadOlderPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success,
                      uint64_t maxBytes) {
  try {
    *payload = ReadScriptMessageInput(message, maxBytes);
  } catch (const std::exception& e) {
    success = false;
    text = e.what();
    return false;
  }
  if (payload->empty()) *payload = "{}";
  return true;
}

}  // namespace pexa
