// The Bleed Outline request's "input" and the outline style it shares with Underbase Workflow:
// names, corner, miter, offset and width rules against a baseline that passes, and the record.
#include <gtest/gtest.h>

#include "prepress/params/bleed_outline_input.h"
#include "prepress/params/outline_style.h"
#include "tests/prepress/param_rows.h"

namespace pexa {
namespace {

using pexa_test::ExpectParamRows;
using pexa_test::JsonRepeat;

// Parsed once and shared by both rule tables and the last test, so a case never edits it: rows
// list the keys to change, and DeriveRequest builds the changed request from it.
const JsonValue& Baseline() {
  static const JsonValue baseline = pexa_test::ParseRequestText(
      R"({"name":"出血线","spot":"CutContour","offset":3,"width":0.25,"join":0,"miter":4,"overprint":false})");
  return baseline;
}

TEST(BleedOutlineParams, TheOutlineStyleRules) {
  // The 1–80 limit is applied after outer spaces and tabs are trimmed, so a blank name fails here
  // as empty. Length is counted in UTF-16 units, not bytes or code points: 80 three-byte
  // characters pass, while 79 letters and one emoji, which takes two units, make 81 and fail.
  const std::string length = "图层和专色名称必须为 1–80 字";
  // A tab or line break at either end is trimmed away and passes; the same tab between two letters
  // survives the trim and is refused.
  const std::string control = "名称不能包含控制字符";
  // Join is one of the whole numbers 0, 1 and 2. A fraction such as 1.5 is refused, not cut down
  // to 1.
  const std::string join = "轮廓拐角参数无效";
  const std::string miter = "尖角限制应为 1–100";
  // In a row, an empty message means the request parses, and std::nullopt takes the key out
  // altogether, which gives the missing-field message and no default.
  ExpectParamRows(Baseline(),
                  {
                      {{}, ""},
                      {{{"name", JsonRepeat("线", 80)}}, ""},
                      {{{"name", JsonRepeat("线", 81)}}, length},
                      {{{"spot", JsonRepeat("x", 79, "😀")}}, length},
                      {{{"name", R"("  \t ")"}}, length},
                      {{{"spot", R"("\tCut\r\n")"}}, ""},
                      {{{"spot", R"("Cut\tContour")"}}, control},
                      // Name first, each cleaned and checked before the next.
                      {{{"name", R"("")"}, {"spot", R"("a\tb")"}}, length},
                      {{{"name", R"("a\u0001")"}, {"spot", R"("")"}}, control},
                      {{{"join", "1"}}, ""},
                      {{{"join", "2"}}, ""},
                      {{{"join", "1.5"}}, join},
                      {{{"join", "-1"}}, join},
                      {{{"join", "3"}}, join},
                      {{{"miter", "1"}}, ""},
                      {{{"miter", "100"}}, ""},
                      {{{"miter", "0.5"}}, miter},
                      {{{"miter", "100.1"}}, miter},
                      {{{"spot", std::nullopt}}, "Missing field: spot"},
                      {{{"overprint", "0"}}, "Expected boolean"},
                      {{{"offset", R"("3")"}}, "Expected number"},
                  },
                  [](const JsonValue& input) { ParseBleedOutlineParams(input); });
}

TEST(BleedOutlineParams, OffsetWidthAndKeys) {
  // Both ends of each range are accepted. Offset is checked before width, so the row with offset
  // -1 and width 0 expects this message alone.
  const std::string offset = "出血线外扩距离应为 0–20 mm";
  const std::string width = "出血线线宽应为 0.01–10 mm";
  // Unknown keys are refused, even one like "tone" that UnderbaseParams has a field for.
  // "maxSizeMm" passes with a negative number and with a string, since neither its type nor its
  // range is looked at here.
  ExpectParamRows(Baseline(),
                  {
                      {{{"offset", "0"}}, ""},
                      {{{"offset", "20"}}, ""},
                      {{{"offset", "-0.1"}}, offset},
                      {{{"offset", "20.5"}}, offset},
                      {{{"width", "0.01"}}, ""},
                      {{{"width", "10"}}, ""},
                      {{{"width", "0"}}, width},
                      {{{"width", "10.01"}}, width},
                      {{{"offset", "-1"}, {"width", "0"}}, offset},
                      {{{"width", std::nullopt}}, "Missing field: width"},
                      // The run checks "maxSizeMm" itself.
                      {{{"maxSizeMm", "-5"}}, ""},
                      {{{"maxSizeMm", R"("any")"}}, ""},
                      {{{"tone", "false"}}, "Unknown field: tone"},
                  },
                  [](const JsonValue& input) { ParseBleedOutlineParams(input); });
}

TEST(BleedOutlineParams, OnlyTheStyleAndWidthLeaveTheDefaults) {
  // Join, miter and overprint differ from the baseline, and the name is padded, so the checks
  // below also show that the trimmed name is the one stored.
  const UnderbaseParams parsed = ParseBleedOutlineParams(pexa_test::DeriveRequest(
      Baseline(), {{"name", R"(" 出血 ")"}, {"join", "1"}, {"miter", "12"}, {"overprint", "true"}}));
  EXPECT_EQ(parsed.name, "出血");
  EXPECT_EQ(parsed.spot, "CutContour");
  EXPECT_EQ(parsed.offset, 3);
  EXPECT_EQ(parsed.width, 0.25);
  EXPECT_EQ(parsed.join, 1);
  EXPECT_EQ(parsed.miter, 12);
  EXPECT_TRUE(parsed.overprint);
  // Fields the request cannot set are compared with a fresh record, so this test keeps holding if
  // a default changes.
  const UnderbaseParams defaults;
  EXPECT_EQ(parsed.color, defaults.color);
  EXPECT_EQ(parsed.craft, defaults.craft);
  EXPECT_EQ(parsed.dpi, defaults.dpi);
  EXPECT_EQ(parsed.ink, defaults.ink);
  EXPECT_FALSE(parsed.hasPlate || parsed.hasToneSource || parsed.hasUvEffects || parsed.hasReverse ||
               parsed.hasUvQuality || parsed.hasWhiteQuality || parsed.imageBackground.enabled);

  // The style alone sets nothing beyond its six options, and leaves the offset unchecked.
  UnderbaseParams record;
  // An offset of -50 would fail the 0–20 rule of ParseBleedOutlineParams, and so would the missing
  // width. Here the offset is stored as given and the width keeps the record's 0, so a caller of
  // the style alone has to check the range itself.
  ParseOutlineStyle(pexa_test::DeriveRequest(Baseline(), {{"offset", "-50"}, {"width", std::nullopt}}), record);
  EXPECT_EQ(record.offset, -50);
  EXPECT_EQ(record.width, 0);
}

}  // namespace
}  // namespace pexa
