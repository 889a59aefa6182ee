// Panel texts (UTF-8) made into the UTF-16 texts of windows and menus. Bytes that are not UTF-8
// throw "Invalid UI text"; an empty text converts to an empty one.
#pragma once
#include <string>
#include <string_view>

namespace pexa {

// Every byte is converted, zero bytes too.
std::u16string Utf8ToUiText(std::string_view utf8);
// The label for a Win32 popup menu: each '&' doubled, so that it shows instead of marking a key.
std::u16string MenuLabelText(std::string_view label);

}  // namespace pexa
