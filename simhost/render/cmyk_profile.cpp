#include "simhost/render/cmyk_profile.h"

#include <algorithm>
#include <stdexcept>

#include "simhost/color/press.h"
#include "simhost/render/display_color.h"

namespace simhost {

namespace {

Press::Values Through(int32_t from, const Press::Values& input, int32_t to) {
  Press::Values out{};
  if (!Press::Shared().Convert(from, input, to, out))
    throw std::runtime_error("no CMYK print profile: cannot open " + CmykProfilePath());
  return out;
}

double Unit(double v) { return v > 0 ? std::min(v, 1.0) : 0; }  // NaN becomes 0

}  // namespace

Rgb CmykToScreen(double c, double m, double y, double k) {
  const Press::Values rgb = Through(4, {c, m, y, k}, 2);
  return {Unit(rgb[0]), Unit(rgb[1]), Unit(rgb[2])};
}

std::array<double, 4> SeparateRgb(double r, double g, double b) {
  Press::Values inks = Through(2, {r, g, b, 0}, 4);
  for (double& v : inks) v = Unit(v);
  return inks;
}

std::array<double, 4> SeparateLab(double l, double a, double b) {
  Press::Values inks = Through(7, {l, a, b, 0}, 4);
  for (double& v : inks) v = Unit(v);
  return inks;
}

double BlackOnlyInk(const std::array<double, 4>& inks) { return 1 - Through(4, inks, 1)[0]; }

}  // namespace simhost
