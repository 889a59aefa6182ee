#include "artwork/craft/craft_suites.h"
#include "artwork/craft/fingerprint.h"
#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr int kMaxColorNesting = 7;
constexpr int16_t kMaxGradientStops = 1024;

void ReadCustomColor(const CraftSuites& suites, PaintColor& pc, const AICustomColorStyle& custom, std::string& fp) {
  pc.kind = 5;
  AppendFingerprintValue(fp, custom.color);
  AppendFingerprintNumber(fp, custom.tint);
  AICustomColor definition{};
  ThrowIfSdkError(HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColor, custom.color, &definition),
                  "读取专色定义");
  AppendFingerprintValue(fp, definition.kind);
  AppendFingerprintValue(fp, definition.flag);
  HostString name("");
  ThrowIfSdkError(HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColorName, custom.color, name.get()),
                  "读取专色名");
  AppendFingerprintText(fp, name.Utf8());
  pc.tintPercent = (1 - custom.tint) * 100;
  pc.flag = (definition.flag & 0x2) != 0;
  const double* v = definition.values;
  switch (definition.kind) {
    case kCustomFourColor:
      pc.spotModel = 1;
      for (int i = 0; i < 4; ++i) pc.comps[i] = v[i] * 100;
      break;
    case kCustomThreeColor:
      pc.spotModel = 2;
      for (int i = 0; i < 3; ++i) pc.comps[i] = v[i] * 255;
      break;
    case kCustomLabColor:
      pc.spotModel = 4;
      for (int i = 0; i < 3; ++i) pc.comps[i] = v[i];
      break;
    default:
      break;
  }
}

}  // namespace

void CraftSuites::ReadPaintColor(PaintColor& out, const AIColor& color, std::string& fp, int depth) {
  RequireOrThrow(depth <= kMaxColorNesting, "颜色嵌套过深");
  PaintColor pc;
  AppendFingerprintValue(fp, color.kind);
  switch (color.kind) {
    case kGrayColor:
      pc.kind = 3;
      pc.comps[0] = color.c.g.gray * 100;
      break;
    case kFourColor: {
      const AIFourColorStyle& f = color.c.f;
      pc.kind = 1;
      const double values[4] = {f.cyan, f.magenta, f.yellow, f.black};
      for (int i = 0; i < 4; ++i) pc.comps[i] = values[i] * 100;
      break;
    }
    case kThreeColor:
      pc.kind = 2;
      pc.comps[0] = color.c.rgb.red * 255;
      pc.comps[1] = color.c.rgb.green * 255;
      pc.comps[2] = color.c.rgb.blue * 255;
      break;
    case kPattern:
      pc.kind = 6;
      AppendFingerprintValue(fp, color.c.p.pattern);
      AppendFingerprintMatrix(fp, color.c.p.transform);
      break;
    case kCustomColor:
      ReadCustomColor(*this, pc, color.c.c, fp);
      break;
    case kGradient: {
      const AIGradientStyle& g = color.c.b;
      pc.kind = 7;
      AppendFingerprintValue(fp, g.gradient);
      AppendFingerprintPoint(fp, g.gradientOrigin);
      AppendFingerprintNumber(fp, g.gradientAngle);
      AppendFingerprintNumber(fp, g.gradientLength);
      AppendFingerprintMatrix(fp, g.matrix);
      AppendFingerprintNumber(fp, g.hiliteAngle);
      AppendFingerprintNumber(fp, g.hiliteLength);
      const AIGradientSuite* gradients = Gradient();
      RequireOrThrow(gradients->GetGradientStopCount != nullptr && gradients->GetNthGradientStop != nullptr,
                     "渐变色标接口不完整");
      int16_t count = 0;
      ThrowIfSdkError(HostCall(gradients, &AIGradientSuite::GetGradientStopCount, g.gradient, &count), "读取渐变色标");
      RequireOrThrow(count >= 0 && count <= kMaxGradientStops, "渐变色标过多");
      AppendFingerprintValue(fp, count);
      for (int16_t n = 0; n < count; ++n) {
        AIGradientStop stop{};
        ThrowIfSdkError(HostCall(gradients, &AIGradientSuite::GetNthGradientStop, g.gradient, n, &stop),
                        "读取渐变色标");
        AppendFingerprintNumber(fp, stop.rampPoint);
        AppendFingerprintNumber(fp, stop.midPoint);
        AppendFingerprintNumber(fp, stop.opacity);
        PaintColor stopColor;
        ReadPaintColor(stopColor, stop.color, fp, depth + 1);
      }
      break;
    }
    case kNoneColor:
      break;
    default:
      pc.kind = 8;
      break;
  }
  for (double c : pc.comps) AppendFingerprintNumber(fp, c);
  out = pc;
}

}  // namespace pexa
