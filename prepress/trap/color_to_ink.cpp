#include "prepress/trap/color_to_ink.h"

#include <algorithm>

#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/trap/color_kinds.h"

namespace pexa {
namespace {

Ink Unsupported(Ink ink = {}) {
  ink.unsupported = 1;
  return ink;
}

void WriteProcess(Ink& ink, double c, double m, double y, double k) {
  ink.inks[kCyanPlate] = c;
  ink.inks[kMagentaPlate] = m;
  ink.inks[kYellowPlate] = y;
  ink.inks[kBlackPlate] = k;
}

}  // namespace

Ink ColorToInk(CraftSuites& suites, TrapCms& cms, const TrapSettings& settings, const AIColor& hostColor) {
  // Patterns, gradients and no paint have no plates: nothing to read (a gradient's stops included).
  HostColorKind hostKind = KindOf(hostColor);
  if (hostKind != HostColorKind::Gray && hostKind != HostColorKind::FourColor &&
      hostKind != HostColorKind::ThreeColor && hostKind != HostColorKind::Custom)
    return Unsupported();
  std::string unused;
  PaintColor paint;
  suites.ReadPaintColor(paint, hostColor, unused, 0);
  bool custom = static_cast<PaintColorKind>(paint.kind) == PaintColorKind::Custom;
  auto model = static_cast<PaintColorKind>(custom ? paint.spotModel : paint.kind);
  double tint = custom ? paint.tintPercent / 100 : 1;
  const double* v = paint.comps;

  Ink ink;
  double c = 0, m = 0, y = 0, k = 0;
  bool processAmounts = true;
  switch (model) {
    case PaintColorKind::FourColor:
      c = v[0] / 100, m = v[1] / 100, y = v[2] / 100, k = v[3] / 100;
      break;
    case PaintColorKind::Gray:
      k = v[0] / 100;
      break;
    case PaintColorKind::ThreeColor:
      k = 1 - std::max({v[0], v[1], v[2]}) / 255;
      if (k < 0.999999) {
        c = (1 - v[0] / 255 - k) / (1 - k);
        m = (1 - v[1] / 255 - k) / (1 - k);
        y = (1 - v[2] / 255 - k) / (1 - k);
      }
      break;
    case PaintColorKind::Lab:
      if (!custom) return Unsupported();
      processAmounts = false;
      ink.density = 1.7 * std::max(0.0, 1 - v[0] / 100) * tint;
      break;
    default:
      return Unsupported();
  }
  if (processAmounts) ink.density = (0.61 * c + 0.76 * m + 0.16 * y + 1.7 * k) * tint;

  if (custom) {
    AICustomColor definition{};
    ThrowIfSdkError(
        HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColor, hostColor.c.c.color, &definition),
        "读取陷印专色类型");
    if ((definition.flag & kCustomRegistrationColor) != 0) return Unsupported(ink);
    if ((definition.flag & kCustomSpotColor) != 0) {
      ink.spot = 1;
      ink.inks[SpotPlate(hostColor.c.c.color)] = tint;
    } else if (!processAmounts && !cms.enabled) {
      // A global Lab colour has no plates until the colour management separates it.
      return Unsupported(ink);
    } else {
      WriteProcess(ink, c * tint, m * tint, y * tint, k * tint);
    }
  } else {
    WriteProcess(ink, c, m, y, k);
  }

  if (cms.enabled && !ink.spot) {
    AIColor process = cms.ToProcessColor(hostColor);
    const AIFourColorStyle& f = process.c.f;
    WriteProcess(ink, f.cyan, f.magenta, f.yellow, f.black);
  }
  double black = InkAmount(ink, kBlackPlate);
  ink.dark = !ink.spot && black + 1e-7 >= 0.85;

  if (cms.enabled) {
    ink.lab = cms.MeasureLab(hostColor);
    ink.hasLab = 1;
    double under = std::max({InkAmount(ink, kCyanPlate), InkAmount(ink, kMagentaPlate), InkAmount(ink, kYellowPlate)});
    ink.richBlack = !ink.spot && black + 1e-7 >= settings.blackThreshold &&
                    (hostKind == HostColorKind::FourColor || hostKind == HostColorKind::Custom) && under > 0.005;
    if (ink.richBlack && settings.pullback) {
      ink.blackLab = cms.MeasureLab(FourColorOf(0, 0, 0, black));
    }
  }
  return ink;
}

}  // namespace pexa
