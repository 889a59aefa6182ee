// libFuzzer target for the strict parser: it must never crash or leak, every refusal must be
// one of its own messages, and whatever it accepts must read back identically once written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"

namespace {
using namespace pexa;

constexpr const char* kRefusals[] = {
    "JSON payload exceeds size limit", "Trailing JSON content", "JSON complexity limit", "Missing JSON value",
    "Duplicate JSON key", "Expected colon", "Expected comma", "Invalid JSON number", "Missing fraction",
    "Missing exponent", "Invalid number", "Numeric result out of range", "Expected JSON string", "Truncated JSON",
    "Control character in JSON string", "Missing low surrogate", "Invalid low surrogate", "Unexpected low surrogate",
    "Invalid JSON escape", "Invalid UTF-8", "Invalid UTF-8 continuation", "Invalid UTF-8 code point",
    "String too long", "Invalid Unicode escape", "NUL is not supported"};

constexpr JsonLimits kLimits[] = {{kDefaultJsonMaxBytes, kDefaultJsonMaxValues},
                                  {kTextOpsJsonMaxBytes, kDefaultJsonMaxValues},
                                  {kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues},
                                  {kCraftJsonMaxBytes, kCraftJsonMaxValues}};

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool KnownRefusal(const char* message) {
  for (const char* known : kRefusals) {
    if (std::strcmp(message, known) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the limits, the rest is the text.
  const JsonLimits limits = kLimits[data[0] % std::size(kLimits)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  JsonValue value;
  try {
    value = JsonParser(text, limits).Parse();
  } catch (const std::runtime_error& e) {
    if (!KnownRefusal(e.what())) Fail("unknown refusal", e.what());
    return 0;
  }
  // Written text may be longer (escapes), never deeper, with more values or longer strings.
  const std::string written = SerializeJson(value, 17);
  std::string again;
  try {
    again = SerializeJson(JsonParser(written, written.size(), limits.maxValues).Parse(), 17);
  } catch (const std::runtime_error& e) {
    Fail("written text refused", e.what());
  }
  if (again != written) Fail("written text reads back differently", written);
  return 0;
}
