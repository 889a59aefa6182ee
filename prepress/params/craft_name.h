// The names the craft requests carry (output layer, spot colour): blanks cut from both ends, then
// 1 to 80 characters as the host's Unicode string counts them (UTF-16 units), and no control byte.
// Each caller names its own two refusals; a failure throws a runtime error with that text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pexa {

inline constexpr std::size_t kMaxCraftNameUnits = 80;

// The refusals of one kind of name: a wrong length (empty included), and a byte below 0x20.
struct CraftNameTexts {
  const char* length;
  const char* control;
};

// `raw` without leading and trailing spaces, tabs, carriage returns and line feeds, once it
// passes the length and the control-byte checks, in that order.
std::string CleanCraftName(std::string_view raw, const CraftNameTexts& texts);

}  // namespace pexa
