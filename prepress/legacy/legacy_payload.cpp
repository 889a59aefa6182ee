/*
 * Reads a message's input for the older selectors, turning a thrown read error into false and a
 * reply text.
 */
#include "prepress/legacy/legacy_payload.h"

#include <exception>

#include "core/dispatch/script_message_input.h"
#include "core/json/json_parser.h"

namespace pexa {

bool ReadLegacyPayload(const AIScriptMessage& message, std::string* payload, std::string& text, bool& success) {
  try {
    *payload = ReadScriptMessageInput(message, kDefaultJsonMaxBytes);
  } catch (const std::exception& e) {
    success = false;
    text = e.what();
    return false;
  }
  // Lets later parsing see an object without keys.
  if (payload->empty()) *payload = "{}";
  return true;
}

}  // namespace pexa
