/*
 * Turns doubles into whole values or short text: -2.5 rounds to -3, 212.132034 reads "212.132".
 */
#include "prepress/legacy/legacy_numbers.h"

#include <charconv>
#include <cmath>

namespace pexa {

double RoundHalfAway(double value) { return std::trunc(value >= 0 ? value + 0.5 : value - 0.5); }

std::string FormatSixDigits(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  // to_chars writes no terminator, so result.ptr marks the end.
  return std::string(text, result.ptr);
}

}  // namespace pexa
