/*
 * Checks the JSON value tree by itself, without parser or writer: the range that numbers must
 * keep, the strictness of the accessors, the order of members and the independence of copies.
 * ThrownMessage turns each accessor call into a string, empty when nothing was thrown, so accepted
 * and refused kinds are compared in the same way. Optional readers fall back to their default only
 * when the key is absent, never when its value has the wrong kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/json/json_value.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;

using pexa_test::ThrownMessage;

// Members are assigned one by one, so a key listed twice would keep its last value.
JsonValue ObjectWith(std::initializer_list<std::pair<const char*, JsonValue>> members) {
  JsonValue v = MakeJsonObject();
  for (const auto& [key, value] : members) v.members[key] = value;
  return v;
}

// The range includes both of its ends. Doubles near 10000000 lie about 2e-9 apart, so adding 1e-8
// gives a distinct value just outside, and it is refused.
TEST(JsonValue, NumbersOutsideTheRangeOrNotFiniteAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    bool accepted;
  } cases[] = {{1e7, true},      {-1e7, true},  {0.5, true},  {10000001, false}, {-10000001, false},
               {1e7 + 1e-8, false}, {inf, false}, {-inf, false}, {std::nan(""), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The comparison runs inside the guarded call, so it is skipped when the number is refused;
    // NaN, which equals nothing, never reaches it.
    std::string message = ThrownMessage([&] { EXPECT_EQ(MakeJsonNumber(c.x).number, c.x); });
    EXPECT_EQ(message, c.accepted ? "" : "Numeric result out of range");
  }
  EXPECT_TRUE(std::signbit(MakeJsonNumber(-0.0).number));
  // One coordinate out of range refuses the whole point.
  EXPECT_EQ(ThrownMessage([] { MakeJsonPoint(1, 20000000); }), "Numeric result out of range");
  // A type of the test's own shows that the one-argument form works with x and y members and not
  // just with one fixed point type.
  struct Point {
    double x, y;
  };
  JsonValue point = MakeJsonPoint(Point{1.5, -2});
  ASSERT_EQ(point.kind, JsonKind::kArray);
  ASSERT_EQ(point.items.size(), 2u);
  EXPECT_EQ(point.items[0].number, 1.5);
  EXPECT_EQ(point.items[1].number, -2);
}

TEST(JsonValue, AccessorsNeverCoerceAKind) {
  // One value of each kind. The number 1, the string "1" and true are the ones a lenient accessor
  // would turn into one another.
  const JsonValue values[] = {JsonValue(), MakeJsonNumber(1), MakeJsonString("1"), MakeJsonBool(true),
                              MakeJsonArray(), MakeJsonObject()};
  for (const JsonValue& v : values) {
    SCOPED_TRACE(static_cast<int>(v.kind));
    EXPECT_EQ(ThrownMessage([&] { AsJsonString(v); }), v.kind == JsonKind::kString ? "" : "Expected string");
    EXPECT_EQ(ThrownMessage([&] { AsJsonNumber(v); }), v.kind == JsonKind::kNumber ? "" : "Expected number");
    EXPECT_EQ(ThrownMessage([&] { AsJsonBool(v); }), v.kind == JsonKind::kBool ? "" : "Expected boolean");
    // Lookups accept every kind: a value that is no object just has no member, so RequireMember
    // reports the field as missing and OptionalNumber gives its default.
    EXPECT_FALSE(HasMember(v, "x"));
    EXPECT_EQ(ThrownMessage([&] { RequireMember(v, "x"); }), "Missing field: x");
    EXPECT_EQ(OptionalNumber(v, "x", 5), 5);
  }
  EXPECT_EQ(AsJsonString(MakeJsonString("ab")), "ab");
  EXPECT_EQ(AsJsonNumber(MakeJsonNumber(-3.25)), -3.25);
  EXPECT_TRUE(AsJsonBool(MakeJsonBool(true)));
}

// A key that is present with null is not treated as absent: it throws for its kind, where a
// missing key such as "other" yields the default.
TEST(JsonValue, OptionalReadersTreatAPresentNullAsPresent) {
  JsonValue v = ObjectWith({{"limit", JsonValue()}, {"name", MakeJsonString("n")}, {"on", MakeJsonBool(true)},
                            {"size", MakeJsonNumber(2)}});
  EXPECT_EQ(ThrownMessage([&] { OptionalNumber(v, "limit", 5); }), "Expected number");
  EXPECT_EQ(ThrownMessage([&] { OptionalNumber(v, "name", 5); }), "Expected number");
  EXPECT_EQ(ThrownMessage([&] { OptionalNumber(v, "on", 5); }), "Expected number");
  EXPECT_EQ(ThrownMessage([&] { OptionalString(v, "size", "d"); }), "Expected string");
  EXPECT_EQ(ThrownMessage([&] { OptionalBool(v, "limit", false); }), "Expected boolean");
  EXPECT_EQ(OptionalNumber(v, "size", 5), 2);
  EXPECT_EQ(OptionalString(v, "name", "d"), "n");
  EXPECT_EQ(OptionalString(v, "other", "d"), "d");
  EXPECT_TRUE(OptionalBool(v, "on", false));
  EXPECT_TRUE(OptionalBool(v, "other", true));
  // Comparing addresses shows that the stored member itself is returned, not a copy.
  EXPECT_EQ(&RequireMember(v, "size"), &v.members.at("size"));
}

// The limit is inclusive, and an empty array passes even a limit of 0. A value that is no array
// gets the same message as an array that is too long.
TEST(JsonValue, ArrayLimitCountsItemsAndRefusesOtherKinds) {
  JsonValue array = MakeJsonArray();
  for (int i = 0; i < 3; ++i) array.items.push_back(MakeJsonNumber(i));
  EXPECT_EQ(&AsArrayAtMost(array, 3), &array.items);
  EXPECT_EQ(ThrownMessage([&] { AsArrayAtMost(array, 2); }), "Array limit exceeded");
  EXPECT_EQ(ThrownMessage([&] { AsArrayAtMost(MakeJsonArray(), 0); }), "");
  EXPECT_EQ(ThrownMessage([&] { AsArrayAtMost(MakeJsonObject(), 10); }), "Array limit exceeded");
}

// Order goes by unsigned byte: "B" is 0x42 and comes before "a" at 0x61, while the accented letter
// starts with 0xC3 and follows all ASCII keys. The empty key comes first.
TEST(JsonValue, MembersAreKeptInByteOrderAndReplacedOnReassignment) {
  JsonValue v = MakeJsonObject();
  for (const char* key : {"b", "\xC3\xA9", "ab", "B", "a", ""}) v.members[key] = MakeJsonString(key);
  // Reassignment may change the kind; the key keeps its single place in the order.
  v.members["b"] = MakeJsonNumber(7);
  std::string order;
  for (const auto& [key, value] : v.members) order += "[" + key + "]";
  EXPECT_EQ(order, "[][B][a][ab][b][\xC3\xA9]");
  EXPECT_EQ(v.members.at("b").kind, JsonKind::kNumber);
}

TEST(JsonValue, CopiesAreDeepAndIndependent) {
  JsonValue inner = MakeJsonArray();
  inner.items.push_back(MakeJsonString("x"));
  JsonValue original = ObjectWith({{"list", inner}});
  JsonValue copy = original;
  // Changes a string two levels down, which would show through in the original if the copy shared
  // its nested values.
  copy.members["list"].items[0].text = "changed";
  copy.members["extra"] = JsonValue();
  EXPECT_EQ(original.members.at("list").items[0].text, "x");
  EXPECT_EQ(original.members.size(), 1u);
  // From here on only the target is read, since a moved-from value has no promised content.
  JsonValue moved = std::move(copy);
  EXPECT_EQ(moved.members.at("list").items[0].text, "changed");
}

}  // namespace
