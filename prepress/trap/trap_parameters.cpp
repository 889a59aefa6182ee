/*
 * Turns the request's fields into one parameter record and throws at the first check that fails.
 * Percentages are divided by 100 before they are checked, so the ranges in the code are fractions,
 * while lengths stay in millimetres. The order of reading matters near the end: the sampling
 * checks read the `images` switch already stored, and the white-background check depends on both.
 */
#include "prepress/trap/trap_parameters.h"

#include "core/errors.h"
#include "core/json/json_request.h"
#include "prepress/params/craft_name.h"
#include "prepress/params/image_background_input.h"
#include "prepress/params/request_fields.h"

namespace pexa {
namespace {

constexpr char kDistanceText[] = "陷印距离必须在 0.01–5 mm 之间";

bool IsTrapDistance(double mm) { return InClosedRange(mm, 0.01, 5); }

void ReadWidths(const JsonValue& input, TrapSettings& settings) {
  // All three distances are read before any is range-checked, so a missing field is reported ahead
  // of a bad value.
  settings.distance = RequireNumberField(input, "distance");
  settings.blackDistance = RequireNumberField(input, "blackDistance");
  settings.spotDistance = RequireNumberField(input, "spotDistance");
  for (double mm : {settings.distance, settings.blackDistance, settings.spotDistance}) {
    RequireOrThrow(IsTrapDistance(mm), kDistanceText);
  }
  // 150 becomes the factor 1.5; the limits 0.1 and 4 below are the 10 and 400% of the message.
  settings.horizontal = RequireNumberField(input, "horizontal") / 100;
  settings.vertical = RequireNumberField(input, "vertical") / 100;
  RequireOrThrow(InClosedRange(settings.horizontal, 0.1, 4) && InClosedRange(settings.vertical, 0.1, 4),
                 "横纵比例必须在 10–400% 之间");

  const double corner = RequireNumberField(input, "corner");
  // Checked while still a double: 1.5 is refused here, where the cast below would have cut it to
  // 1.
  RequireOrThrow(IsWholeInRange(corner, 0, 2), "陷印拐角参数无效");
  settings.corner = static_cast<int32_t>(corner);
  settings.miter = RequireNumberField(input, "miter");
  // -1 selects the automatic limit and is the one value accepted outside 1 to 100, so 0 and 0.5
  // are refused.
  RequireOrThrow(settings.miter == -1 || InClosedRange(settings.miter, 1, 100), "斜接限制应为自动（-1）或 1–100");
  settings.threshold = RequireNumberField(input, "threshold") / 100;
  RequireOrThrow(InClosedRange(settings.threshold, 0, 0.5), "油墨差阈值必须在 0–50% 之间");
}

void ReadColourChecks(const JsonValue& input, TrapSettings& settings) {
  settings.cms = RequireBoolField(input, "cms");
  settings.pullback = RequireBoolField(input, "pullback");
  settings.minDeltaE = RequireNumberField(input, "minDeltaE");
  settings.pullbackDistance = RequireNumberField(input, "pullbackDistance");
  // 85 is stored as 0.85 and has to lie between 0.5 and 1.
  settings.blackThreshold = RequireNumberField(input, "blackThreshold") / 100;
  settings.pullbackMaxDeltaE = RequireNumberField(input, "pullbackMaxDeltaE");
  settings.pullbackLightness = RequireNumberField(input, "pullbackLightness");
  RequireOrThrow(InClosedRange(settings.minDeltaE, 0, 100) && InClosedRange(settings.pullbackMaxDeltaE, 0, 100),
                 "CMS 色差阈值必须在 0–100 之间");
  RequireOrThrow(IsTrapDistance(settings.pullbackDistance) && InClosedRange(settings.blackThreshold, 0.5, 1) &&
                     InClosedRange(settings.pullbackLightness, 0, 100),
                 "富黑回拉距离、K 阈值或明度差无效");
}

// "imageInternal" belongs to the sampled strategy: required with "sampled", refused without it.
void ReadSampling(const JsonValue& input, TrapParameters& parameters) {
  // Without the key both switches keep their default of false, and the run takes no colour
  // samples.
  if (!HasMember(input, "sampled")) {
    RequireOrThrow(!HasMember(input, "imageInternal"), "图片内部陷印缺少颜色采样策略");
    return;
  }
  parameters.sampled = RequireBoolField(input, "sampled");
  // An explicit false is refused: sampling is turned off by leaving the key out.
  RequireOrThrow(parameters.sampled, "陷印颜色采样策略无效");
  parameters.imageInternal = RequireBoolField(input, "imageInternal");
  // Reads `images` from the settings, so the caller must have stored that switch before calling.
  RequireOrThrow(!parameters.imageInternal || parameters.settings.images, "图片内部陷印需要启用图片交界");
}

}  // namespace

TrapParameters ParseTrapParameters(const JsonValue& input) {
  // Runs before any value is read, so an unexpected key is reported ahead of a bad value. A new
  // field must be added to this list as well as to its reader.
  RequireOnlyKeys(input,
                  "name|distance|blackDistance|spotDistance|horizontal|vertical|corner|miter|threshold|reverse|"
                  "toWhite|images|cms|minDeltaE|pullback|pullbackDistance|blackThreshold|pullbackMaxDeltaE|"
                  "pullbackLightness|sampled|imageInternal|imageBackground");
  TrapParameters parameters;
  parameters.name = CleanCraftName(RequireStringField(input, "name"),
                                   CraftNameTexts{"陷印图层名称必须为 1–80 字", "图层名不能包含控制字符"});
  TrapSettings& settings = parameters.settings;
  ReadWidths(input, settings);
  ReadColourChecks(input, settings);
  settings.reverse = RequireBoolField(input, "reverse");
  settings.toWhite = RequireBoolField(input, "toWhite");
  settings.images = RequireBoolField(input, "images");
  ReadSampling(input, parameters);

  parameters.imageBackground = ParseImageBackgroundParams(input);
  // Needs sampling and image boundaries together; either one missing gives this message.
  RequireOrThrow(!parameters.imageBackground.enabled || (parameters.sampled && settings.images),
                 "忽略图片白底需要启用图片交界");
  return parameters;
}

}  // namespace pexa
