// The screen colour of a host colour, and the inks it prints with. Four-colour inks, and gray as
// black-only ink, are shown through the host's print profile (simhost/render/cmyk_profile.h); RGB
// and Lab paint separates into plates through the same profile. A custom colour's tint thins its
// inks, or mixes an RGB or Lab definition with white on screen.
#pragma once
#include <array>
#include <optional>

#include "simhost/document/document.h"

namespace simhost {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0 to 1
  bool operator==(const Rgb&) const = default;
};

// The four-colour inks (c, m, y, k, 0 to 1) a colour prints with: gray on the black plate, RGB and
// Lab separated through the print profile, a custom colour's inks thinned by its tint. Absent
// where DisplayColor is.
std::optional<std::array<double, 4>> InkAmounts(const Document& doc, const Color& color);

// The black-only ink (0 none, 1 solid) a colour prints as light as: a gray its own amount of
// black, any other colour that of its inks. Absent where DisplayColor is.
std::optional<double> BlackInkAmount(const Document& doc, const Color& color);

// Absent for none, for a gradient, and for a custom colour the document lacks. Values are clamped to 0..1.
std::optional<Rgb> DisplayColor(const Document& doc, const Color& color);

}  // namespace simhost
