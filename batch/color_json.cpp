#include "batch/color_json.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/suite_acquire.h"

namespace pexa {
namespace {

AIUnicodeStringHandle NameOf(const JsonValue& color, HostString* name) {
  *name = HostString(AsJsonString(RequireMember(color, "name")));
  return name->get();
}

void ReadSpotColor(PaletteSuiteBundle& bundle, const JsonValue& color, AIColor* out) {
  if (bundle.customColor == nullptr)
    ThrowIfSdkError(AcquireSuite(bundle.basic, kAICustomColorSuite, kAICustomColorSuiteVersion, &bundle.customColor),
                    "读取专色接口失败");
  out->kind = kCustomColor;
  out->c.c.tint = 1 - ReadColorComponent(color, "tint", 100);
  HostString name;
  AICustomColorHandle found = nullptr;
  ThrowIfSdkError(HostCall(static_cast<const AICustomColorSuite*>(bundle.customColor),
                           &AICustomColorSuite::GetCustomColorByName, NameOf(color, &name), &found),
                  "未找到专色");
  RequireOrThrow(found != nullptr, "专色引用无效");
  out->c.c.color = found;
}

void ReadGradientColor(PaletteSuiteBundle& bundle, const JsonValue& color, AIColor* out) {
  ThrowIfSdkError(bundle.gradient.Acquire(bundle.basic), "读取渐变接口失败");
  out->kind = kGradient;
  out->c.b.matrix.a = 1;
  out->c.b.matrix.d = 1;
  HostString name;
  AIGradientHandle found = nullptr;
  ThrowIfSdkError(LookUpGradient(bundle.gradient, NameOf(color, &name), &found), "未找到渐变");
  RequireOrThrow(found != nullptr, "渐变引用无效");
  out->c.b.gradient = found;
}

}  // namespace

double ReadColorComponent(const JsonValue& color, std::string_view key, double maximum) {
  const double value = AsJsonNumber(RequireMember(color, key));
  RequireOrThrow(std::isfinite(value) && value >= 0 && value <= maximum, "颜色分量超出范围：" + std::string(key));
  return value / maximum;
}

AIColor ParseColorJson(PaletteSuiteBundle& bundle, const JsonValue& color) {
  AIColor out;
  std::memset(&out, 0, sizeof out);
  const std::string kind = AsJsonString(RequireMember(color, "typename"));
  if (kind == "RGBColor") {
    out.kind = kThreeColor;
    out.c.rgb.red = ReadColorComponent(color, "red", 255);
    out.c.rgb.green = ReadColorComponent(color, "green", 255);
    out.c.rgb.blue = ReadColorComponent(color, "blue", 255);
  } else if (kind == "CMYKColor") {
    out.kind = kFourColor;
    out.c.f.cyan = ReadColorComponent(color, "cyan", 100);
    out.c.f.magenta = ReadColorComponent(color, "magenta", 100);
    out.c.f.yellow = ReadColorComponent(color, "yellow", 100);
    out.c.f.black = ReadColorComponent(color, "black", 100);
  } else if (kind == "GrayColor") {
    out.kind = kGrayColor;
    out.c.g.gray = ReadColorComponent(color, "gray", 100);
  } else if (kind == "SpotColor") {
    ReadSpotColor(bundle, color, &out);
  } else if (kind == "GradientColor") {
    ReadGradientColor(bundle, color, &out);
  } else if (kind == "NoColor") {
    out.kind = kNoneColor;
  } else {
    throw std::runtime_error("不支持的颜色类型");
  }
  return out;
}

}  // namespace pexa
