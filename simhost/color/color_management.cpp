/*
 * Answers a colour conversion from the table of pinned results when space, components and target
 * all match exactly, and from the shared press otherwise, widening floats to doubles on the way in
 * and narrowing them on the way out.
 */
#include "simhost/color/color_management.h"

#include <algorithm>

#include "simhost/color/press.h"

namespace simhost {

void ColorManagement::Override(int32_t from, const Components& input, int32_t to, const Components& output) {
  overrides_[{from, input, to}] = output;
}

bool ColorManagement::Convert(int32_t from, const Components& input, int32_t to, Components& output) {
  conversions_.push_back({from, input, to});
  if (auto it = overrides_.find({from, input, to}); it != overrides_.end()) {
    output = it->second;
    return true;
  }
  Press::Values in{}, out{};
  std::copy(input.begin(), input.end(), in.begin());
  // The press writes to a local, so a failed conversion leaves the caller's output untouched.
  if (!Press::Shared().Convert(from, in, to, out)) return false;
  for (size_t i = 0; i < output.size(); ++i) output[i] = static_cast<float>(out[i]);
  return true;
}

}  // namespace simhost
