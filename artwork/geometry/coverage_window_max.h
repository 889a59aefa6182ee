// Running maximum of byte samples over a window of radius r, in one pass.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace pexa {

// The monotone queue: sample indices with their values, values falling from front to back.
struct WindowMaxEntry {
  int32_t index;
  uint8_t value;
};
using SlidingWindowScratch = std::vector<WindowMaxEntry>;

// For every l in [0, count), write(l, m) with m the largest read(j) over
// max(0, l - r) <= j <= min(count - 1, l + r). Each sample is read once, before anything is
// written at or after it, so read and write may share one buffer. The scratch grows to count
// entries and can be kept for many runs. A negative radius counts as 0.
template <typename Read, typename Write>
void SlidingWindowMax(int32_t radius, SlidingWindowScratch& scratch, int32_t count, Read&& read, Write&& write) {
  if (count <= 0) return;
  const int64_t r = std::max<int32_t>(radius, 0);
  if (scratch.size() < static_cast<size_t>(count)) scratch.resize(static_cast<size_t>(count));
  size_t front = 0;
  size_t back = 0;
  int32_t next = 0;
  for (int32_t l = 0; l < count; ++l) {
    const int64_t last = std::min<int64_t>(count - 1, l + r);
    for (; next <= last; ++next) {
      const uint8_t value = read(next);
      // An equal value yields to the newer index, which stays in the window longer.
      while (back > front && scratch[back - 1].value <= value) --back;
      scratch[back++] = {next, value};
    }
    while (scratch[front].index < l - r) ++front;
    write(l, scratch[front].value);
  }
}

}  // namespace pexa
