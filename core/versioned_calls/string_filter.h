// The colour-name filters of the art query and bleed commands.
#pragma once
#include <string_view>

namespace pexa {

// True when the filter is empty or byte-equal (case-sensitive) to the candidate.
bool IsEmptyOrEqual(std::string_view filter, std::string_view candidate);

}  // namespace pexa
