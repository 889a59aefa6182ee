#include "prepress/trap/trap_cms.h"

#include <cmath>

#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/trap/color_kinds.h"
#include "prepress/trap/ink.h"

namespace pexa {

TrapCms::TrapCms(CraftSuites& bundle, bool on) : suites(bundle), enabled(on) {
  if (!enabled) return;
  ThrowIfSdkError(conversion_.Acquire(suites.Basic(), kAIColorConversionSuite, kAIColorConversionSuiteVersion),
                  "获取 Illustrator CMS 颜色转换接口");
  const AICustomColorSuite* custom = suites.CustomColor();
  RequireOrThrow(Conversion() != nullptr && Conversion()->ConvertSampleColor != nullptr && custom != nullptr &&
                     custom->GetCustomColorSampleAppearance != nullptr && custom->GetCustomColorAppearance != nullptr,
                 "Illustrator CMS／专色转换接口不完整");
}

LabColor TrapCms::MeasureLab(const AIColor& color) {
  RequireOrThrow(enabled, "CMS 尚未启用");
  std::string key;
  PaintColor unused;
  suites.ReadPaintColor(unused, color, key, 0);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  int32_t space = 0;
  AISampleComponent input[4] = {};
  switch (KindOf(color)) {
    case HostColorKind::Custom:
      ThrowIfSdkError(HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColorSampleAppearance,
                               color.c.c.color, color.c.c.tint, &space, input),
                      "读取专色网点的 CMS 外观");
      break;
    case HostColorKind::FourColor: {
      const AIFourColorStyle& f = color.c.f;
      space = kAICMYKColorSpace;
      input[0] = static_cast<float>(f.cyan);
      input[1] = static_cast<float>(f.magenta);
      input[2] = static_cast<float>(f.yellow);
      input[3] = static_cast<float>(f.black);
      break;
    }
    case HostColorKind::ThreeColor: {
      const AIThreeColorStyle& rgb = color.c.rgb;
      space = kAIRGBColorSpace;
      input[0] = static_cast<float>(rgb.red);
      input[1] = static_cast<float>(rgb.green);
      input[2] = static_cast<float>(rgb.blue);
      break;
    }
    case HostColorKind::Gray:
      space = kAIMonoColorSpace;
      input[0] = static_cast<float>(1 - color.c.g.gray);
      break;
    default:
      RequireOrThrow(false, "该颜色没有可用于陷印的 CMS 实色值");
  }
  RequireOrThrow(space == kAICMYKColorSpace || space == kAIRGBColorSpace || space == kAIMonoColorSpace ||
                     space == kAILabColorSpace,
                 "专色返回了不支持的 CMS 色彩空间");
  for (float v : input) RequireOrThrow(std::isfinite(v), "CMS 输入包含无效颜色分量");

  AISampleComponent output[4] = {};
  AIColorConvertOptions options{0};
  ThrowIfSdkError(HostCall(Conversion(), &AIColorConversionSuite::ConvertSampleColor, space, input, kAILabColorSpace,
                           output, &options, nullptr),
                  "按当前文档颜色设置转换 Lab");
  LabColor lab{output[0], output[1], output[2]};
  RequireOrThrow(IsValidLab(lab), "CMS 返回的 Lab 范围无效");
  ++conversions;
  cache.emplace(std::move(key), lab);
  return lab;
}

AIColor TrapCms::SeparateToFourColor(int32_t space, const AISampleComponent input[4], const char* stage) {
  AISampleComponent output[4] = {};
  AIColorConvertOptions options{0};
  ThrowIfSdkError(HostCall(Conversion(), &AIColorConversionSuite::ConvertSampleColor, space, input, kAICMYKColorSpace,
                           output, &options, nullptr),
                  stage);
  for (float v : output) RequireOrThrow(std::isfinite(v) && v >= 0 && v <= 1, "CMS 返回无效的 CMYK 分色值");
  return FourColorOf(output[0], output[1], output[2], output[3]);
}

AIColor TrapCms::ToProcessColor(const AIColor& color) {
  RequireOrThrow(enabled, "CMS 尚未启用");
  if (KindOf(color) == HostColorKind::Custom) {
    int32_t space = 0;
    double values[4] = {};
    ThrowIfSdkError(HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColorAppearance, color.c.c.color,
                             color.c.c.tint, &space, values),
                    "读取全局印刷色的实际网点");
    if (space == kCustomFourColor) return FourColorOf(values[0], values[1], values[2], values[3]);
    RequireOrThrow(space == kCustomThreeColor || space == kCustomLabColor, "CMS 未返回有效印刷色");
    // RGB and Lab definitions print as the document's separation of what the colour management
    // takes in (a Lab one as its Lab, not its screen colour).
    int32_t sampleSpace = 0;
    AISampleComponent sample[4] = {};
    ThrowIfSdkError(HostCall(suites.CustomColor(), &AICustomColorSuite::GetCustomColorSampleAppearance, color.c.c.color,
                             color.c.c.tint, &sampleSpace, sample),
                    "读取专色网点的 CMS 外观");
    if (sampleSpace == kAILabColorSpace) return SeparateToFourColor(kAILabColorSpace, sample, "读取 Lab 的文档分色值");
    RequireOrThrow(sampleSpace == kAIRGBColorSpace, "CMS 未返回有效印刷色");
    return SeparateToFourColor(kAIRGBColorSpace, sample, "读取 RGB 的文档分色值");
  }
  switch (KindOf(color)) {
    case HostColorKind::FourColor:
      return color;
    case HostColorKind::Gray:
      return FourColorOf(0, 0, 0, color.c.g.gray);
    case HostColorKind::ThreeColor: {
      const AIThreeColorStyle& rgb = color.c.rgb;
      AISampleComponent input[4] = {static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                                    static_cast<float>(rgb.blue), 0};
      return SeparateToFourColor(kAIRGBColorSpace, input, "读取 RGB 的文档分色值");
    }
    default:
      RequireOrThrow(false, "CMS 未返回有效印刷色");
  }
  return color;
}

}  // namespace pexa
