/*
 * Checks JsonParser from four sides: the message for each malformed text, the values decoded from
 * valid text, the exact edge of each limit, and a round trip of random trees through
 * SerializeJson. Refusal turns a parse into a string, so the tables can state success and failure
 * in the same column. For the round trip, TreeMaker builds a tree from a seed, the writer prints
 * it with 17 digits, and SameTree compares what the parser reads back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"

namespace {
using namespace pexa;

// "" when the text parses; the refusal's message otherwise.
std::string Refusal(const std::string& text, JsonLimits limits = {kDefaultJsonMaxBytes, kDefaultJsonMaxValues}) {
  // Only std::runtime_error counts as a refusal; an exception of another type escapes and fails
  // the test.
  try {
    JsonParser(text, limits).Parse();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The levels count the containers around inner, so "[" and "]" with inner "1" and 2 levels give
// [[1]].
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
  return Repeat(open, levels) + inner + Repeat(close, levels);
}

// The message also fixes which fault is found first. A second key "a" followed by a broken value
// reports the duplicate, so keys are checked before their value is read. Text that starts no other
// kind of value falls to the number reader, which is why "tru" and a byte order mark are called
// invalid numbers. In "01" the number ends after the zero, and the 1 is left over as trailing
// content.
TEST(JsonParser, RefusesEachMalformedTextWithItsMessage) {
  // Running out of text is told apart from a bad character: an escape cut off after two hex digits
  // is truncated, but with a closing quote in place of the third digit it is an invalid escape.
  // Likewise a high surrogate followed by no escape lacks its partner, while one followed by an
  // escape outside the low range has an invalid partner.
  struct Case {
    std::string text;
    // For raw UTF-8 the message names the stage that fails. C0 and F5 are refused as lead bytes;
    // E0 80 80 has well-formed bytes but encodes its code point in more bytes than needed; ED A0
    // 80 encodes a surrogate, and F4 90 80 80 lies above U+10FFFF.
    std::string message;
  } cases[] = {
      // values, containers and what follows them
      {"", "Missing JSON value"},
      {" \n\r\t", "Missing JSON value"},
      {"[", "Missing JSON value"},
      {"{", "Truncated JSON"},
      {"[1", "Truncated JSON"},
      {"{\"a\":1", "Truncated JSON"},
      {"[1,]", "Invalid JSON number"},
      {"{\"a\":1,}", "Expected JSON string"},
      {"{1:2}", "Expected JSON string"},
      {"[1 2]", "Expected comma"},
      {"[1}", "Expected comma"},
      {"{\"a\":1]", "Expected comma"},
      {"[truex]", "Expected comma"},
      {"{\"a\"1}", "Expected colon"},
      {"{\"a\":1,\"a\":2}", "Duplicate JSON key"},
      {"{\"a\":1,\"a\":[}", "Duplicate JSON key"},
      {"01", "Trailing JSON content"},
      {"-01", "Trailing JSON content"},
      {"truex", "Trailing JSON content"},
      {"{} {}", "Trailing JSON content"},
      {"{\"a\":}", "Invalid JSON number"},
      {"tru", "Invalid JSON number"},
      {"nul", "Invalid JSON number"},
      {"True", "Invalid JSON number"},
      {"\xEF\xBB\xBF{}", "Invalid JSON number"},
      // numbers
      {".5", "Invalid JSON number"},
      {"+1", "Invalid JSON number"},
      {"-", "Invalid JSON number"},
      {"-a", "Invalid JSON number"},
      {"1.", "Missing fraction"},
      {"1.e5", "Missing fraction"},
      {"1e", "Missing exponent"},
      {"1e+", "Missing exponent"},
      {"1E-x", "Missing exponent"},
      {"1e400", "Invalid number"},
      {"1e-400", "Invalid number"},
      {"1e8", "Numeric result out of range"},
      {"10000000.5", "Numeric result out of range"},
      {"[-10000001]", "Numeric result out of range"},
      // strings and escapes
      {"\"abc", "Truncated JSON"},
      {"\"\\", "Truncated JSON"},
      {"\"\\u12", "Truncated JSON"},
      {"\"\xC3", "Truncated JSON"},
      {"\"a\tb\"", "Control character in JSON string"},
      {std::string("\"\0\"", 3), "Control character in JSON string"},
      {"\"\x1F\"", "Control character in JSON string"},
      {"\"\\u0000\"", "NUL is not supported"},
      {"{\"\\u0000\":1}", "NUL is not supported"},
      {"\"\\ud83dx\"", "Missing low surrogate"},
      {"\"\\ud83d\\n\"", "Missing low surrogate"},
      {"\"\\ud83d\"", "Missing low surrogate"},
      {"\"\\ud83d", "Truncated JSON"},
      {"\"\\ud83d\\", "Truncated JSON"},
      {"\"\\ud83d\\u0041\"", "Invalid low surrogate"},
      {"\"\\ud83d\\ud83d\"", "Invalid low surrogate"},
      {"\"\\ude00\"", "Unexpected low surrogate"},
      {"\"\\x\"", "Invalid JSON escape"},
      {"\"\\U0041\"", "Invalid JSON escape"},
      {"\"\\u12g4\"", "Invalid Unicode escape"},
      {"\"\\u12\"", "Invalid Unicode escape"},
      // raw UTF-8
      {"\"\xC0\x80\"", "Invalid UTF-8"},
      {"\"\xC1\xBF\"", "Invalid UTF-8"},
      {"\"\x80\"", "Invalid UTF-8"},
      {"\"\xF5\x80\x80\x80\"", "Invalid UTF-8"},
      {"\"\xFF\"", "Invalid UTF-8"},
      {"\"\xC3\"\"", "Invalid UTF-8 continuation"},
      {"\"\xE4\xB8\x41\"", "Invalid UTF-8 continuation"},
      {"\"\xF0\x9F\x98\xC0\"", "Invalid UTF-8 continuation"},
      {"\"\xE0\x80\x80\"", "Invalid UTF-8 code point"},
      {"\"\xF0\x8F\xBF\xBF\"", "Invalid UTF-8 code point"},
      {"\"\xED\xA0\x80\"", "Invalid UTF-8 code point"},
      {"\"\xF4\x90\x80\x80\"", "Invalid UTF-8 code point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Refusal(c.text), c.message);
  }
}

// Written text is normalized, so it differs from the input in spacing, key order and escapes: an
// escaped slash comes back bare, and a backspace escape comes back in its four-digit hex form. The
// number with 400 zeros before its last digit rounds to exactly 1, so a long fraction is accepted,
// not refused as inexact.
TEST(JsonParser, DecodesWhatTheGrammarAllows) {
  struct Case {
    std::string text;
    std::string written;  // the value written back with 17 digits
  } cases[] = {
      {" {\"b\" : [ true , false , null ] ,\"a\":{}} \r\n", R"({"a":{},"b":[true,false,null]})"},
      {"[[],{},\"\"]", R"([[],{},""])"},
      {"[{\"a\":1},{\"a\":2},{\"b\":{\"a\":3}}]", R"([{"a":1},{"a":2},{"b":{"a":3}}])"},
      {"[-0,0,10000000,1E7,-1e+7,0.5e-3,2.5E-07,123.456]",
       "[-0,0,10000000,10000000,-10000000,0.00050000000000000001,2.4999999999999999e-07,123.456]"},
      {"1." + std::string(400, '0') + "1", "1"},
      {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", R"("\"/\\\u0008\u000c\u000a\u000d\u0009")"},
      {"\"\\u00e9\\u4E2D\\ud83d\\ude00\\uD83D\\uDE00\"", "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF0\x9F\x98\x80\""},
      {"\"\xC2\x80\xDF\xBF\xE4\xB8\xAD\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\x7F\"",
       "\"\xC2\x80\xDF\xBF\xE4\xB8\xAD\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\x7F\""},
      {"{\"\xE4\xB8\xAD\":\"a\",\"B\":1,\"a\":2}", "{\"B\":1,\"a\":2,\"\xE4\xB8\xAD\":\"a\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Parsing for the message first means that an unexpected refusal is reported by its text and
    // the loop goes on, where a thrown exception would end the whole test.
    const std::string refusal = Refusal(c.text);
    EXPECT_EQ(refusal, "");
    if (refusal.empty()) {
      EXPECT_EQ(SerializeJson(JsonParser(c.text, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse(), 17), c.written);
    }
  }
  // Negative zero compares equal to zero, so the sign needs its own check. The limits of 2 bytes
  // and 1 value are exactly what this text uses.
  EXPECT_TRUE(std::signbit(JsonParser("-0", 2, 1).Parse().number));
}

// The root is at depth 0, so 33 nested arrays put the innermost at depth 32, the deepest allowed.
// Containers count as values but keys do not: 15999 numbers and their array make 16000 values and
// pass, and one number more is refused. The size cases add two brackets to the padding: 262142
// spaces make 262144 bytes, the largest size accepted.
TEST(JsonParser, EachLimitHoldsAtItsBoundary) {
  const JsonLimits standard{kDefaultJsonMaxBytes, kDefaultJsonMaxValues};
  // String length is counted in decoded bytes: 4096 six-character escapes of two bytes each make
  // 8192 and pass. In the raw case, 2 letters and 2730 three-byte characters make 8192 too. The
  // length is checked while the string grows, so a string of 9000 bytes is called too long before
  // the tab or the missing quote after it is noticed.
  struct Case {
    const char* what;
    std::string text;
    // Bytes first, then values; the small pairs such as {100, 3} leave the size far from its limit
    // so that only the value count can refuse.
    JsonLimits limits;
    std::string message;
  } cases[] = {
      {"size at limit", "[" + std::string(262142, ' ') + "]", standard, ""},
      {"size over limit", "[" + std::string(262143, ' ') + "]", standard, "JSON payload exceeds size limit"},
      {"size before parsing", std::string(262145, 'x'), standard, "JSON payload exceeds size limit"},
      {"craft size", std::string(16385, ' '), {kCraftJsonMaxBytes, kCraftJsonMaxValues}, "JSON payload exceeds size limit"},
      {"33 nested arrays", Nested("[", "", "]", 33), standard, ""},
      {"34 nested arrays", Nested("[", "", "]", 34), standard, "JSON complexity limit"},
      {"number at depth 32", Nested("[", "1", "]", 32), standard, ""},
      {"number at depth 33", Nested("[", "1", "]", 33), standard, "JSON complexity limit"},
      {"object at depth 32", Nested("{\"a\":", "{}", "}", 32), standard, ""},
      {"object at depth 33", Nested("{\"a\":", "{}", "}", 33), standard, "JSON complexity limit"},
      {"15999 numbers", "[" + Repeat("1,", 15998) + "1]", standard, ""},
      {"16000 numbers", "[" + Repeat("1,", 15999) + "1]", standard, "JSON complexity limit"},
      {"keys are not values", "{\"a\":1,\"b\":[]}", {100, 3}, ""},
      {"member values count", "{\"a\":1,\"b\":[2]}", {100, 3}, "JSON complexity limit"},
      {"empty containers count", "[[],{}]", {100, 2}, "JSON complexity limit"},
      {"8192 bytes", "\"" + std::string(8192, 'a') + "\"", standard, ""},
      {"8193 bytes", "\"" + std::string(8193, 'a') + "\"", standard, "String too long"},
      {"too long before a fault", "\"" + std::string(9000, 'a') + "\t\"", standard, "String too long"},
      {"too long before the end", "\"" + std::string(9000, 'a'), standard, "String too long"},
      {"8192 escaped bytes", "\"" + Repeat("\\u00e9", 4096) + "\"", standard, ""},
      {"8194 escaped bytes", "\"" + Repeat("\\u00e9", 4097) + "\"", standard, "String too long"},
      {"8192 raw UTF-8 bytes", "\"aa" + Repeat("\xE4\xB8\xAD", 2730) + "\"", standard, ""},
      {"8193 raw UTF-8 bytes", "\"aaa" + Repeat("\xE4\xB8\xAD", 2730) + "\"", standard, "String too long"},
      {"8193-byte key", "{\"" + std::string(8193, 'k') + "\":1}", standard, "String too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.text, c.limits), c.message);
  }
}

// Kind, bits of the number, and every field of the kind, recursively.
::testing::AssertionResult SameTree(const JsonValue& a, const JsonValue& b) {
  if (a.kind != b.kind) return ::testing::AssertionFailure() << "kinds differ";
  switch (a.kind) {
    case JsonKind::kNumber:
      // Compares the bits because == would call 0 and -0 equal and hide a lost sign.
      if (std::memcmp(&a.number, &b.number, sizeof(double)) != 0) {
        return ::testing::AssertionFailure() << a.number << " != " << b.number;
      }
      break;
    case JsonKind::kBool:
      if (a.boolean != b.boolean) return ::testing::AssertionFailure() << "booleans differ";
      break;
    case JsonKind::kString:
      if (a.text != b.text) return ::testing::AssertionFailure() << "texts differ";
      break;
    case JsonKind::kArray:
      if (a.items.size() != b.items.size()) return ::testing::AssertionFailure() << "item counts differ";
      for (std::size_t i = 0; i < a.items.size(); ++i) {
        auto same = SameTree(a.items[i], b.items[i]);
        if (!same) return same;
      }
      break;
    case JsonKind::kObject: {
      if (a.members.size() != b.members.size()) return ::testing::AssertionFailure() << "member counts differ";
      // Both maps iterate in key order, so equal trees pair up member by member, and the equal
      // sizes checked above keep j from running past its end.
      for (auto i = a.members.begin(), j = b.members.begin(); i != a.members.end(); ++i, ++j) {
        if (i->first != j->first) return ::testing::AssertionFailure() << "keys differ";
        auto same = SameTree(i->second, j->second);
        if (!same) return same;
      }
      break;
    }
    case JsonKind::kNull:
      break;
  }
  return ::testing::AssertionSuccess();
}

// Random trees within the limits: numbers of every magnitude, strings of every byte class,
// nesting down to a depth goal of its own per tree, at most a few thousand values.
class TreeMaker {
 public:
  // Consecutive seeds step the depth goal from 0 through kMaxJsonDepth and start again, so both
  // flat and deep trees occur.
  explicit TreeMaker(unsigned seed) : random_(seed), depthGoal_(static_cast<int>(seed % (kMaxJsonDepth + 1))) {}

  JsonValue Make(int depth) {
    // Spent before the kind is chosen, so the root and the containers count as well.
    --budget_;
    // Above its depth goal a tree opens a container half of the time, below it one time in five.
    // None is opened at kMaxJsonDepth, because its children would lie one level too deep.
    bool container = depth < kMaxJsonDepth && budget_ > 0 && (depth < depthGoal_ ? Pick(2) == 0 : Pick(5) == 0);
    // Kinds 0 to 3 are the scalars, 4 is an array and 5 an object.
    int kind = container ? 4 + Pick(2) : Pick(4);
    switch (kind) {
      case 0:
        return JsonValue();
      case 1:
        return MakeJsonBool(Pick(2) == 1);
      case 2:
        return MakeJsonNumber(Number());
      case 3:
        return MakeJsonString(Text());
      case 4: {
        JsonValue array = MakeJsonArray();
        for (int i = Pick(6); i > 0; --i) array.items.push_back(Make(depth + 1));
        return array;
      }
      default: {
        JsonValue object = MakeJsonObject();
        // The value is made before its key, since the right side of an assignment is evaluated
        // first, which keeps the draws in one order. A repeated key overwrites the earlier member,
        // so the object can end up with fewer members than were drawn.
        for (int i = Pick(6); i > 0; --i) object.members[Text()] = Make(depth + 1);
        return object;
      }
    }
  }

 private:
  // Gives 0 to n - 1 inclusive, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Each branch stays within 10000000 either way, because MakeJsonNumber throws outside that
  // range.
  double Number() {
    switch (Pick(5)) {
      case 0:
        return std::uniform_int_distribution<int>(-10000000, 10000000)(random_);
      case 1:
        return std::uniform_real_distribution<double>(-1e7, 1e7)(random_);
      case 2:
        // Halves a fraction up to 1069 times, which reaches the subnormal doubles below 2 to the
        // power -1022.
        return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random_), -Pick(1070));
      case 3:
        return Pick(2) ? -0.0 : 1e7;
      default:
        return std::uniform_real_distribution<double>(-1, 1)(random_);
    }
  }

  // Joins up to 11 pieces of at most 4 bytes, so a text stays far below the parser's string limit.
  // Each multibyte piece is a whole UTF-8 sequence, which keeps the joined text valid.
  std::string Text() {
    static const char* const pieces[] = {"a", "Z", "0", " ", "\"", "\\", "/", "\t", "\n", "\x01", "\x1F", "\x7F",
                                         "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "key"};
    std::string text;
    for (int i = Pick(12); i > 0; --i) text += pieces[Pick(std::size(pieces))];
    return text;
  }

  std::mt19937 random_;
  int depthGoal_;
  // Shared by the whole recursion. At zero no new container is opened, but those already open
  // still fill their remaining items, so it can go negative.
  int budget_ = 3000;
};

TEST(JsonParser, ReadsBackEveryWrittenTreeExactly) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    JsonValue tree = TreeMaker(seed).Make(0);
    // 17 significant digits are enough to restore any double exactly, which the bitwise comparison
    // below relies on.
    std::string text = SerializeJson(tree, 17);
    // Asserted, so that a refusal prints the text and stops here before the unguarded parse below
    // would throw.
    ASSERT_EQ(Refusal(text, {kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues}), "") << text;
    JsonValue back = JsonParser(text, kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse();
    EXPECT_TRUE(SameTree(tree, back)) << text;
    EXPECT_EQ(SerializeJson(back, 12), SerializeJson(tree, 12));
  }
}

}  // namespace
