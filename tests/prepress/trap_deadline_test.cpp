/*
 * Pins the time limit of a trap run with explicit clock values in nanoseconds, so nothing has to
 * wait: one nanosecond short of thirty seconds passes, exactly thirty fails, and a null deadline
 * means no limit.
 */
#include "prepress/trap/trap_deadline.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

TEST(TrapDeadline, FailsOnceTheClockReachesThirtySecondsAfterTheStart) {
  const int64_t start = 5'000'000'000;
  const TrapDeadline deadline = TrapDeadlineFrom(start);
  EXPECT_NO_THROW(CheckTrapDeadlineAt(&deadline, start + 29'999'999'999));
  EXPECT_EQ(pexa_test::ThrownMessage([&] { CheckTrapDeadlineAt(&deadline, start + 30'000'000'000); }),
            "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  EXPECT_NO_THROW(CheckTrapDeadlineAt(nullptr, start + 60'000'000'000));
  // Already reached when the clock is read again.
  const TrapDeadline passed = TrapClockNow();
  EXPECT_THROW(CheckTrapDeadline(&passed), std::runtime_error);
}

}  // namespace
}  // namespace pexa
