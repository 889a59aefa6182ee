#include "simhost/render/display_color.h"

#include <algorithm>

#include "simhost/render/cmyk_profile.h"
#include "simhost/render/lab_color.h"

namespace simhost {
namespace {

double Unit(double v) { return v > 0 ? std::min(v, 1.0) : 0; }  // NaN becomes 0

Rgb FromCmyk(double c, double m, double y, double k) { return CmykToScreen(Unit(c), Unit(m), Unit(y), Unit(k)); }

}  // namespace

std::optional<Rgb> DisplayColor(const Document& doc, const Color& color) {
  const auto& v = color.values;
  switch (color.kind) {
    case Color::Kind::None:
      return std::nullopt;
    case Color::Kind::Gray:
      return FromCmyk(0, 0, 0, v[0]);  // as the press prints it: black ink only
    case Color::Kind::Cmyk:
      return FromCmyk(v[0], v[1], v[2], v[3]);
    case Color::Kind::Rgb:
      return Rgb{Unit(v[0]), Unit(v[1]), Unit(v[2])};
    case Color::Kind::Custom: {
      const CustomColor* custom = doc.customColor(color.custom);
      if (custom == nullptr) return std::nullopt;
      double strength = 1 - Unit(color.tint);
      const auto& d = custom->values;
      if (custom->model == CustomColor::Model::Cmyk)
        return FromCmyk(Unit(d[0]) * strength, Unit(d[1]) * strength, Unit(d[2]) * strength, Unit(d[3]) * strength);
      auto mix = [&](double c) { return 1 - (1 - Unit(c)) * strength; };
      if (custom->model == CustomColor::Model::Lab) {
        const Rgb full = LabToScreen(d[0], d[1], d[2]);
        return Rgb{mix(full.r), mix(full.g), mix(full.b)};
      }
      return Rgb{mix(d[0]), mix(d[1]), mix(d[2])};
    }
    case Color::Kind::Gradient:
      return std::nullopt;  // no single colour: the renderer paints its ramp
  }
  return std::nullopt;
}

std::optional<std::array<double, 4>> InkAmounts(const Document& doc, const Color& color) {
  const auto& v = color.values;
  switch (color.kind) {
    case Color::Kind::Gray: return std::array<double, 4>{0, 0, 0, Unit(v[0])};
    case Color::Kind::Cmyk: return std::array<double, 4>{Unit(v[0]), Unit(v[1]), Unit(v[2]), Unit(v[3])};
    case Color::Kind::Rgb: return SeparateRgb(Unit(v[0]), Unit(v[1]), Unit(v[2]));
    case Color::Kind::Custom: {
      const CustomColor* custom = doc.customColor(color.custom);
      if (custom == nullptr) return std::nullopt;
      double strength = 1 - Unit(color.tint);
      const auto& d = custom->values;
      std::array<double, 4> ink;
      if (custom->model == CustomColor::Model::Cmyk)
        ink = {Unit(d[0]), Unit(d[1]), Unit(d[2]), Unit(d[3])};
      else if (custom->model == CustomColor::Model::Lab)
        ink = SeparateLab(d[0], d[1], d[2]);
      else
        ink = SeparateRgb(Unit(d[0]), Unit(d[1]), Unit(d[2]));
      for (double& i : ink) i *= strength;
      return ink;
    }
    case Color::Kind::None:
    case Color::Kind::Gradient: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<double> BlackInkAmount(const Document& doc, const Color& color) {
  if (color.kind == Color::Kind::Gray) return Unit(color.values[0]);
  auto inks = InkAmounts(doc, color);
  if (!inks) return std::nullopt;
  return BlackOnlyInk(*inks);
}

}  // namespace simhost
