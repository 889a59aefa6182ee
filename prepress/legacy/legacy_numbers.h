// Number rules shared by the older "Trap" and "Bleed" selectors.
#pragma once
#include <string>

namespace pexa {

// Half away from zero: 0.5 added to a non-negative value (subtracted from a negative one), then
// truncated. The result stays a double so that callers clamp before converting to an integer.
double RoundHalfAway(double value);

// At most six significant digits, no trailing zeros, "C" locale whatever the process's
// ("0.283465", "300", "212.132"): the form a default stream gives a double.
std::string FormatSixDigits(double value);

}  // namespace pexa
