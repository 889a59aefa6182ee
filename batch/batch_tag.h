// The panel's locator tags on art: names beginning with "pexaBatch_", at most 30 bytes of ASCII
// letters, digits and "_", holding a text token.
#pragma once
#include <string_view>

namespace pexa {

bool IsBatchTagName(std::string_view tag);

}  // namespace pexa
