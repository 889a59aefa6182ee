/*
 * Turns an unsigned 64-bit integer into decimal text through a fixed stack buffer.
 */
#include "core/json/number_text.h"

#include <charconv>

namespace pexa {

std::string FormatUnsigned(uint64_t u) {
  char buffer[20];  // 18446744073709551615 has 20 digits
  auto end = std::to_chars(buffer, buffer + sizeof buffer, u).ptr;
  return std::string(buffer, end);
}

}  // namespace pexa
