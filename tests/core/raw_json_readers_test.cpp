/*
 * Tests the readers that pick values straight out of JSON text without building a tree. The
 * locators find a quoted key followed by a colon, optionally at a given brace depth, and return a
 * pointer into the text just past the colon; the typed readers are then checked for what they
 * accept from there. The readers are lenient about what surrounds a value, so many cases are
 * deliberately malformed. Most output variables start with a sentinel, which shows whether a
 * refused read left them untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/raw_json/raw_json.h"

namespace {
using namespace std::string_literals;

// Far from the tested depths, because -1 is itself a case that must find nothing.
constexpr int kAny = -100;  // the plain locator

// What follows the located ':' (so a case reads like the payload), or nullopt for null.
std::optional<std::string> Rest(const std::string& text, const char* found) {
  if (found == nullptr) return std::nullopt;
  // Built from two pointers, so a NUL inside the text does not shorten the result. The found
  // pointer refers to the text's own buffer.
  return std::string(found, text.data() + text.size());
}

const char* Locate(const std::string& text, const char* key, int depth) {
  return depth == kAny ? pexa::FindRawJsonKey(text, key) : pexa::FindRawJsonKeyAtDepth(text, key, depth);
}

struct LocateCase {
  std::string text;
  const char* key;
  int depth;
  std::optional<std::string> rest;
};

TEST(RawJsonLocate, FindsTheFirstOccurrenceFollowedByAColonAtTheAskedDepth) {
  // The same key sits at depth 2 and then at depth 1, so the plain locator and the one with depth
  // must give different answers.
  const std::string nested = R"({"a":{"limit":5},"limit":7})";
  const std::vector<LocateCase> cases = {
      {nested, "limit", kAny, "5},\"limit\":7}"},
      {nested, "limit", 1, "7}"},
      {nested, "limit", 2, "5},\"limit\":7}"},
      {nested, "limit", 0, std::nullopt},
      {nested, "limit", -1, std::nullopt},
      {nested, nullptr, kAny, std::nullopt},
      {nested, nullptr, 1, std::nullopt},
      // Only a string value, or followed by blanks and a comma: not a key.
      {R"({"tags":["limit"],"x":1})", "limit", kAny, std::nullopt},
      {R"({"a":"limit" , "b":1})", "limit", kAny, std::nullopt},
      {"{\"limit\" \r\n\t: 3}", "limit", kAny, " 3}"},
      // Braces in literals and square brackets do not count.
      {R"({"s":"{{","x":[{"k":1}]})", "k", 2, "1}]}"},
      {R"({"s":"{{","x":[{"k":1}]})", "k", 1, std::nullopt},
      {R"({"s":"a\"{","k":2})", "k", 1, "2}"},
      {R"({"s":"a\\","k":2})", "k", 1, "2}"},
      // A '}' at depth 0 is ignored rather than going negative.
      {R"(}}{"k":1})", "k", 1, "1}"},
      // Passed over: an array string at the right depth, then a member one level deeper.
      {R"({"a":["k"],"b":{"k":1},"k":2})", "k", 1, "2}"},
      {R"({"a":["k"],"b":{"k":1},"k":2})", "k", kAny, "1},\"k\":2}"},
      {R"([{"id":1},{"id":2}])", "id", 1, "1},{\"id\":2}]"},
      // The locators go by size: a NUL earlier in the text does not end the search.
      {"{\"s\":\"x\0\",\"k\":4}"s, "k", 1, "4}"},
      {"{\"k\"   ", "k", kAny, std::nullopt},
      {R"({"":1})", "", 1, "1}"},
  };
  for (const LocateCase& c : cases) {
    EXPECT_EQ(Rest(c.text, Locate(c.text, c.key, c.depth)), c.rest)
        << c.text << " key " << (c.key ? c.key : "(null)") << " depth " << c.depth;
  }
}

TEST(RawJsonLocate, BraceDepthCountsOnlyBracesOutsideLiterals) {
  struct Case {
    std::string text;
    size_t position;
    int depth;
  };
  // Depth counts the bytes before the position. In {"a":{"b":1}} position 6 lies just after the
  // second brace, giving 2; position 12 has one closing brace behind it, giving 1; 13 and anything
  // beyond the end give 0. In }}}{ the closing braces are ignored, so the last brace gives 1.
  const std::vector<Case> cases = {
      {R"({"a":{"b":1}})", 0, 0},     {R"({"a":{"b":1}})", 1, 1},  {R"({"a":{"b":1}})", 6, 2},
      {R"({"a":{"b":1}})", 12, 1},    {R"({"a":{"b":1}})", 13, 0}, {R"({"a":{"b":1}})", 999, 0},
      {R"({"a":"{[{"})", 10, 1},      {R"({"a":"\"{"})", 10, 1},   {R"(}}}{)", 4, 1},
      {R"({"a":[{"b":[1]}]})", 9, 2},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(pexa::BraceDepthAt(c.text, c.position, c.depth)) << c.text << " @" << c.position;
    // Asking for one more must fail, which shows that the depth is compared for equality and not
    // as a minimum.
    EXPECT_FALSE(pexa::BraceDepthAt(c.text, c.position, c.depth + 1)) << c.text << " @" << c.position;
  }
}

// The depth locator walks once; it must answer exactly as the definition that measures the
// depth afresh before every occurrence.
const char* LocateByDefinition(const std::string& text, const std::string& key, int depth) {
  const std::string needle = "\"" + key + "\"";
  // Continues after the whole needle, so its closing quote cannot serve as the opening quote of
  // another occurrence.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) {
    if (!pexa::BraceDepthAt(text, at, depth)) continue;
    // The loop below skips just space and newline, the two blanks in the scrambled alphabet;
    // another blank added there would have to be added here too.
    size_t j = at + needle.size();
    while (j < text.size() && (text[j] == ' ' || text[j] == '\n')) ++j;
    if (j < text.size() && text[j] == ':') return text.data() + j + 1;
  }
  return nullptr;
}

TEST(RawJsonLocate, OnePassAgreesWithTheDepthDefinitionOnScrambledPayloads) {
  // Repeated characters raise their share, so that braces, quotes, colons and the key letter meet
  // often enough to form keys.
  const std::string alphabet = "{{}}[]\"\"\"\\:: \nkk,1";
  std::mt19937 random(20261221);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    for (int depth = 0; depth < 4; ++depth) {
      // Compares addresses and not the text behind them, so both must find the same occurrence.
      ASSERT_EQ(pexa::FindRawJsonKeyAtDepth(text, "k", depth), LocateByDefinition(text, "k", depth))
          << text << " depth " << depth;
    }
  }
}

TEST(RawJsonLocate, SkipBlanksStopsAtTheFirstOtherByte) {
  const char* text = " \t\r\n x";
  EXPECT_EQ(pexa::SkipJsonBlanks(text), text + 5);
  // A pointer at the terminator stays put, so skipping cannot run past the end of a C string.
  EXPECT_EQ(pexa::SkipJsonBlanks(text + 6), text + 6);  // the terminator
  EXPECT_EQ(pexa::SkipJsonBlanks(nullptr), nullptr);
}

TEST(RawJsonRead, BoolsTakeTheLeadingWordOnly) {
  struct Case {
    std::string text;
    std::optional<bool> value;
  };
  // What follows the word is not looked at, so truex reads as true. Case matters, and neither 1
  // nor a quoted "true" is taken as a bool.
  const std::vector<Case> cases = {
      {R"({"on":true})", true}, {R"({"on": truex})", true}, {R"({"on":false,"x":1})", false},
      {R"({"on":TRUE})", {}},   {R"({"on":1})", {}},        {R"({"on":"true"})", {}},
      {R"({"off":true})", {}},  {R"({"on":tru)", {}},       {R"({"on":fals})", {}},
  };
  for (const Case& c : cases) {
    // A sentinel the read cannot produce by accident.
    const bool sentinel = c.value.has_value() ? !*c.value : true;
    bool out = sentinel;
    EXPECT_EQ(pexa::ReadRawJsonBool(c.text, "on", &out), c.value.has_value()) << c.text;
    EXPECT_EQ(out, c.value.value_or(sentinel)) << c.text;
  }
  bool out = false;
  // The nested false comes first in the text; a read that ignored depth would return it.
  EXPECT_TRUE(pexa::ReadRawJsonBoolAtDepth(R"({"a":{"on":false},"on":true})", "on", 1, &out));
  EXPECT_TRUE(out);
  EXPECT_FALSE(pexa::ReadRawJsonBool(R"({"on":true})", "on", nullptr));
}

TEST(RawJsonRead, NumbersUseTheCConversion) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const double inf = HUGE_VAL;
  // Conversion stops at the first byte that does not belong to the number, so 12abc gives 12, and
  // it accepts a leading plus, a bare fraction and hexadecimal. Overflow is a successful read of
  // infinity. If nothing converts, as with a lone minus, the read fails and the sentinel stays.
  const std::vector<Case> cases = {
      {R"({"n":12abc})", 12.0}, {R"({"n":-1e3})", -1000.0}, {R"({"n": .5})", 0.5}, {R"({"n":+2})", 2.0},
      {R"({"n":0x10})", 16.0},  {R"({"n":1e999})", inf},    {R"({"n":"12"})", {}}, {R"({"n":true})", {}},
      {R"({"m":1})", {}},       {R"({"n":-})", {}},         {R"({"n":})", {}},
  };
  for (const Case& c : cases) {
    double out = -7.25;
    EXPECT_EQ(pexa::ReadRawJsonNumber(c.text, "n", &out), c.value.has_value()) << c.text;
    EXPECT_EQ(out, c.value.value_or(-7.25)) << c.text;
  }
  double out = 0;
  ASSERT_TRUE(pexa::ReadRawJsonNumber(R"({"n":nan})", "n", &out));
  // NaN is unequal to itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(out));
  EXPECT_TRUE(pexa::ReadRawJsonNumberAtDepth(R"({"a":{"n":1},"n":2.5})", "n", 1, &out));
  EXPECT_EQ(out, 2.5);
}

TEST(RawJsonRead, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma, where one is installed.
  const char* previous = setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because the string returned by setlocale may be overwritten by a later call.
  const std::string saved = previous ? previous : "C";
  if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  double out = 0;
  // Under a decimal comma, a conversion that follows the process locale would stop at the point
  // and give 2.
  EXPECT_TRUE(pexa::ReadRawJsonNumber(R"({"n":2.5})", "n", &out));
  // The locale belongs to the whole process, so it is restored for the tests that follow.
  setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(out, 2.5);
}

TEST(RawJsonRead, StringsAreUnescapedLeniently) {
  struct Case {
    std::string literal;  // the value as written in the payload
    std::optional<std::string> value;
  };
  // An unknown escape yields its letter, which covers \q, \U and here also \b. A proper surrogate
  // pair joins into one four-byte character, while a lone half is written as its own three bytes,
  // so D83D becomes ED A0 BD. Bad hex digits, a NUL or an open literal fail the read. One expected
  // string is split in two because the A would otherwise be read as part of the hex escape before
  // it.
  const std::vector<Case> cases = {
      {R"("a\u00e9\n\b")", "a\xC3\xA9\nb"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\ud83dx")", "\xED\xA0\xBDx"},
      {R"("\ud83d\u0041")",
       "\xED\xA0\xBD"
       "A"},
      {R"("\ude00\ud83d")", "\xED\xB8\x80\xED\xA0\xBD"},
      {R"("\UD83D\uDE00")", "UD83D\xED\xB8\x80"},
      {R"("\"\\\/\f\r\t\q")", "\"\\/f\r\tq"},
      {R"("\u0000")", "\0"s},
      {R"("\u00E9\u00e9")", "\xC3\xA9\xC3\xA9"},
      {"\"\xE4\xB8\xAD\"", "\xE4\xB8\xAD"},
      {R"("")", ""},
      {R"("\u12g4")", {}},
      {R"("\u12")", {}},
      {R"("open)", {}},
      {"\"ab\0cd\""s, {}},
      {R"("tail\)", {}},
  };
  for (const Case& c : cases) {
    const std::string text = "{\"s\":" + c.literal + "}";
    std::string out = "old";
    EXPECT_EQ(pexa::ReadRawJsonString(text, "s", &out), c.value.has_value()) << c.literal;
    // After a failed literal the content of out is not checked; it is promised unchanged only in
    // the cases below, where no literal was found.
    if (c.value) {
      EXPECT_EQ(out, *c.value) << c.literal;
    }
  }
  // Untouched when the key is missing or its value is not a literal.
  for (const std::string text : {R"({"s":12})", R"({"t":"x"})"}) {
    std::string out = "old";
    EXPECT_FALSE(pexa::ReadRawJsonString(text, "s", &out));
    EXPECT_EQ(out, "old");
  }
  std::string out;
  EXPECT_TRUE(pexa::ReadRawJsonStringAtDepth(R"({"a":{"s":"in"},"s":"out"})", "s", 1, &out));
  EXPECT_EQ(out, "out");
}

TEST(RawJsonRead, LiteralAtAPointerReportsWhereItEnded) {
  const char* text = R"("a\"b" rest)";
  std::string out;
  const char* end = nullptr;
  ASSERT_TRUE(pexa::ReadJsonStringLiteralAt(text, &out, &end));
  EXPECT_EQ(out, "a\"b");
  // The end pointer lies just past the closing quote, so a caller can go on from there; the
  // escaped quote inside did not stop the read.
  EXPECT_STREQ(end, " rest");
  EXPECT_FALSE(pexa::ReadJsonStringLiteralAt(nullptr, &out, &end));
  // The pointer must already be at an opening quote; the literal is not searched for.
  EXPECT_FALSE(pexa::ReadJsonStringLiteralAt("x\"", &out, &end));
}

TEST(RawJsonRead, AliasesAreTriedInOrder) {
  const char* const keys[] = {"fontName", "font", "name"};
  std::string out;
  // The order of the aliases decides, not the order in the text: name comes first in the payload,
  // but font ranks higher.
  EXPECT_TRUE(pexa::ReadRawJsonStringAnyOf(R"({"name":"c","font":"b"})", 1, keys, 3, &out));
  EXPECT_EQ(out, "b");
  // font exists at depth 2 only, so at depth 1 the search falls through to name.
  EXPECT_TRUE(pexa::ReadRawJsonStringAnyOf(R"({"x":{"font":"deep"},"name":"c"})", 1, keys, 3, &out));
  EXPECT_EQ(out, "c");
  EXPECT_FALSE(pexa::ReadRawJsonStringAnyOf(R"({"font":"\u12"})", 1, keys, 3, &out));
  // A count of 1 limits the search to fontName, which the payload lacks.
  EXPECT_FALSE(pexa::ReadRawJsonStringAnyOf(R"({"font":"b"})", 1, keys, 1, &out));
  EXPECT_FALSE(pexa::ReadRawJsonStringAnyOf(R"({"font":"b"})", 1, nullptr, 3, &out));

  // opts ranks first but holds a string, so it is passed over; options then wins over style,
  // although style stands earlier in the text. The brace inside the literal must not end the
  // object.
  const std::string payload = R"({"style":{"x":1},"opts":"{}","options":{"y":[{"z":"}"}]}})";
  const char* const objects[] = {"opts", "options", "style"};
  EXPECT_TRUE(pexa::ReadRawJsonObjectAnyOf(payload, 1, objects, 3, &out));
  EXPECT_EQ(out, R"({"y":[{"z":"}"}]})");
}

TEST(RawJsonRead, BracketedValuesEndAtTheirMatchingBracket) {
  std::string out = "old";
  EXPECT_TRUE(pexa::ReadRawJsonArrayText(R"({"a":[1,"]",[2]],"b":3})", "a", &out));
  EXPECT_EQ(out, R"([1,"]",[2]])");
  // Only square brackets outside literals are counted when an array is cut out, so the stray open
  // brace does no harm. The text is extracted, not validated.
  EXPECT_TRUE(pexa::ReadRawJsonArrayText(R"({"a": [{"k":"[\"]"}, {]})", "a", &out));
  EXPECT_EQ(out, R"([{"k":"[\"]"}, {])");

  // Four refusals: an inner array closed but not the outer one, an object in place of an array, a
  // NUL before the closing bracket, and brackets that lie inside an unfinished literal.
  for (const std::string& text :
       std::vector<std::string>{R"({"a":[1,[2]})", R"({"a":{"x":[]}})", "{\"a\":[1,\0]}"s, R"({"a":["]])"}) {
    out = "old";
    EXPECT_FALSE(pexa::ReadRawJsonArrayText(text, "a", &out)) << text;
    EXPECT_EQ(out, "old");
  }

  const std::string payload = R"({"p":{"q":{"r":1}},"q":{"s":"{"}})";
  // The nested q comes first in the text, so depth alone decides which of the two objects is
  // returned.
  EXPECT_TRUE(pexa::ReadRawJsonObjectText(payload, "q", 1, &out));
  EXPECT_EQ(out, R"({"s":"{"})");
  EXPECT_TRUE(pexa::ReadRawJsonObjectText(payload, "q", 2, &out));
  EXPECT_EQ(out, R"({"r":1})");
  out = "old";
  // p exists, but at depth 1. The next two fail because the value is an array and because the only
  // closing brace belongs to an open literal.
  EXPECT_FALSE(pexa::ReadRawJsonObjectText(payload, "p", 2, &out));
  EXPECT_FALSE(pexa::ReadRawJsonObjectText(R"({"q":[{}]})", "q", 1, &out));
  EXPECT_FALSE(pexa::ReadRawJsonObjectText(R"({"q":{"a":"}")", "q", 1, &out));
  EXPECT_EQ(out, "old");
}

TEST(RawJsonRead, StringArraysCollectEveryLiteralInside) {
  struct Case {
    std::string text;
    std::optional<std::vector<std::string>> items;
  };
  // Literals are gathered at any nesting inside the array, and member names count too, hence
  // "name" in the first result. Collection ends at the matching bracket, so c and d stay out.
  // Numbers are skipped, an empty array is a success with no items, and one broken literal fails
  // the whole read.
  const std::vector<Case> cases = {
      {R"({"a":[{"name":"a"},"b"],"c":"d"})", std::vector<std::string>{"name", "a", "b"}},
      {R"({"a":["x\u00e9",1,["y"]]})", std::vector<std::string>{"x\xC3\xA9", "y"}},
      {R"({"a":[]})", std::vector<std::string>{}},
      {R"({"a":["ok","\u12g4"]})", std::nullopt},
      {R"({"a":"x"})", std::nullopt},
  };
  for (const Case& c : cases) {
    // A successful read must replace the old item, not add to it.
    std::vector<std::string> out = {"old"};
    EXPECT_EQ(pexa::ReadRawJsonStringArray(c.text, "a", &out), c.items.has_value()) << c.text;
    if (c.items) {
      EXPECT_EQ(out, *c.items) << c.text;
    }
  }
  // When the key is missing the list keeps its former content.
  std::vector<std::string> out = {"old"};
  EXPECT_FALSE(pexa::ReadRawJsonStringArray(R"({"b":[]})", "a", &out));
  EXPECT_EQ(out, std::vector<std::string>{"old"});
}

TEST(RawJsonRead, TopLevelObjectsAreSplitInOrder) {
  struct Case {
    std::string text;
    std::vector<std::string> objects;
  };
  // Commas, brackets and stray closing braces between objects are ignored, and braces in literals
  // do not count. An inner object stays part of its outer one. In the case named open the outer
  // brace is never closed, so nothing is returned, not even the complete inner object.
  const std::vector<Case> cases = {
      {R"([{"a":{"b":1}},{"c":"}"}])", {R"({"a":{"b":1}})", R"({"c":"}"})"}},
      {R"(} {"x":"\"{"} ,{})", {R"({"x":"\"{"})", "{}"}},
      {R"(["{",{"k":1}])", {R"({"k":1})"}},
      {R"([1,2,"x"])", {}},
      {R"([{"open":{"x":1}])", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The old entry must disappear even when no object is found, so the splitter clears the list
    // itself.
    std::vector<std::string> out = {"old"};
    pexa::SplitTopLevelObjects(c.text, &out);
    EXPECT_EQ(out, c.objects) << c.text;
  }
}

}  // namespace
