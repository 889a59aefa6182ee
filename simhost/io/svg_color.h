// CSS colours as SVG files write them: the 147 keywords and "transparent", #rgb, #rgba,
// #rrggbb, #rrggbbaa, rgb() and rgba() (numbers or percentages, with commas or blanks and an
// alpha after "/"), hsl() and hsla() (hue in degrees, turns, radians or gradians). Keywords and
// functions are matched without regard to case. Components are clamped to 0..1.
#pragma once
#include <optional>
#include <string_view>

namespace simhost {

struct SvgColor {
  double r = 0, g = 0, b = 0;
  double alpha = 1;
  bool operator==(const SvgColor&) const = default;
};

// Absent when the text is no colour ("currentColor" is resolved by the caller).
std::optional<SvgColor> ParseSvgColor(std::string_view text);

}  // namespace simhost
