// The renderer's colours of the host's press (simhost/color/press.h), the profile the colour
// conversion suite measures with: inks shown on screen (relative colorimetric with black point
// compensation into sRGB), paint separated into the four plates, and the black-only ink a colour
// prints as light as. Each throws std::runtime_error when the print profile cannot be opened.
#pragma once
#include <array>

namespace simhost {

struct Rgb;

// c, m, y, k from 0 to 1.
Rgb CmykToScreen(double c, double m, double y, double k);

// The inks (c, m, y, k, 0 to 1) of an sRGB colour (0 to 1) and of a Lab colour (D50).
std::array<double, 4> SeparateRgb(double r, double g, double b);
std::array<double, 4> SeparateLab(double l, double a, double b);

// The amount of black-only ink (0 none, 1 solid) whose lightness is that of the inks.
double BlackOnlyInk(const std::array<double, 4>& inks);

}  // namespace simhost
