// Finding the matches of a search pattern in a story's text, counted in UTF-16 units: a plain
// text (exact units, non-overlapping) or a regular expression in the ECMAScript manner through
// PCRE2's 16-bit library, each search bounded so that no pattern can hold the host's UI.
//
// Regular expressions are case-sensitive; \d and \w are ASCII; \s and \S are ECMAScript's
// whitespace (U+00A0 and U+3000 included); `.` matches no CR, LF, U+2028 or U+2029; `[^]` is any
// character, `[]` none; \uhhhh names a unit; $ is only the end. A match never splits a
// surrogate pair, and a lone surrogate is skipped by the matcher.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pexa {

inline constexpr char kInvalidRegexText[] = "正则表达式无效";
inline constexpr char kRegexTooComplexText[] = "正则表达式过于复杂，请简化后重试";
inline constexpr uint32_t kRegexMatchLimit = 10000000;
inline constexpr uint32_t kRegexDepthLimit = 100000;
inline constexpr size_t kMaxRegexUnits = 1024;

struct TextMatch {
  int32_t start = 0;
  int32_t end = 0;  // > start
};

// The out list is emptied first. False when the expression does not compile (kInvalidRegexText)
// or a search ran out of its limits or the pattern is too long (kRegexTooComplexText); the list
// is then empty. An empty pattern finds nothing.
bool CollectMatches(const std::u16string& text, const std::u16string& pattern, bool useRegex,
                    std::vector<TextMatch>* out, std::string* error = nullptr);

}  // namespace pexa
