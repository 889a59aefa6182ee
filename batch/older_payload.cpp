/*
 * Turns an exception from reading the input into a failed reply, so that callers need not catch it
 * themselves.
 */
#include "batch/older_payload.h"

#include <exception>

#include "core/strings/host_string.h"

namespace pexa {

bool ReadOlderPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success) {
  try {
    *payload = HostString::ReadUtf8(message.input);
  } catch (const std::exception& e) {
    success = false;
    text = e.what();
    return false;
  }
  if (payload->empty()) *payload = "{}";
  return true;
}

}  // namespace pexa
