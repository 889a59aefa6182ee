// The underbase request's "input": plate, tone source, live-effect and reverse policies, crafts
// with their quality options, ink, offset, resolution and filter rules against a baseline that
// passes, with the image-background member and the record a passing request gives.
#include <gtest/gtest.h>

#include "prepress/params/image_background_input.h"
#include "prepress/params/underbase_input.h"
#include "tests/prepress/param_rows.h"

namespace pexa {
namespace {

using pexa_test::ExpectParamRows;
using pexa_test::ParamRow;

// Parsed once and shared by reference. The plate, craft, effect, reverse, quality and
// image-background members are left out, so a row has to add each one it needs.
const JsonValue& Baseline() {
  static const JsonValue baseline = pexa_test::ParseRequestText(
      R"({"name":"白墨","spot":"White","offset":-0.2,"join":0,"miter":4,"dpi":600,"overprint":true,)"
      R"("whiteVector":false,"whiteImage":false,"tone":false,"filter":"none","ink":[0,0,0,100],"tolerance":2})");
  return baseline;
}

// A row is a list of edits to the baseline and the expected message, with "" for a request that
// passes. Only the message matters here, so the parsed record is dropped; the last test checks the
// record.
void ExpectUnderbaseRows(const std::vector<ParamRow>& rows) {
  ExpectParamRows(Baseline(), rows, [](const JsonValue& input) { ParseUnderbaseParams(input); });
}

// "position" and "color" are accepted together or not at all; one alone reports the other as
// missing. Limits are tested at the edge and just past it: offset 10 passes and 10.5 fails. "dpi"
// is a choice and not a range, since 601 fails between 600 and 1200, which both pass. A
// std::nullopt edit takes the member out of the baseline.
TEST(UnderbaseParams, PlateToneSourceAndTheValueRanges) {
  const std::string ink = "油墨通道必须在 0–100 之间";
  const std::string filter = "油墨筛选参数无效";
  ExpectUnderbaseRows({
      {{}, ""},
      {{{"position", R"("bottom")"}, {"color", R"("black")"}}, ""},
      {{{"color", R"("cyan")"}}, "Missing field: position"},
      {{{"position", R"("top")"}}, "Missing field: color"},
      {{{"position", R"("middle")"}, {"color", R"("cyan")"}}, "印版图层位置无效"},
      {{{"position", R"("top")"}, {"color", R"("magenta")"}}, "印版颜色无效"},
      {{{"toneSource", R"("alpha")"}}, ""},
      {{{"toneSource", R"("luminance")"}}, "印版墨量依据无效"},
      {{{"ink", "[0,0,0]"}}, "油墨必须包含 CMYK 四个通道"},
      {{{"ink", "[0,0,0,0,0]"}}, "油墨必须包含 CMYK 四个通道"},
      {{{"ink", "100"}}, "油墨必须包含 CMYK 四个通道"},
      {{{"ink", "[0,120,0,100]"}}, ink},
      {{{"ink", "[-1,0,0,100]"}}, ink},
      // Each channel is checked as soon as it is read.
      {{{"ink", R"([0,120,"x",100])"}}, ink},
      {{{"ink", R"([0,0,"x",100])"}}, "Expected number"},
      {{{"ink", std::nullopt}}, "Missing field: ink"},
      {{{"offset", "-10"}}, ""},
      {{{"offset", "10"}}, ""},
      {{{"offset", "10.5"}}, "铺底偏移或拐角参数无效"},
      {{{"dpi", "300"}}, ""},
      {{{"dpi", "1200"}}, ""},
      {{{"dpi", "601"}}, "尖角限制或采样精度无效"},
      {{{"filter", R"("exclude")"}, {"tolerance", "20"}}, ""},
      {{{"filter", R"("only")"}, {"tolerance", "0"}}, ""},
      {{{"filter", R"("some")"}}, filter},
      {{{"tolerance", "20.5"}}, filter},
      {{{"dpi", std::nullopt}}, "Missing field: dpi"},
      {{{"tone", "1"}}, "Expected boolean"},
      {{{"depth", "1"}}, "Unknown field: depth"},
      // The outline style is read first.
      {{{"join", "1.5"}, {"dpi", "601"}}, "轮廓拐角参数无效"},
  });
}

// The same fault can give different texts, depending on which rule meets it first: a colour filter
// is reported under the reverse rule when "reverse" is present and under the solid-craft rule when
// only the craft is. UV requires "uvEffects", while emboss and white refuse it, white with a text
// of its own.
TEST(UnderbaseParams, EffectsReverseAndCraftsGoTogether) {
  const std::string uvEffects = R"("ignore-shadow-glow")";
  const std::string effects = "UV 外观策略必须为实底且不带渐变墨量";
  const std::string reverse = "逆向 UV 必须按外框生成实底，不使用渐变或颜色筛选";
  const std::string solid = "UV、烫金和凹凸必须生成实底，不使用渐变或颜色筛选";
  const std::string mismatch = "工艺效果策略不匹配";
  // "uvEffects" requires a solid result, so it fails with "tone" on, and also with a "toneSource"
  // given while "tone" is still false. "reverse" passes only as "outer-path", with "uvEffects"
  // present, no white filter and "filter" at "none".
  ExpectUnderbaseRows({
      {{{"uvEffects", uvEffects}}, ""},
      {{{"uvEffects", R"("keep")"}}, effects},
      {{{"uvEffects", uvEffects}, {"tone", "true"}}, effects},
      {{{"uvEffects", uvEffects}, {"toneSource", R"("appearance")"}}, effects},
      {{{"uvEffects", uvEffects}, {"reverse", R"("outer-path")"}}, ""},
      {{{"reverse", R"("outer-path")"}}, reverse},
      {{{"uvEffects", uvEffects}, {"reverse", R"("inner-path")"}}, reverse},
      {{{"uvEffects", uvEffects}, {"reverse", R"("outer-path")"}, {"whiteVector", "true"}}, reverse},
      {{{"uvEffects", uvEffects}, {"reverse", R"("outer-path")"}, {"filter", R"("only")"}}, reverse},
      {{{"craft", R"("uv")"}, {"uvEffects", uvEffects}}, ""},
      {{{"craft", R"("uv")"}}, mismatch},
      {{{"craft", R"("uv")"}, {"uvEffects", uvEffects}, {"reverse", R"("outer-path")"}}, ""},
      {{{"craft", R"("uv")"}, {"uvEffects", uvEffects}, {"filter", R"("exclude")"}}, solid},
      {{{"craft", R"("foil")"}}, ""},
      {{{"craft", R"("emboss")"}, {"uvEffects", uvEffects}}, mismatch},
      {{{"craft", R"("emboss")"}, {"whiteImage", "true"}}, solid},
      {{{"craft", R"("white")"}}, ""},
      {{{"craft", R"("white")"}, {"tone", "true"}, {"toneSource", R"("alpha")"}}, ""},
      {{{"craft", R"("white")"}, {"position", R"("top")"}, {"color", R"("black")"}}, "工艺必须使用独立专色"},
      {{{"craft", R"("white")"}, {"uvEffects", uvEffects}}, "白墨保留原外观，不使用 UV 效果或反选策略"},
      {{{"craft", R"("gold")"}}, "工艺类型无效"},
  });
}

TEST(UnderbaseParams, QualityOptionsBelongToTheirCraft) {
  const std::string uvCraft = R"("uv")";
  const std::string uvEffects = R"("ignore-shadow-glow")";
  const std::string uvRange = "UV 不透明度或轮廓参数超出范围";
  const std::string whiteRange = "白墨轮廓精细度参数超出范围";
  // Adds the craft and the effect policy that UV requires, so a refusal in these rows can only
  // come from the quality object itself.
  auto uv = [&](const std::string& quality) {
    return std::vector<pexa_test::ParamEdit>{{"craft", uvCraft}, {"uvEffects", uvEffects}, {"uvQuality", quality}};
  };
  // White needs no effect policy, and its quality object has no opacity threshold.
  auto white = [&](const std::string& quality) {
    return std::vector<pexa_test::ParamEdit>{{"craft", R"("white")"}, {"whiteQuality", quality}};
  };
  // The limits are inclusive: threshold 0 to 100, smoothing 0 to 1, minimum area 0 to 10, so 10
  // passes and 10.01 fails. Inside the object every member is required and unknown ones are
  // refused. An object that is valid in itself still fails when its craft is absent or a different
  // one.
  ExpectUnderbaseRows({
      {uv(R"({"opacityThreshold":0,"smoothing":1,"minArea":10})"), ""},
      {uv(R"({"opacityThreshold":100,"smoothing":0,"minArea":10.01})"), uvRange},
      {uv(R"({"opacityThreshold":100.5,"smoothing":0,"minArea":0})"), uvRange},
      {uv(R"({"opacityThreshold":50,"smoothing":1.1,"minArea":0})"), uvRange},
      {uv(R"({"opacityThreshold":50,"smoothing":0.1,"minArea":1,"feather":1})"), "Unknown field: feather"},
      {uv(R"({"opacityThreshold":50,"smoothing":0.1})"), "Missing field: minArea"},
      {uv("[]"), "Expected object"},
      {{{"uvQuality", R"({"opacityThreshold":50,"smoothing":0.1,"minArea":1})"}}, "轮廓与不透明度参数仅适用于 UV"},
      {white(R"({"smoothing":0,"minArea":10})"), ""},
      {white(R"({"smoothing":1.5,"minArea":1})"), whiteRange},
      {white(R"({"smoothing":0.5,"minArea":-1})"), whiteRange},
      {white(R"({"smoothing":0.5})"), "Missing field: minArea"},
      {{{"craft", uvCraft}, {"uvEffects", uvEffects}, {"whiteQuality", R"({"smoothing":0.5,"minArea":1})"}},
       "白墨轮廓精细度参数仅适用于白墨"},
  });
}

TEST(UnderbaseParams, TheImageBackgroundMember) {
  const std::string invalid = "图片白底容差或范围无效";
  // Tolerance runs from 0 to 20 and the mode is "edge" or "all", both required. "enabled" is
  // refused as a member although the record has such a field, because the presence of the object
  // is what switches it on. It cannot be combined with the older "whiteImage" filter.
  ExpectUnderbaseRows({
      {{{"imageBackground", R"({"tolerance":20,"mode":"edge"})"}}, ""},
      {{{"imageBackground", R"({"tolerance":0,"mode":"all"})"}}, ""},
      {{{"imageBackground", R"({"tolerance":20.1,"mode":"all"})"}}, invalid},
      {{{"imageBackground", R"({"tolerance":2,"mode":"inside"})"}}, invalid},
      {{{"imageBackground", R"({"tolerance":2})"}}, "Missing field: mode"},
      {{{"imageBackground", R"({"tolerance":2,"mode":"all","enabled":true})"}}, "Unknown field: enabled"},
      {{{"imageBackground", "true"}}, "Expected object"},
      {{{"imageBackground", R"({"tolerance":20,"mode":"edge"})"}, {"whiteImage", "true"}},
       "图片白底不能同时使用旧版白区筛选"},
  });
  // Without the member the record still holds a usable tolerance and mode, so `enabled` has to be
  // read first to know whether they apply.
  const ImageBackgroundParams absent = ParseImageBackgroundParams(Baseline());
  EXPECT_FALSE(absent.enabled);
  EXPECT_EQ(absent.tolerance, 2);
  EXPECT_EQ(absent.mode, "all");
}

TEST(UnderbaseParams, APassingRequestFillsTheRecord) {
  const UnderbaseParams plain = ParseUnderbaseParams(Baseline());
  // Fields the request does not set are compared with a default-built record, so a changed default
  // does not break these checks.
  const UnderbaseParams defaults;
  EXPECT_EQ(plain.name, "白墨");
  // Without a plate the colour still reads "spot" while `hasPlate` stays false, so the flag and
  // not the colour tells whether the request named one.
  EXPECT_EQ(plain.color, "spot");
  EXPECT_EQ(plain.craft, "");
  EXPECT_FALSE(plain.hasPlate || plain.hasToneSource || plain.hasUvEffects || plain.hasReverse ||
               plain.hasUvQuality || plain.hasWhiteQuality);
  EXPECT_EQ(plain.uvSmoothing, defaults.uvSmoothing);
  EXPECT_EQ(plain.whiteMinArea, defaults.whiteMinArea);
  EXPECT_EQ(plain.width, 0);

  // Nearly every value differs from the baseline, so a field that is not read shows up. The plate
  // passes next to a craft because its colour is "spot"; the row with "black" above is refused.
  const UnderbaseParams uv = ParseUnderbaseParams(pexa_test::DeriveRequest(
      Baseline(), {{"name", R"(" UV 光油 ")"}, {"spot", R"("Varnish\n")"}, {"offset", "1.5"}, {"join", "2"},
                   {"miter", "10"}, {"dpi", "1200"}, {"overprint", "false"}, {"ink", "[10,20,30,40]"},
                   {"tolerance", "7"}, {"position", R"("bottom")"}, {"color", R"("spot")"}, {"craft", R"("uv")"},
                   {"uvEffects", R"("ignore-shadow-glow")"}, {"reverse", R"("outer-path")"},
                   {"uvQuality", R"({"opacityThreshold":60,"smoothing":0.2,"minArea":0.5})"},
                   {"imageBackground", R"({"tolerance":3,"mode":"edge"})"}}));
  // Outer spaces and the newline at the end of the spot name are trimmed, while the space inside
  // "UV 光油" stays.
  EXPECT_EQ(uv.name, "UV 光油");
  EXPECT_EQ(uv.spot, "Varnish");
  EXPECT_EQ(uv.offset, 1.5);
  EXPECT_EQ(uv.join, 2);
  EXPECT_EQ(uv.miter, 10);
  EXPECT_EQ(uv.dpi, 1200);
  EXPECT_FALSE(uv.overprint);
  EXPECT_EQ(uv.ink, (std::array<double, 4>{10, 20, 30, 40}));
  EXPECT_EQ(uv.tolerance, 7);
  EXPECT_EQ(uv.position, "bottom");
  EXPECT_EQ(uv.craft, "uv");
  EXPECT_TRUE(uv.hasPlate && uv.hasUvEffects && uv.hasReverse && uv.hasUvQuality);
  EXPECT_FALSE(uv.hasToneSource || uv.hasWhiteQuality);
  EXPECT_EQ(uv.uvOpacityThreshold, 60);
  EXPECT_EQ(uv.uvSmoothing, 0.2);
  EXPECT_EQ(uv.uvMinArea, 0.5);
  // The UV quality object must not spill into the white craft's fields, and the last check of this
  // test covers the opposite direction.
  EXPECT_EQ(uv.whiteSmoothing, defaults.whiteSmoothing);
  EXPECT_TRUE(uv.imageBackground.enabled);
  EXPECT_EQ(uv.imageBackground.mode, "edge");

  // White is the craft that may keep a tone, so "tone" and "toneSource" pass here together with
  // its quality object.
  const UnderbaseParams white = ParseUnderbaseParams(pexa_test::DeriveRequest(
      Baseline(), {{"craft", R"("white")"}, {"toneSource", R"("alpha")"}, {"tone", "true"},
                   {"whiteQuality", R"({"smoothing":0.4,"minArea":0.2})"}}));
  EXPECT_EQ(white.toneSource, "alpha");
  EXPECT_TRUE(white.hasToneSource && white.hasWhiteQuality && white.tone);
  EXPECT_EQ(white.whiteSmoothing, 0.4);
  EXPECT_EQ(white.whiteMinArea, 0.2);
  EXPECT_EQ(white.uvOpacityThreshold, defaults.uvOpacityThreshold);
}

}  // namespace
}  // namespace pexa
