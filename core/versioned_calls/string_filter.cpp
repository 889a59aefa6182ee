#include "core/versioned_calls/string_filter.h"

namespace pexa {

bool IsEmptyOrEqual(std::string_view filter, std::string_view candidate) {
  return filter.empty() || filter == candidate;
}

}  // namespace pexa
