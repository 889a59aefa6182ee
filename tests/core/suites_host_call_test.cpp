/*
 * Checks calls through a table of function pointers, made either by typed member or by slot number
 * with a function type that the caller supplies. A filled table shows arguments and results
 * passing through. A table of null slots and a null table pointer show the substitute answers:
 * kUnimplementedCode for ASErr, zero or null for the other result types, and no effect for void.
 * Compile-time checks settle the result types and which calls are rejected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/suites/host_call.h"
#include "sdk/sp_basic.h"

namespace {
using pexa::HostCall;
using pexa::HostCallAt;

// A table laid out as host tables are: typed members, a reserved slot, a member declared const.
struct SampleSuite {
  ASErr (*Scale)(int32_t value, int16_t factor, double* out);  // 0
  ASBoolean (*IsEven)(int32_t value);                          // 1
  const char* (*Name)(int32_t value);                          // 2
  void (*Draw)(int32_t x, int32_t y);                          // 3
  SPSuiteFn reserved4;
  ASErr (*const Fixed)(int32_t* out);  // 5
};
// HostCallAt addresses slots by number, so padding or an inserted member would shift the positions
// used in the tests.
static_assert(sizeof(SampleSuite) == 6 * sizeof(SPSuiteFn));

// Draw returns nothing, so its calls are recorded here; tests clear the string before each use
// because it outlives them.
std::string gDrawn;

ASErr Scale(int32_t value, int16_t factor, double* out) {
  if (out == nullptr) return kBadParameterCode;
  *out = value * factor;
  // The sum differs from the product stored in out, so the two channels can be told apart: 20 and
  // 3 return 23 and store 60.
  return static_cast<ASErr>(value + factor);
}
ASBoolean IsEven(int32_t value) { return value % 2 == 0; }
const char* Name(int32_t value) { return value == 1 ? "one" : "other"; }
void Draw(int32_t x, int32_t y) { gDrawn += std::to_string(x) + "," + std::to_string(y) + ";"; }
ASErr Fixed(int32_t* out) {
  *out = 7;
  return kNoErr;
}

const SampleSuite kFull{Scale, IsEven, Name, Draw, nullptr, Fixed};
const SampleSuite kEmpty{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Whether HostCall accepts the member with these arguments.
template <auto Member, class... A>
concept Callable = requires(const SampleSuite* s, A... a) { HostCall(s, Member, a...); };

// The calls inside decltype are never evaluated; only their result types are examined.
static_assert(std::is_same_v<decltype(HostCall(&kFull, &SampleSuite::Scale, 1, 2, nullptr)), ASErr>);
static_assert(std::is_same_v<decltype(HostCall(&kFull, &SampleSuite::Draw, 1, 2)), void>);
static_assert(std::is_same_v<decltype(HostCallAt<void (*)(int32_t, int32_t)>(&kFull, 3, 1, 2)), void>);
// The const belongs to the member's type, so accepting the plain members does not by itself imply
// accepting this one.
static_assert(Callable<&SampleSuite::Fixed, int32_t*>);
static_assert(!Callable<&SampleSuite::Scale, const char*, int16_t, double*>);  // the member's type is checked
static_assert(!Callable<&SampleSuite::reserved4>);                              // a reserved slot has no form
// Draw takes two arguments, so a call with one must be rejected.
static_assert(!Callable<&SampleSuite::Draw, int32_t>);

TEST(HostCall, PassesArgumentsAndResultThroughTheTypedMember) {
  double scaled = 0;
  EXPECT_EQ(HostCall(&kFull, &SampleSuite::Scale, 20, int16_t{3}, &scaled), 23);
  EXPECT_EQ(scaled, 60);
  // This code comes from Scale itself, which shows that the null pointer reached the function
  // rather than being caught on the way.
  EXPECT_EQ(HostCall(&kFull, &SampleSuite::Scale, 1, int16_t{1}, nullptr), kBadParameterCode);
  EXPECT_EQ(HostCall(&kFull, &SampleSuite::IsEven, 4), 1);
  EXPECT_EQ(HostCall(&kFull, &SampleSuite::IsEven, 5), 0);
  EXPECT_STREQ(HostCall(&kFull, &SampleSuite::Name, 1), "one");
  int32_t fixed = 0;
  EXPECT_EQ(HostCall(&kFull, &SampleSuite::Fixed, &fixed), kNoErr);
  EXPECT_EQ(fixed, 7);
  gDrawn.clear();
  HostCall(&kFull, &SampleSuite::Draw, 3, -4);
  EXPECT_EQ(gDrawn, "3,-4;");
}

TEST(HostCall, AnEmptySlotOrTableAnswersUnimplementedAndTouchesNothing) {
  // The cast gives both list elements the same pointer type, which the braced list needs for its
  // type to be deduced.
  for (const SampleSuite* suite : {&kEmpty, static_cast<const SampleSuite*>(nullptr)}) {
    SCOPED_TRACE(suite == nullptr ? "null table" : "empty slots");
    double scaled = -1;
    EXPECT_EQ(HostCall(suite, &SampleSuite::Scale, 20, int16_t{3}, &scaled), kUnimplementedCode);
    EXPECT_EQ(scaled, -1);
    int32_t fixed = -1;
    EXPECT_EQ(HostCall(suite, &SampleSuite::Fixed, &fixed), kUnimplementedCode);
    EXPECT_EQ(fixed, -1);
    // The real function would answer 1 for 4, so 0 can only be the substitute answer.
    EXPECT_EQ(HostCall(suite, &SampleSuite::IsEven, 4), 0);
    EXPECT_EQ(HostCall(suite, &SampleSuite::Name, 1), nullptr);
    gDrawn.clear();
    HostCall(suite, &SampleSuite::Draw, 3, 4);
    EXPECT_EQ(gDrawn, "");
  }
}

TEST(HostCallAt, CallsThePositionInTheFormGivenAndAnswersUnimplementedWhenEmpty) {
  using ScaleFn = ASErr (*)(int32_t, int16_t, double*);
  using DrawFn = void (*)(int32_t, int32_t);
  double scaled = 0;
  EXPECT_EQ(HostCallAt<ScaleFn>(&kFull, 0, 5, int16_t{2}, &scaled), 7);
  EXPECT_EQ(scaled, 10);
  int32_t fixed = 0;
  // The reserved slot counts as position 4, which puts Fixed at 5.
  EXPECT_EQ(HostCallAt<ASErr (*)(int32_t*)>(&kFull, 5, &fixed), kNoErr);
  EXPECT_EQ(fixed, 7);
  gDrawn.clear();
  HostCallAt<DrawFn>(&kFull, 3, 1, 2);
  EXPECT_EQ(gDrawn, "1,2;");

  for (const void* table : {static_cast<const void*>(&kEmpty), static_cast<const void*>(nullptr)}) {
    SCOPED_TRACE(table == nullptr ? "null table" : "empty slots");
    scaled = -1;
    // A null or empty table must be noticed before the call, leaving scaled at the -1 set just
    // above.
    EXPECT_EQ(HostCallAt<ScaleFn>(table, 0, 5, int16_t{2}, &scaled), kUnimplementedCode);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(HostCallAt<ASBoolean (*)(int32_t)>(table, 1, 4), 0);
    gDrawn.clear();
    HostCallAt<DrawFn>(table, 3, 1, 2);
    EXPECT_EQ(gDrawn, "");
  }
  // A reserved slot is called only in a form the caller names.
  EXPECT_EQ(HostCallAt<ASErr (*)()>(&kFull, 4), kUnimplementedCode);
}

}  // namespace
