/*
 * Compares pexa::MatchLocaleField with a std::regex that states the same grammar. ExpectAgreement
 * runs both on one text from one position and compares success, key, value and consumed length.
 * One test feeds it written edge cases, the other 20,000 texts assembled from fragments with a
 * fixed seed.
 */
#include "core/locale/locale_field.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace {

// The record's member grammar as a regular expression; the scanner must agree with it.
const std::regex& FieldPattern() {
  // Both groups keep the quotes of a literal. A number may not start with 0 unless it is 0 itself,
  // so "k":0123 still matches, with value 0 and length 5, and leaves 123 to the caller.
  static const std::regex pattern(R"(\s*("(?:[^"\\\x00-\x1f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*")\s*:\s*)"
                                  R"(("(?:[^"\\\x00-\x1f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*"|0|[1-9][0-9]*)\s*)");
  return pattern;
}

void ExpectAgreement(const std::string& text, size_t position) {
  std::smatch m;
  // match_continuous ties the match to position; without it the search would accept a member
  // further on, while the scanner starts exactly there.
  const bool matched = std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(position), text.end(), m,
                                         FieldPattern(), std::regex_constants::match_continuous);
  const auto field = pexa::MatchLocaleField(text, position);
  // ASSERT leaves this helper on a mismatch, so an empty field is not dereferenced below.
  ASSERT_EQ(field.has_value(), matched) << text << " @" << position;
  if (!matched) return;
  EXPECT_EQ(field->key, m.str(1)) << text;
  EXPECT_EQ(field->value, m.str(2)) << text;
  EXPECT_EQ(field->length, static_cast<size_t>(m.length(0))) << text;
}

TEST(LocaleField, WrittenCasesMatchAsThePatternDoes) {
  const std::string cases[] = {
      R"("a":1,)",       " \t\"k\" \n: \"v\" }", R"("k":0123)",  R"("k":-1)",      R"("k":1.5)",
      R"("k":"\u00e9")", R"("k":"\u00g9")",      R"("k":"\q")",  R"("k":"a\/b")",  R"("k\"":"")",
      R"("k":)",         R"("k" "v")",           R"(k:1)",       "\"k\":\"a\tb\"", "\"k\":\"\xE4\xB8\xAD\"",
      "\"k\":\"\x7F\"",  "\"k\":\v1\f,",         R"("k":"open)", R"("k":"a\)",     "",
      R"("":0)",         R"("k":true)",          R"("k":00)",
  };
  for (const std::string& text : cases) ExpectAgreement(text, 0);
  ExpectAgreement(R"({"k":1})", 1);
  // Called directly because ExpectAgreement would form an iterator past the end of the two-byte
  // text.
  EXPECT_FALSE(pexa::MatchLocaleField("ab", 3).has_value());
}

TEST(LocaleField, ScrambledTextsMatchAsThePatternDoes) {
  // Near-members with an occasional fault, so that both outcomes are common.
  std::mt19937 random(1105);
  auto pick = [&random](const auto& options) { return std::string(options[random() % std::size(options)]); };
  const char* const blanks[] = {"", "", " ", "\t\r\n", "\v", "\f "};
  const char* const inner[] = {"a",    "k",    "\\n", "\\u00e9", "\\u0G1", "\\x", "\x1f", "\xE4\xB8\xAD",
                               "\\\"", "\\\\", "\\"};
  const char* const digits[] = {"0", "12", "-1", "1.5", "007", "true", ":"};
  auto literal = [&] {
    std::string text = "\"";
    for (size_t n = random() % 4; n > 0; --n) text += pick(inner);
    // One literal in six loses its closing quote.
    return random() % 6 ? text + "\"" : text;
  };
  int matched = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = pick(blanks) + literal() + pick(blanks) + (random() % 8 ? ":" : pick(digits)) + pick(blanks);
    text += (random() % 2 ? literal() : pick(digits)) + pick(blanks) + pick(digits);
    ExpectAgreement(text, 0);
    matched += pexa::MatchLocaleField(text, 0).has_value();
  }
  // Agreement on refusals alone would prove little, so at least a tenth of the rounds must match.
  EXPECT_GT(matched, 2000) << "the generator no longer reaches the interesting texts";
}

}  // namespace
