// The one time limit of a trap generate: every stage checks it where it loops, so a selection
// too complex to trap in time fails with one text instead of hanging the host.
#pragma once
#include <cstdint>

namespace pexa {

// Nanoseconds of the process's monotonic clock.
using TrapDeadline = int64_t;

inline constexpr int64_t kTrapTimeLimitMs = 30000;

int64_t TrapClockNow();
// The deadline of a generate starting at `start`.
TrapDeadline TrapDeadlineFrom(int64_t start);
// Throws "陷印计算耗时过长，已取消本次生成，请分区选择后重试" once `now` has reached the
// deadline; a null deadline is never reached.
void CheckTrapDeadlineAt(const TrapDeadline* deadline, int64_t now);
void CheckTrapDeadline(const TrapDeadline* deadline);

}  // namespace pexa
