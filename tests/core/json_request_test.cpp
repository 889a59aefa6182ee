/*
 * Checks the helpers that validate request fields and the one that prints unsigned integers. Most
 * tests run a table in which the expected message is empty for accepted input, and ThrownMessage
 * turns each call into that string. Where a row is accepted, the value that the helper returned is
 * compared too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/json_request.h"
#include "core/json/number_text.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;

using pexa_test::ThrownMessage;

// Names match whole and in their own case, so "prob", "exactly" and "Probe" are all refused.
// Members are kept in key order, so when both "b" and "a" are unknown the message names "a",
// although "b" was added first.
TEST(RequireOnlyKeys, AcceptsOnlyWholeNamesOfTheList) {
  struct Case {
    const char* allowed;
    std::vector<std::string> keys;
    const char* message;
  } cases[] = {
      {"protocol|probe|items|exact", {"items", "exact", "protocol", "probe"}, ""},
      {"protocol|probe|items|exact", {}, ""},
      {"", {}, ""},
      // A key spanning a separator is not a name of the list.
      {"protocol|probe|items|exact", {"probe|items"}, "Unknown field: probe|items"},
      {"protocol|probe|items|exact", {"prob"}, "Unknown field: prob"},
      {"protocol|probe|items|exact", {"exactly"}, "Unknown field: exactly"},
      {"protocol|probe|items|exact", {"Probe"}, "Unknown field: Probe"},
      {"protocol|probe|items|exact", {""}, "Unknown field: "},
      {"x|y", {"b", "a"}, "Unknown field: a"},
      {"x|y", {"x", "z", "y"}, "Unknown field: z"},
      {"solo", {"solo"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allowed);
    JsonValue v = MakeJsonObject();
    // Null values suffice, since only the keys are examined.
    for (const auto& key : c.keys) v.members[key] = JsonValue();
    EXPECT_EQ(ThrownMessage([&] { RequireOnlyKeys(v, c.allowed); }), c.message);
  }
  // Neither value has members, so a check of the keys alone would let both pass; the kind has to
  // be checked as well.
  EXPECT_EQ(ThrownMessage([] { RequireOnlyKeys(MakeJsonArray(), "a"); }), "Expected object");
  EXPECT_EQ(ThrownMessage([] { RequireOnlyKeys(JsonValue(), "a"); }), "Expected object");
}

// Length and characters have separate messages: 64 bytes pass, while 65 or none are an invalid
// identifier. The explicit length of 3 keeps the embedded NUL in the string, and it is refused as
// a character, not taken for the end.
TEST(RequireIdentifier, AcceptsShortAsciiNamesInTheirOwnCase) {
  const std::string letters = "Identifier must use letters, digits, . _ -";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"layer-1.main_A", ""},
      {std::string(64, 'z'), ""},
      {"", "Invalid identifier"},
      {std::string(65, 'z'), "Invalid identifier"},
      {"two words", letters},
      {"caf\xC3\xA9", letters},
      {"a/b", letters},
      {std::string("a\0b", 3), letters},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string result;
    EXPECT_EQ(ThrownMessage([&] { result = RequireIdentifier(MakeJsonString(c.text)); }), c.message);
    if (c.message.empty()) {
      EXPECT_EQ(result, c.text);
    }
  }
  EXPECT_EQ(ThrownMessage([] { RequireIdentifier(MakeJsonNumber(1)); }), "Expected string");
}

// The bounds are inclusive. 2147483648 is one above INT32_MAX yet exact as a double, so the range
// has to be checked before the conversion, which would be undefined for it, for NaN and for
// infinity.
TEST(ToIntegerInRange, PassesOnlyIntegralValuesWithinTheBounds) {
  struct Case {
    double x;
    int lo, hi;
    bool accepted;
  } cases[] = {{10, 0, 10, true},    {0, 0, 10, true},      {-0.0, 0, 10, true},
               {2.5, 0, 10, false},  {-1, 0, 10, false},    {11, 0, 10, false},
               {std::nan(""), 0, 10, false}, {std::numeric_limits<double>::infinity(), 0, 10, false},
               {-2147483648.0, INT32_MIN, INT32_MAX, true}, {2147483648.0, INT32_MIN, INT32_MAX, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // No accepted row expects this value, so a result that was never assigned shows up.
    int result = -99;
    EXPECT_EQ(ThrownMessage([&] { result = ToIntegerInRange(c.x, c.lo, c.hi); }),
              c.accepted ? "" : "Integer out of range");
    if (c.accepted) {
      EXPECT_EQ(result, static_cast<int>(c.x));
    }
  }
}

TEST(FormatUnsigned, WritesPlainDigits) {
  EXPECT_EQ(FormatUnsigned(0), "0");
  EXPECT_EQ(FormatUnsigned(1000000), "1000000");
  // A detour through double would round this to 18446744073709551616.
  EXPECT_EQ(FormatUnsigned(UINT64_MAX), "18446744073709551615");
}

}  // namespace
