#include "prepress/trap/trap_deadline.h"

#include <chrono>
#include <stdexcept>

namespace pexa {

int64_t TrapClockNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TrapDeadline TrapDeadlineFrom(int64_t start) { return start + kTrapTimeLimitMs * 1000000; }

void CheckTrapDeadlineAt(const TrapDeadline* deadline, int64_t now) {
  if (deadline != nullptr && now >= *deadline) {
    throw std::runtime_error("陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  }
}

void CheckTrapDeadline(const TrapDeadline* deadline) { CheckTrapDeadlineAt(deadline, TrapClockNow()); }

}  // namespace pexa
