// One member of the locale record: \s* "key" \s* : \s* ("string" | 0 | [1-9][0-9]*) \s*
// matched at a position (the match need not reach the end of the text).
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace pexa {

struct LocaleFieldMatch {
  std::string_view key;    // the key as a JSON string literal, quotes included
  std::string_view value;  // a JSON string literal with its quotes, or the digits
  size_t length = 0;       // of the whole match, trailing white space included
};

// A plain forward scan: the grammar never needs to back up, and a recursive regular-expression
// matcher would spend stack per byte of a long literal.
std::optional<LocaleFieldMatch> MatchLocaleField(std::string_view text, size_t position);

}  // namespace pexa
