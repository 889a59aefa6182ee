#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "sdk/suites/ai_path_style.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/seven_dash_style.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;

class PathStyleFingerprintTest : public CraftHostTest {
 protected:
  std::string Fingerprint(ArtId path, ArtSnapshotItem* item = nullptr) {
    std::string fp;
    craft().FingerprintPathStyle(ArtHandle(path), item, fp);
    return fp;
  }
  ArtId Styled() {
    ArtId path = AddRect(doc(), 0, 10, 10, 0);
    simhost::PathStyle& s = doc().art(path)->style();
    s.fill = simhost::Color::Cmyk(0.1, 0.2, 0.3, 0.4);
    s.strokePaint = true;
    s.stroke = simhost::Color::Rgb(1, 0, 0);
    s.strokeWidth = 2;
    s.dash = {{4, 2}, 1};
    return path;
  }
};

TEST_F(PathStyleFingerprintTest, EqualStylesAgreeAndEachFieldCounts) {
  EXPECT_EQ(Fingerprint(Styled()), Fingerprint(Styled()));
  using Change = std::function<void(simhost::PathStyle&)>;
  const std::vector<std::pair<const char*, Change>> cases = {
      {"cap", [](simhost::PathStyle& s) { s.cap = simhost::LineCap::Round; }},
      {"join", [](simhost::PathStyle& s) { s.join = simhost::LineJoin::Bevel; }},
      {"width", [](simhost::PathStyle& s) { s.strokeWidth = 2.5; }},
      {"miter limit", [](simhost::PathStyle& s) { s.miterLimit = 5; }},
      {"fill colour", [](simhost::PathStyle& s) { s.fill.values[3] = 0.5; }},
      {"stroke not painted", [](simhost::PathStyle& s) { s.strokePaint = false; }},
      {"fill overprint", [](simhost::PathStyle& s) { s.fillOverprint = true; }},
      {"stroke overprint", [](simhost::PathStyle& s) { s.strokeOverprint = true; }},
      {"dash value", [](simhost::PathStyle& s) { s.dash.values[1] = 3; }},
      {"dash offset", [](simhost::PathStyle& s) { s.dash.offset = 0; }},
      {"even-odd", [](simhost::PathStyle& s) { s.evenOdd = true; }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    ArtId path = Styled();
    const std::string before = Fingerprint(path);
    change(doc().art(path)->style());
    EXPECT_NE(Fingerprint(path), before);
  }
  ArtId clip = Styled();
  const std::string before = Fingerprint(clip);
  doc().art(clip)->clip = true;
  EXPECT_NE(Fingerprint(clip), before);
}

TEST_F(PathStyleFingerprintTest, FillsTheItemsPaintAndAnswersTheStyle) {
  ArtId path = Styled();
  ArtSnapshotItem item;
  std::string fp;
  const AIPathStyle style = craft().FingerprintPathStyle(ArtHandle(path), &item, fp);
  EXPECT_TRUE(style.fillPaint);
  EXPECT_FALSE(style.evenodd);
  EXPECT_EQ(item.fill.kind, 1);
  EXPECT_DOUBLE_EQ(item.fill.comps[2], 30);
  EXPECT_EQ(item.stroke.kind, 2);
  EXPECT_EQ(item.strokeWidth, 2);
  EXPECT_EQ(item.dashArray, (std::vector<double>{4, 2}));
  EXPECT_EQ(item.dashOffset, 1);
  EXPECT_EQ(item.miterLimit, 4);

  // An unpainted side is the empty colour, whatever colour the style still holds.
  doc().art(path)->style().strokePaint = false;
  ArtSnapshotItem unstroked;
  Fingerprint(path, &unstroked);
  EXPECT_EQ(unstroked.stroke.kind, 0);
  EXPECT_EQ(unstroked.stroke.comps[0], 0);
  EXPECT_EQ(unstroked.stroke.tintPercent, 100);
}

TEST_F(PathStyleFingerprintTest, RefusesADashOfSevenValues) {
  pexa_test::AnswerSevenDashes(host().Suites());
  EXPECT_EQ(ThrownMessage([&] { Fingerprint(Styled()); }), "描边虚线数据无效");
  host().Suites().SetFunctionFailure(kAIPathStyleSuite, 13, 23, kBadParameterCode);
  EXPECT_EQ(ThrownMessage([&] { Fingerprint(Styled()); }), "读取路径样式 (SDK 1346458189)");
}

}  // namespace
