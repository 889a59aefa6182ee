/*
 * Checks the text SerializeJson and QuoteJsonString produce: numbers against fixed strings and
 * against snprintf, compact layout with members in key order, and the escaping of single bytes.
 * The first number test runs while both the C and the C++ locale use a decimal comma, so a
 * conversion that follows either one would fail it. It also reads each 17-digit text back under
 * that locale and expects the same double.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"
#include "tests/support/test_env.h"

namespace {
using namespace pexa;

// A C++ locale with a comma decimal point and grouping of three, whatever the machine has.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A byte of value 3, not the digit character, is the group size. A stream in this locale would
  // write 1234567.25 as 1.234.567,25.
  std::string do_grouping() const override { return "\3"; }
};

// Switches the C and C++ locales to comma decimals for one scope; the C half needs a German
// locale, compiled into the test folder when the machine has none installed.
class CommaDecimalLocale {
 public:
  explicit CommaDecimalLocale(const std::filesystem::path& scratch) {
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    saved_ = std::setlocale(LC_ALL, nullptr);
    // The locale takes ownership of the facet and deletes it. A locale with a custom facet has no
    // name to hand to setlocale, so the C side needs its own switch below.
    previous_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    c_locale_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!c_locale_) {
      std::string command = "localedef -i de_DE -f UTF-8 '" + (scratch / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      std::filesystem::create_directories(scratch);
      if (std::system(command.c_str()) == 0) {
        // Has to be set before the second attempt, because the C library looks there for compiled
        // locales.
        setenv("LOCPATH", scratch.c_str(), 1);
        c_locale_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
      }
    }
  }
  // Runs at the end of the scope even when an assertion leaves the test early, so later tests do
  // not inherit the comma.
  ~CommaDecimalLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(previous_);
    unsetenv("LOCPATH");
  }
  bool CLocaleActive() const { return c_locale_; }

 private:
  std::string saved_;
  std::locale previous_;
  bool c_locale_ = false;
};

// The general form drops trailing zeros and turns to an exponent below 0.0001: that value stays
// plain, while 0.00001 becomes 1e-05. Rounding comes first, so 9999999.999999998 needs only 12
// digits to become 10000000. At 17 digits the stored double shows through, as 0.1 does with its
// final 1.
TEST(SerializeJson, NumbersFollowPrintfGeneralFormInTheCLocale) {
  struct Case {
    double x;
    // Expected both for the default precision and for an explicit 12.
    const char* twelve;
    const char* seventeen;
  } cases[] = {
      {0, "0", "0"},
      {-0.0, "-0", "-0"},
      {42, "42", "42"},
      {-10000000, "-10000000", "-10000000"},
      {0.1, "0.1", "0.10000000000000001"},
      {1.0 / 3, "0.333333333333", "0.33333333333333331"},
      {123456.789, "123456.789", "123456.789"},
      {1234567.25, "1234567.25", "1234567.25"},
      {0.0001, "0.0001", "0.0001"},
      {0.00001, "1e-05", "1.0000000000000001e-05"},
      {2.5e-7, "2.5e-07", "2.4999999999999999e-07"},
      {-1.5e-300, "-1.5e-300", "-1.5000000000000001e-300"},
      {9999999.999999998, "10000000", "9999999.9999999981"},
  };
  pexa_test::TestFolder folder;
  // Declared after the folder that may hold its compiled locale, so it is destroyed first and
  // restores the locales while the folder still exists.
  CommaDecimalLocale comma(folder.path() / "locale");
  // A failure that does not stop the test: the cases below still run under the C++ half of the
  // switch.
  if (!comma.CLocaleActive()) ADD_FAILURE() << "no comma-decimal C locale could be set up";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.twelve);
    EXPECT_EQ(SerializeJson(MakeJsonNumber(c.x)), c.twelve);
    EXPECT_EQ(SerializeJson(MakeJsonNumber(c.x), 12), c.twelve);
    EXPECT_EQ(SerializeJson(MakeJsonNumber(c.x), 17), c.seventeen);
    // Read back under the same locale, 17 digits give the very same double.
    double back = JsonParser(c.seventeen, 64, 1).Parse().number;
    EXPECT_EQ(back, c.x);
    // Needed beside the equality check, which cannot tell -0 from 0.
    EXPECT_EQ(std::signbit(back), std::signbit(c.x));
  }
  JsonValue point = MakeJsonPoint(0.5, 1.0 / 3);
  EXPECT_EQ(SerializeJson(point, 17), "[0.5,0.33333333333333331]");
  // Beyond 17 digits the text goes on with the exact binary value of the double, not with more
  // threes.
  EXPECT_EQ(SerializeJson(MakeJsonNumber(1.0 / 3), 40), "0.3333333333333333148296162562473909929395");
}

// Every number written as C's printf writes it with %.*g: random numbers over every magnitude
// the tree holds, the neighbours of powers of ten, exact halves at the rounding digit and whole
// numbers, at each precision from 1 to 17.
TEST(SerializeJson, NumbersAreExactlyPrintfsAtEveryPrecision) {
  std::vector<double> values;
  // A fixed seed makes the generator's sequence the same in each run.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-7, 6);
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  for (int k = -6; k <= 7; ++k) {
    const double p = std::pow(10.0, k);
    // Takes the power of ten and its three neighbours toward zero; the loop after it does the same
    // upward. Just below a power, rounding can carry into a new digit: the neighbour below 1000
    // becomes 1e+03 at precision 3.
    for (double x = p, n = 0; n < 4; ++n) {
      values.push_back(x);
      x = std::nextafter(x, 0.0);
    }
    for (double x = p, n = 0; n < 4; ++n) {
      values.push_back(x);
      x = std::nextafter(x, 1e300);
    }
  }
  // 0.125 is an exact tie at two digits, so the tie rule decides its last digit. 2.675 only looks
  // like one: its double lies slightly below, so three digits give 2.67.
  for (double half : {0.5, 1.5, 2.5, 0.125, 0.375, 1.25, 1.0625, 2.675, 9.5, 99.5, 1e-5, 9999999.5, 1e7})
    values.push_back(half);
  for (int n = 1; n < 3000; n += 7) values.push_back(n);
  for (double tiny : {9.999999e-6, 1.5e-300, 4.9e-324, 0.0}) values.push_back(tiny);
  // The upward neighbours of 10000000 lie outside the allowed range, and MakeJsonNumber would
  // throw on them.
  std::erase_if(values, [](double x) { return x > kMaxJsonNumberMagnitude; });
  for (int precision = 1; precision <= 17; ++precision) {
    for (double x : values) {
      // Each value is also tried negated, which covers -0 as well.
      for (double v : {x, -x}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", precision, v);
        ASSERT_EQ(SerializeJson(MakeJsonNumber(v), precision), expected) << "precision " << precision;
      }
    }
  }
}

// Members are added as type, msg, data but written as data, msg, type, since the map and not the
// insertion order decides. Array items keep their own order.
TEST(SerializeJson, WritesCompactTextWithMembersInKeyOrder) {
  JsonValue reply = MakeJsonObject();
  reply.members["type"] = MakeJsonString("success");
  reply.members["msg"] = MakeJsonString("");
  JsonValue data = MakeJsonObject();
  data.members["items"] = MakeJsonArray();
  data.members["empty"] = MakeJsonObject();
  JsonValue list = MakeJsonArray();
  list.items = {JsonValue(), MakeJsonBool(true), MakeJsonBool(false), MakeJsonNumber(-2.5), MakeJsonString("x")};
  data.members["list"] = list;
  reply.members["data"] = data;
  EXPECT_EQ(SerializeJson(reply),
            R"({"data":{"empty":{},"items":[],"list":[null,true,false,-2.5,"x"]},"msg":"","type":"success"})");
  EXPECT_EQ(SerializeJson(JsonValue()), "null");
}

// Quotes and backslashes get a backslash, and bytes below 0x20 become four lowercase hex digits,
// even newline and tab, which have shorter escapes in JSON. Slash, 0x7F and bytes that are not
// valid UTF-8 pass through unchanged, so the writer does not check encoding. The explicit length
// of 4 keeps the leading NUL in the input.
TEST(QuoteJsonString, EscapesOnlyQuotesBackslashesAndControlBytes) {
  struct Case {
    std::string bytes;
    std::string quoted;
  } cases[] = {
      {"", R"("")"},
      {"\t\n\"", R"("\u0009\u000a\"")"},
      {"a\\b/c", R"("a\\b/c")"},
      {std::string("\0\x1F\r\x7F", 4), "\"\\u0000\\u001f\\u000d\x7F\""},
      {"\xE4\xB8\xAD\xE6\x96\x87", "\"\xE4\xB8\xAD\xE6\x96\x87\""},
      {"\xFF\xC0 not UTF-8", "\"\xFF\xC0 not UTF-8\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(QuoteJsonString(c.bytes), c.quoted);
    // The same bytes serve as key and as value, which shows that both are quoted by the same
    // rules.
    JsonValue keyed = MakeJsonObject();
    keyed.members[c.bytes] = MakeJsonString(c.bytes);
    EXPECT_EQ(SerializeJson(keyed), "{" + c.quoted + ":" + c.quoted + "}");
  }
}

}  // namespace
