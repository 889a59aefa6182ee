#include "core/dispatch/script_message_input.h"

#include <optional>
#include <utility>

#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/strings/host_string.h"

namespace pexa {

std::string ReadScriptMessageInput(const AIScriptMessage& message, uint64_t maxBytes) {
  std::optional<std::string> text = HostString::ReadUtf8(message.input, maxBytes);
  RequireOrThrow(text.has_value(), kJsonPayloadTooLargeText);
  return std::move(*text);
}

}  // namespace pexa
