/*
 * Parses an Underbase Workflow request into one local record, so a throw leaves the caller nothing
 * half filled. ParseUnderbaseParams reads the fields in dependency order: the helpers for crafts
 * and quality options test values and "has" flags set by earlier steps, not the JSON itself.
 * Moving a step up would make it judge defaults instead of the request. Plain range checks that no
 * other step relies on come last.
 */
#include "prepress/params/underbase_input.h"

#include "core/errors.h"
#include "core/json/json_request.h"
#include "prepress/params/image_background_input.h"
#include "prepress/params/outline_style.h"
#include "prepress/params/request_fields.h"

namespace pexa {
namespace {

void ReadPlateOptions(const JsonValue& input, UnderbaseParams& params) {
  // Either key alone makes both required; with neither, the defaults "top" and "spot" stay and
  // hasPlate is false.
  if (!HasMember(input, "position") && !HasMember(input, "color")) return;
  params.position = RequireStringField(input, "position");
  params.color = RequireStringField(input, "color");
  RequireOrThrow(params.position == "top" || params.position == "bottom", "印版图层位置无效");
  RequireOrThrow(params.color == "spot" || params.color == "cyan" || params.color == "black", "印版颜色无效");
  params.hasPlate = true;
}

// Solid craft output: no tone mask, no white filters, no tone source, no ink filter.
bool IsSolidCoverage(const UnderbaseParams& params) {
  return !params.tone && !params.whiteVector && !params.whiteImage && !params.hasToneSource &&
         params.filter == "none";
}

// Needs the plate colour, tone, filter, tone source, UV effects and reverse already parsed.
void CheckCraft(const UnderbaseParams& params) {
  const std::string& craft = params.craft;
  RequireOrThrow(craft == "white" || craft == "uv" || craft == "foil" || craft == "emboss", "工艺类型无效");
  // A request without plate options passes, as "spot" is the default colour.
  RequireOrThrow(params.color == "spot", "工艺必须使用独立专色");
  // White returns early because it may use tone, white filters and the ink filter, which the solid
  // crafts below may not.
  if (craft == "white") {
    RequireOrThrow(!params.hasUvEffects && !params.hasReverse, "白墨保留原外观，不使用 UV 效果或反选策略");
    return;
  }
  RequireOrThrow(IsSolidCoverage(params), "UV、烫金和凹凸必须生成实底，不使用渐变或颜色筛选");
  // "uv" requires uvEffects and may add reverse; "foil" and "emboss" accept neither.
  const bool effectsMatch = craft == "uv" ? params.hasUvEffects : !params.hasUvEffects && !params.hasReverse;
  RequireOrThrow(effectsMatch, "工艺效果策略不匹配");
}

void ReadUvQuality(const JsonValue& member, UnderbaseParams& params) {
  // The craft is empty when the request names none, so these options are refused then too.
  RequireOrThrow(params.craft == "uv", "轮廓与不透明度参数仅适用于 UV");
  RequireOnlyKeys(member, "opacityThreshold|smoothing|minArea");
  params.uvOpacityThreshold = RequireNumberField(member, "opacityThreshold");
  params.uvSmoothing = RequireNumberField(member, "smoothing");
  params.uvMinArea = RequireNumberField(member, "minArea");
  RequireOrThrow(InClosedRange(params.uvOpacityThreshold, 0, 100) && InClosedRange(params.uvSmoothing, 0, 1) &&
                     InClosedRange(params.uvMinArea, 0, 10),
                 "UV 不透明度或轮廓参数超出范围");
  params.hasUvQuality = true;
}

void ReadWhiteQuality(const JsonValue& member, UnderbaseParams& params) {
  RequireOrThrow(params.craft == "white", "白墨轮廓精细度参数仅适用于白墨");
  RequireOnlyKeys(member, "smoothing|minArea");
  params.whiteSmoothing = RequireNumberField(member, "smoothing");
  params.whiteMinArea = RequireNumberField(member, "minArea");
  RequireOrThrow(InClosedRange(params.whiteSmoothing, 0, 1) && InClosedRange(params.whiteMinArea, 0, 10),
                 "白墨轮廓精细度参数超出范围");
  params.hasWhiteQuality = true;
}

void ReadInk(const JsonValue& member, UnderbaseParams& params) {
  // The size must equal the ink array's, which keeps the index below within both.
  RequireOrThrow(member.kind == JsonKind::kArray && member.items.size() == params.ink.size(),
                 "油墨必须包含 CMYK 四个通道");
  for (std::size_t i = 0; i < params.ink.size(); ++i) {
    params.ink[i] = AsJsonNumber(member.items[i]);
    RequireOrThrow(InClosedRange(params.ink[i], 0, 100), "油墨通道必须在 0–100 之间");
  }
}

}  // namespace

UnderbaseParams ParseUnderbaseParams(const JsonValue& input) {
  RequireOnlyKeys(input,
                  "name|spot|offset|join|miter|dpi|overprint|whiteVector|whiteImage|tone|filter|ink|tolerance|"
                  "position|color|toneSource|uvEffects|reverse|craft|uvQuality|whiteQuality|imageBackground");
  UnderbaseParams params;
  ParseOutlineStyle(input, params);
  params.imageBackground = ParseImageBackgroundParams(input);
  ReadPlateOptions(input, params);

  if (HasMember(input, "toneSource")) {
    params.toneSource = RequireStringField(input, "toneSource");
    RequireOrThrow(params.toneSource == "alpha" || params.toneSource == "appearance", "印版墨量依据无效");
    params.hasToneSource = true;
  }

  params.dpi = RequireNumberField(input, "dpi");
  params.whiteVector = RequireBoolField(input, "whiteVector");
  params.whiteImage = RequireBoolField(input, "whiteImage");
  params.tone = RequireBoolField(input, "tone");
  params.filter = RequireStringField(input, "filter");
  params.tolerance = RequireNumberField(input, "tolerance");
  // Both options remove white from images, so only one may be on.
  RequireOrThrow(!(params.imageBackground.enabled && params.whiteImage), "图片白底不能同时使用旧版白区筛选");

  if (HasMember(input, "uvEffects")) {
    params.hasUvEffects = true;
    // Reads tone and hasToneSource, so it must follow both.
    RequireOrThrow(RequireStringField(input, "uvEffects") == "ignore-shadow-glow" && !params.tone &&
                       !params.hasToneSource,
                   "UV 外观策略必须为实底且不带渐变墨量");
  }
  if (HasMember(input, "reverse")) {
    params.hasReverse = true;
    // Depends on the uvEffects step just above, and is stricter than it: white filters and an ink
    // filter are refused as well.
    RequireOrThrow(RequireStringField(input, "reverse") == "outer-path" && params.hasUvEffects &&
                       IsSolidCoverage(params),
                   "逆向 UV 必须按外框生成实底，不使用渐变或颜色筛选");
  }
  // A present but empty craft is refused by CheckCraft; only leaving the key out means no craft.
  if (HasMember(input, "craft")) {
    params.craft = RequireStringField(input, "craft");
    CheckCraft(params);
  }
  // Both quality readers test params.craft, so they must follow the craft step.
  if (HasMember(input, "uvQuality")) ReadUvQuality(RequireMember(input, "uvQuality"), params);
  if (HasMember(input, "whiteQuality")) ReadWhiteQuality(RequireMember(input, "whiteQuality"), params);
  // Required even when the filter is "none".
  ReadInk(RequireMember(input, "ink"), params);

  RequireOrThrow(InClosedRange(params.offset, -10, 10), "铺底偏移或拐角参数无效");
  // Exact comparison works because these whole numbers are held exactly in a double; 300.5 is
  // refused.
  RequireOrThrow(params.dpi == 300 || params.dpi == 600 || params.dpi == 1200, "尖角限制或采样精度无效");
  // The filter's spelling is checked only here, so an unknown word combined with a solid craft is
  // reported first as a coverage error.
  RequireOrThrow((params.filter == "none" || params.filter == "exclude" || params.filter == "only") &&
                     InClosedRange(params.tolerance, 0, 20),
                 "油墨筛选参数无效");
  return params;
}

}  // namespace pexa
