// The trap request's "input": each range, switch and name rule against a baseline that passes,
// and the record a passing request gives.
#include "prepress/trap/trap_parameters.h"

#include <gtest/gtest.h>

#include "tests/prepress/param_rows.h"

namespace pexa {
namespace {

using pexa_test::ExpectParamRows;
using pexa_test::JsonRepeat;
using pexa_test::ParamRow;

// Checks ParseTrapParameters by changing one request that passes. ExpectTrapRows takes rows of key
// edits, each applied to the baseline, with the message the parser must throw or an empty string
// where it must accept. Edit values are JSON text, so a string carries its own quotes, and a
// missing value removes the key. The last test instead reads the parsed record, since the rows
// look only at messages.
const JsonValue& Baseline() {
  // Parsed on first use and shared by the rows. It leaves out sampled, imageInternal and
  // imageBackground, so its passing also shows that these three are optional.
  static const JsonValue baseline = pexa_test::ParseRequestText(
      R"({"name":"陷印","distance":0.1,"blackDistance":0.2,"spotDistance":0.1,"horizontal":100,"vertical":100,)"
      R"("corner":0,"miter":-1,"threshold":5,"reverse":false,"toWhite":false,"images":false,"cms":false,)"
      R"("minDeltaE":3,"pullback":false,"pullbackDistance":0.1,"blackThreshold":85,"pullbackMaxDeltaE":10,)"
      R"("pullbackLightness":10})");
  return baseline;
}

void ExpectTrapRows(const std::vector<ParamRow>& rows) {
  // The parsed result is dropped; a row is judged by whether the call throws and with what text.
  ExpectParamRows(Baseline(), rows, [](const JsonValue& input) { ParseTrapParameters(input); });
}

// Limits are tested in the units of the request, millimetres and percent, before scales and
// thresholds become fractions.
TEST(TrapParameters, WidthsScalesCornerMiterAndThresholdsKeepTheirInclusiveRanges) {
  const std::string distance = "陷印距离必须在 0.01–5 mm 之间";
  const std::string scale = "横纵比例必须在 10–400% 之间";
  const std::string corner = "陷印拐角参数无效";
  // The range has a hole: -1 stands for automatic and the rest starts at 1, so 0 and 0.5 are
  // refused although they lie between two accepted values.
  const std::string miter = "斜接限制应为自动（-1）或 1–100";
  const std::string threshold = "油墨差阈值必须在 0–50% 之间";
  const std::string deltaE = "CMS 色差阈值必须在 0–100 之间";
  // One message covers three fields, so a pullbackDistance of 0.005 gives this text and not the
  // one for the other distances.
  const std::string pullback = "富黑回拉距离、K 阈值或明度差无效";
  // The first row edits nothing and must pass; otherwise a later failure could come from the
  // baseline itself. Corner takes whole numbers from 0 to 2, which is why 1.5 is refused inside
  // the range.
  ExpectTrapRows({
      {{}, ""},
      {{{"distance", "0.01"}}, ""},
      {{{"distance", "5"}}, ""},
      {{{"distance", "0.0099"}}, distance},
      {{{"distance", "5.01"}}, distance},
      {{{"blackDistance", "0"}}, distance},
      {{{"spotDistance", "5.01"}}, distance},
      {{{"horizontal", "10"}}, ""},
      {{{"horizontal", "400"}}, ""},
      {{{"horizontal", "9.99"}}, scale},
      {{{"vertical", "400.5"}}, scale},
      {{{"corner", "2"}}, ""},
      {{{"corner", "1.5"}}, corner},
      {{{"corner", "3"}}, corner},
      {{{"corner", "-1"}}, corner},
      {{{"miter", "-1"}}, ""},
      {{{"miter", "1"}}, ""},
      {{{"miter", "100"}}, ""},
      {{{"miter", "0"}}, miter},
      {{{"miter", "0.5"}}, miter},
      {{{"miter", "-2"}}, miter},
      {{{"miter", "100.5"}}, miter},
      {{{"threshold", "0"}}, ""},
      {{{"threshold", "50"}}, ""},
      {{{"threshold", "50.5"}}, threshold},
      {{{"threshold", "-0.1"}}, threshold},
      {{{"minDeltaE", "0"}, {"pullbackMaxDeltaE", "100"}}, ""},
      {{{"minDeltaE", "100.1"}}, deltaE},
      {{{"pullbackMaxDeltaE", "-1"}}, deltaE},
      {{{"blackThreshold", "50"}}, ""},
      {{{"blackThreshold", "100"}}, ""},
      {{{"blackThreshold", "49"}}, pullback},
      {{{"blackThreshold", "100.5"}}, pullback},
      {{{"pullbackDistance", "0.005"}}, pullback},
      {{{"pullbackLightness", "101"}}, pullback},
      // The first rule broken is the one reported.
      {{{"distance", "9"}, {"horizontal", "1"}}, distance},
      {{{"threshold", "60"}, {"minDeltaE", "-1"}}, threshold},
      {{{"minDeltaE", "-1"}, {"pullbackLightness", "-1"}}, deltaE},
  });
}

TEST(TrapParameters, TheNameIsTrimmedAndCountedInUtf16Units) {
  const std::string length = "陷印图层名称必须为 1–80 字";
  const std::string control = "图层名不能包含控制字符";
  // The limit is 80 units after trimming. 78 characters plus one that takes a surrogate pair make
  // 80 and pass; 79 plus the same make 81 and fail. Eighty Chinese characters pass although they
  // take 240 bytes in UTF-8, so bytes are not what is counted. Trimming comes before the control
  // character check: a name of blanks alone is too short, while a tab or newline between letters
  // remains and is refused.
  ExpectTrapRows({
      {{{"name", JsonRepeat("陷", 80)}}, ""},
      {{{"name", JsonRepeat("陷", 81)}}, length},
      {{{"name", JsonRepeat("a", 80)}}, ""},
      // U+1D11E takes two units of the host's string.
      {{{"name", JsonRepeat("陷", 78, "𝄞")}}, ""},
      {{{"name", JsonRepeat("陷", 79, "𝄞")}}, length},
      // Blanks at the ends do not count.
      {{{"name", JsonRepeat("陷", 80, " \\t\\r\\n")}}, ""},
      {{{"name", R"(" \t\r\n ")"}}, length},
      {{{"name", R"("")"}}, length},
      {{{"name", R"("a\tb")"}}, control},
      {{{"name", R"("a\u001fb")"}}, control},
      {{{"name", R"(" a\nb ")"}}, control},
  });
}

// The sampling switches may be absent together, but one without the other is an error. When
// present, sampled must be true; false is refused, not read as off.
TEST(TrapParameters, TheSamplingSwitchesGoTogether) {
  const std::string images = "图片内部陷印需要启用图片交界";
  const std::string background = "忽略图片白底需要启用图片交界";
  // Valid by itself, so the rows using it fail only through the other switches: it needs both
  // sampled and images, and the baseline has images off.
  const std::string imageBackground = R"({"tolerance":2,"mode":"all"})";
  ExpectTrapRows({
      {{{"sampled", "true"}, {"imageInternal", "false"}}, ""},
      {{{"sampled", "true"}, {"imageInternal", "true"}, {"images", "true"}}, ""},
      {{{"sampled", "false"}, {"imageInternal", "false"}}, "陷印颜色采样策略无效"},
      {{{"sampled", "true"}}, "Missing field: imageInternal"},
      {{{"sampled", "true"}, {"imageInternal", "true"}}, images},
      {{{"imageInternal", "false"}}, "图片内部陷印缺少颜色采样策略"},
      {{{"sampled", "true"}, {"imageInternal", "false"}, {"images", "true"}, {"imageBackground", imageBackground}},
       ""},
      {{{"images", "true"}, {"imageBackground", imageBackground}}, background},
      {{{"sampled", "true"}, {"imageInternal", "false"}, {"imageBackground", imageBackground}}, background},
      // The member's own checks come first.
      {{{"imageBackground", R"({"tolerance":21,"mode":"all"})"}}, "图片白底容差或范围无效"},
  });
}

TEST(TrapParameters, KeysAndKindsAreTheCoreMessages) {
  // Nothing is converted between kinds: a quoted 0 is no number and 1 is no boolean. A null counts
  // as present, so sampled set to null is reported as the wrong kind and not as a missing field.
  ExpectTrapRows({
      {{{"dpi", "600"}}, "Unknown field: dpi"},
      {{{"distance", std::nullopt}}, "Missing field: distance"},
      {{{"pullbackLightness", std::nullopt}}, "Missing field: pullbackLightness"},
      {{{"reverse", std::nullopt}}, "Missing field: reverse"},
      {{{"name", "1"}}, "Expected string"},
      {{{"corner", R"("0")"}}, "Expected number"},
      {{{"images", "1"}}, "Expected boolean"},
      {{{"sampled", "null"}, {"imageInternal", "false"}}, "Expected boolean"},
  });
  // Row edits change members of an object, so a request that is an array has to be passed to the
  // parser directly.
  EXPECT_EQ(pexa_test::ThrownMessage([] { ParseTrapParameters(MakeJsonArray()); }), "Expected object");
}

TEST(TrapParameters, APassingRequestStoresFractionsAndKeepsTheUnreadDefaults) {
  // Changes the values whose stored form differs from the request and turns on the switches
  // together, since imageInternal and imageBackground are refused without images and sampled.
  const JsonValue request = pexa_test::DeriveRequest(
      Baseline(), {{"name", R"("  PexaTrap 1\t")"}, {"horizontal", "50"}, {"vertical", "250"}, {"corner", "2"},
                   {"miter", "4"}, {"threshold", "12.5"}, {"blackThreshold", "90"}, {"reverse", "true"},
                   {"toWhite", "true"}, {"images", "true"}, {"cms", "true"}, {"pullback", "true"},
                   {"sampled", "true"}, {"imageInternal", "true"},
                   {"imageBackground", R"({"tolerance":5,"mode":"edge"})"}});
  const TrapParameters parsed = ParseTrapParameters(request);
  // Blanks are cut from the ends; the one inside the name stays.
  EXPECT_EQ(parsed.name, "PexaTrap 1");
  const TrapSettings& s = parsed.settings;
  EXPECT_EQ(s.distance, 0.1);
  EXPECT_EQ(s.blackDistance, 0.2);
  EXPECT_EQ(s.spotDistance, 0.1);
  // Percentages are stored divided by 100: 50 becomes 0.5, 250 becomes 2.5, and further down 12.5
  // becomes 0.125 and 90 becomes 0.9. Distances, colour differences and lightness keep the
  // request's numbers.
  EXPECT_EQ(s.horizontal, 0.5);
  EXPECT_EQ(s.vertical, 2.5);
  EXPECT_EQ(s.corner, 2);
  EXPECT_EQ(s.miter, 4);
  EXPECT_EQ(s.threshold, 0.125);
  EXPECT_EQ(s.blackThreshold, 0.9);
  EXPECT_EQ(s.minDeltaE, 3);
  EXPECT_EQ(s.pullbackDistance, 0.1);
  EXPECT_EQ(s.pullbackMaxDeltaE, 10);
  EXPECT_EQ(s.pullbackLightness, 10);
  EXPECT_TRUE(s.reverse && s.toWhite && s.images && s.cms && s.pullback);
  // Set by the run, not by the request.
  const TrapSettings defaults;
  // Compared with a freshly made record instead of literals, so the test holds when a default
  // changes and fails if parsing touches one of these fields.
  EXPECT_EQ(s.outlineTolerance, defaults.outlineTolerance);
  EXPECT_EQ(s.sampleStep, defaults.sampleStep);
  EXPECT_EQ(s.paperLab, defaults.paperLab);
  EXPECT_TRUE(parsed.sampled);
  EXPECT_TRUE(parsed.imageInternal);
  EXPECT_TRUE(parsed.imageBackground.enabled);
  EXPECT_EQ(parsed.imageBackground.tolerance, 5);
  EXPECT_EQ(parsed.imageBackground.mode, "edge");

  // With the optional members absent the switches are off, yet the background record still carries
  // usable defaults: mode all and tolerance 2.
  const TrapParameters plain = ParseTrapParameters(Baseline());
  EXPECT_FALSE(plain.sampled || plain.imageInternal || plain.imageBackground.enabled);
  EXPECT_EQ(plain.imageBackground.mode, "all");
  EXPECT_EQ(plain.imageBackground.tolerance, 2);
}

}  // namespace
}  // namespace pexa
