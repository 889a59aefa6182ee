// The trap ink model driven through the simulated host: plates, density and flags of host
// colours with the colour management off and on, Lab measured through the host's FOGRA39
// profile and its cache, the CMS faults, and the plate and colour comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/strings/string_suites.h"
#include "prepress/trap/color_to_ink.h"
#include "prepress/trap/delta_e2000.h"
#include "simhost/color/color_management.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

AIColor Color(int32_t kind) {
  AIColor c;
  // Clears the whole struct first, so the union members that the kind does not use hold zeros and
  // not stack contents.
  std::memset(&c, 0, sizeof c);
  c.kind = kind;
  return c;
}
AIColor Cmyk(double c, double m, double y, double k) { return FourColorOf(c, m, y, k); }
AIColor Rgb(double r, double g, double b) {
  AIColor color = Color(kThreeColor);
  color.c.rgb = {r, g, b};
  return color;
}
// The value is an amount of black ink, so 0 is white and 1 is black, the reverse of lightness.
AIColor Gray(double black) {
  AIColor color = Color(kGrayColor);
  color.c.g.gray = black;
  return color;
}
// The tint counts away from full strength: 0 is the solid colour and 0.7 leaves 30 % of it.
AIColor Custom(AICustomColorHandle handle, double tint) {
  AIColor color = Color(kCustomColor);
  color.c.c = {handle, tint};
  return color;
}

// The plug-in binds the host's string suites at start-up; custom-colour names need them.
class TrapInkTest : public pexa_test::SuiteHostTest {
 protected:
  void SetUp() override { ASSERT_EQ(EnsureStringSuites(basic()), kNoErr); }
  void TearDown() override {
    // The string suites go back through the host's basic suite, so this has to happen before the
    // base class takes the host down.
    ReleaseStringSuites(basic());
    SuiteHostTest::TearDown();
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  AICustomColorHandle AddCustom(const char* name, simhost::CustomColor::Model model, std::array<double, 4> values,
                                bool spot, bool registration = false) {
    return simhost::CustomHandle(doc().AddCustomColor({name, model, values, spot, registration}));
  }
  simhost::ColorManagement& cmsHost() { return host().Service<simhost::ColorManagement>(); }
  TrapSettings settings;
};

TEST_F(TrapInkTest, PlatesDensityAndFlagsWithoutColourManagement) {
  CraftSuites suites(basic());
  TrapCms cms(suites, false);
  AICustomColorHandle black = AddCustom("Black spot", simhost::CustomColor::Model::Cmyk, {0, 0, 0, 1}, true);
  AICustomColorHandle registration =
      AddCustom("Registration", simhost::CustomColor::Model::Cmyk, {1, 1, 1, 1}, true, true);
  // Not a spot, so it is split into process plates: its own CMYK values times the strength. The
  // black spot above keeps a plate of its own.
  AICustomColorHandle global = AddCustom("Global", simhost::CustomColor::Model::Cmyk, {0.2, 0.4, 0, 0.5}, false);
  struct Case {
    const char* name;
    AIColor color;
    std::map<uint64_t, double> inks;
    double density;
    bool dark, spot, unsupported;
  };
  // A spot's plate number is derived from its handle, so the expected map can only be written once
  // the colour exists.
  const uint64_t spotPlate = SpotPlate(black);
  // Density is 0.61 C + 0.76 M + 0.16 Y + 1.7 K. For 60/40/40/100 that is 0.366 + 0.304 + 0.064 +
  // 1.7 = 2.434. For the orange, magenta is 1 - 128/255 = 0.498039, giving 0.3785 + 0.16 = 0.5385.
  // The spot is 1.7 for its solid times 0.3, or 0.51. Black 5e-8 under 0.85 still counts as dark,
  // so that comparison has a small tolerance.
  const Case cases[] = {
      {"K 100", Cmyk(0, 0, 0, 1), {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, 1.7, true, false, false},
      {"60/40/40/100", Cmyk(0.6, 0.4, 0.4, 1), {{0, 0.6}, {1, 0.4}, {2, 0.4}, {3, 1}}, 2.434, true, false, false},
      {"RGB orange", Rgb(1, 128 / 255.0, 0), {{0, 0}, {1, 0.498039}, {2, 1}, {3, 0}}, 0.538510, false, false, false},
      {"RGB white", Rgb(1, 1, 1), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, false, false, false},
      {"RGB black", Rgb(0, 0, 0), {{0, 0}, {1, 0}, {2, 0}, {3, 1}}, 1.7, true, false, false},
      {"K just under 0.85", Cmyk(0, 0, 0, 0.85 - 5e-8), {{0, 0}, {1, 0}, {2, 0}, {3, 0.85 - 5e-8}}, 1.445, true,
       false, false},
      {"gray 40", Gray(0.4), {{0, 0}, {1, 0}, {2, 0}, {3, 0.4}}, 0.68, false, false, false},
      {"spot at 30 %", Custom(black, 0.7), {{spotPlate, 0.3}}, 0.51, false, true, false},
      {"global at 50 %", Custom(global, 0.5), {{0, 0.1}, {1, 0.2}, {2, 0}, {3, 0.25}}, 0.5 * (0.122 + 0.304 + 0.85),
       false, false, false},
      {"registration", Custom(registration, 0), {}, 0, false, false, true},
      {"pattern", Color(kPattern), {}, 0, false, false, true},
      {"gradient", Color(kGradient), {}, 0, false, false, true},
      {"none", Color(kNoneColor), {}, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ink ink = ColorToInk(suites, cms, settings, c.color);
    // The plate count is part of the contract: process colours list all four plates even at zero,
    // a spot lists one and an unsupported colour none. Without this check an extra plate would go
    // unnoticed.
    ASSERT_EQ(ink.inks.size(), c.inks.size());
    for (const auto& [id, amount] : c.inks) EXPECT_NEAR(InkAmount(ink, id), amount, 5e-7) << "plate " << id;
    // The density of an unsupported colour is left unchecked, and the 0 in those rows is only a
    // filler.
    if (!c.unsupported) {
      EXPECT_NEAR(ink.density, c.density, 5e-7);
    }
    EXPECT_EQ(ink.dark, c.dark);
    EXPECT_EQ(ink.spot, c.spot);
    EXPECT_EQ(ink.unsupported, c.unsupported);
    EXPECT_FALSE(ink.hasLab);
    EXPECT_FALSE(ink.richBlack);
    EXPECT_EQ(ink.lab, LabColor{});
    EXPECT_EQ(ink.blackLab, LabColor{});
  }
  // White has its plates at zero and counts as bare paper. A colour without plates because it is
  // unsupported must not, or artwork that prints something would be treated as empty.
  EXPECT_TRUE(RegionHasNoInk(ColorToInk(suites, cms, settings, Rgb(1, 1, 1))));
  EXPECT_FALSE(RegionHasNoInk(ColorToInk(suites, cms, settings, Color(kNoneColor))));
}

TEST_F(TrapInkTest, GlobalLabColourIsUnsupportedWithoutColourManagement) {
  CraftSuites suites(basic());
  TrapCms off(suites, false);
  AICustomColorHandle lab = AddCustom("Lab global", simhost::CustomColor::Model::Lab, {40, 10, 10, 0}, false);
  AICustomColorHandle spot = AddCustom("Lab spot", simhost::CustomColor::Model::Lab, {40, 10, 10, 0}, true);
  Ink global = ColorToInk(suites, off, settings, Custom(lab, 0));
  EXPECT_TRUE(global.unsupported);
  EXPECT_FALSE(RegionHasNoInk(global));  // not paper
  Ink ink = ColorToInk(suites, off, settings, Custom(spot, 0.5));
  EXPECT_TRUE(ink.spot);
  // Without a conversion the density of a Lab spot comes from its lightness: 1.7 times 1 - 40/100,
  // times the strength of 0.5, which is 0.51.
  EXPECT_NEAR(ink.density, 1.7 * 0.6 * 0.5, 1e-12);
  EXPECT_EQ(InkAmount(ink, SpotPlate(spot)), 0.5);

  // The same global colour can be separated once colour management is on, since its plates then
  // come from a conversion.
  TrapCms on(suites, true);
  Ink separated = ColorToInk(suites, on, settings, Custom(lab, 0));
  EXPECT_FALSE(separated.unsupported);
  // The sum shows that real ink came out of the separation, and the next line that measuring the
  // result leads back to the Lab value of the definition within a difference of 1.
  EXPECT_GT(InkAmount(separated, kBlackPlate) + InkAmount(separated, kCyanPlate), 0.1);
  EXPECT_LT(DeltaE2000(separated.lab, {40, 10, 10}), 1);
}

TEST_F(TrapInkTest, RichBlackWithPullbackMeasuresItsBlackPlate) {
  CraftSuites suites(basic());
  TrapCms cms(suites, true);
  // Black 1 lies above this threshold and has other inks under it, which together with pullback
  // makes it a rich black.
  settings.blackThreshold = 0.95;
  settings.pullback = true;
  Ink ink = ColorToInk(suites, cms, settings, Cmyk(0.6, 0.4, 0.4, 1));
  EXPECT_TRUE(ink.richBlack);
  EXPECT_TRUE(ink.dark);
  EXPECT_TRUE(ink.hasLab);
  // The second Lab value is that of the black plate alone, as it would look with the other inks
  // pulled back.
  EXPECT_EQ(ink.blackLab, cms.MeasureLab(Cmyk(0, 0, 0, 1)));
  EXPECT_LT(ink.lab.L, ink.blackLab.L);  // the inks under it make it darker
  // One conversion for the full colour and one for black alone. The MeasureLab call two lines up
  // asked for the same black and was answered from the cache.
  EXPECT_EQ(cms.conversions, 2u);

  // Black alone has nothing to pull back, so it is not rich however dark it is.
  EXPECT_FALSE(ColorToInk(suites, cms, settings, Cmyk(0, 0, 0, 1)).richBlack);
  EXPECT_FALSE(ColorToInk(suites, cms, settings, Rgb(0, 0, 0)).richBlack);  // never for RGB
  settings.pullback = false;
  // Black 0.98 over other inks is still above the threshold, so only the pullback setting keeps
  // the black plate from being measured.
  EXPECT_EQ(ColorToInk(suites, cms, settings, Cmyk(0.6, 0.4, 0.4, 0.98)).blackLab, LabColor{});
}

TEST_F(TrapInkTest, MeasuresEachColourOnceAndSendsGrayAsLightness) {
  CraftSuites suites(basic());
  TrapCms cms(suites, true);
  AICustomColorHandle spot = AddCustom("Gold", simhost::CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true);
  LabColor first = cms.MeasureLab(Custom(spot, 0.25));
  // The repeat must return the same value without a conversion, which the count of one on the next
  // line shows.
  EXPECT_EQ(cms.MeasureLab(Custom(spot, 0.25)), first);
  EXPECT_EQ(cms.conversions, 1u);
  EXPECT_NE(cms.MeasureLab(Custom(spot, 0)), first);  // another tint is another colour
  EXPECT_EQ(cms.conversions, 2u);

  // Drops the conversions recorded for the spot, so the gray below is the only entry to look at.
  cmsHost().ClearConversions();
  host().Service<simhost::SuiteCalls>().SetEnabled(true);
  cms.MeasureLab(Gray(0.4));
  ASSERT_EQ(cmsHost().Conversions().size(), 1u);
  const simhost::ColorConversion& sent = cmsHost().Conversions()[0];
  // Space 1 is gray and 7 is Lab in the host's numbering, as 2 is RGB and 4 is CMYK in the fault
  // tests below.
  EXPECT_EQ(sent.from, 1);
  EXPECT_EQ(sent.to, 7);
  // The host takes gray as lightness, so 40 % black is sent as 1 - 0.4 = 0.6. Sending 0.4 would
  // measure a darker colour.
  EXPECT_FLOAT_EQ(sent.input[0], 0.6f);
  ASSERT_GE(host().Service<simhost::SuiteCalls>().All().size(), 1u);
  EXPECT_EQ(host().Service<simhost::SuiteCalls>().All().back().suite, kAIColorConversionSuite);
}

// The press data's own patches: paper, then solid cyan, magenta, yellow and black.
LabColor PatchLab(double c, double m, double y, double k) {
  // Read from the system's colour data. If the file cannot be opened no row is read and the search
  // ends in the failure at the bottom.
  std::ifstream data("/usr/share/color/icc/FOGRA39L.ti3");
  std::string line;
  bool inData = false;
  while (std::getline(data, line)) {
    // The format section's marker begins with the same letters, so it is excluded by its longer
    // name. Otherwise rows would be parsed from the column list onwards.
    if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
      inData = true;
      continue;
    }
    if (!inData) continue;
    std::istringstream row(line);
    double id, pc, pm, py, pk, x, yy, z;
    LabColor lab;
    // The three XYZ columns are read only to get to Lab. A line that does not parse, such as the
    // end marker, fails the extraction and is passed over. Exact comparison works because the
    // patches asked for are whole percentages.
    if (row >> id >> pc >> pm >> py >> pk >> x >> yy >> z >> lab.L >> lab.a >> lab.b && pc == c && pm == m &&
        py == y && pk == k)
      return lab;
  }
  // Marks the test as failed but lets it go on, so the remaining patches are still compared.
  ADD_FAILURE() << "no patch " << c << "/" << m << "/" << y << "/" << k;
  return {};
}

TEST_F(TrapInkTest, PrintProfileMatchesThePressData) {
  CraftSuites suites(basic());
  TrapCms cms(suites, true);
  // In percent like the data file. The host colours take fractions, hence the division by 100
  // below.
  const double patches[][4] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 100}};
  for (const auto& p : patches) {
    SCOPED_TRACE(std::to_string(p[0]) + "/" + std::to_string(p[1]) + "/" + std::to_string(p[2]) + "/" +
                 std::to_string(p[3]));
    LabColor measured = cms.MeasureLab(Cmyk(p[0] / 100, p[1] / 100, p[2] / 100, p[3] / 100));
    EXPECT_LT(DeltaE2000(measured, PatchLab(p[0], p[1], p[2], p[3])), 1);
  }
}

TEST_F(TrapInkTest, ColourManagementFaultsGiveTheirTexts) {
  CraftSuites suites(basic());
  AICustomColorHandle spot = AddCustom("Gold", simhost::CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true);
  EXPECT_EQ(ThrownMessage([&] {
              TrapCms off(suites, false);
              off.MeasureLab(Cmyk(0, 0, 0, 0));
            }),
            "CMS 尚未启用");

  TrapCms cms(suites, true);
  // An override answers one exact input. The values are written as floats here and in the colour,
  // so that both sides hold the same number. A lightness of 101 is just past the range of 0 to
  // 100.
  cmsHost().Override(4, {0.1f, 0, 0, 0}, 7, {101, 0, 0, 0});
  EXPECT_EQ(ThrownMessage([&] { cms.MeasureLab(Cmyk(0.1f, 0, 0, 0)); }), "CMS 返回的 Lab 范围无效");
  // NaN is neither below nor above any bound, so a check that only looks for values outside the
  // range would let it through.
  cmsHost().Override(4, {0.2f, 0, 0, 0}, 7, {NAN, 0, 0, 0});
  EXPECT_EQ(ThrownMessage([&] { cms.MeasureLab(Cmyk(0.2f, 0, 0, 0)); }), "CMS 返回的 Lab 范围无效");
  // Rejected results are not counted as conversions.
  EXPECT_EQ(cms.conversions, 0u);
  // From RGB to CMYK this time, with one plate at 1.2 where 1 is the most.
  cmsHost().Override(2, {1, 0, 0, 0}, 4, {0, 1.2f, 1, 0});
  EXPECT_EQ(ThrownMessage([&] { cms.ToProcessColor(Rgb(1, 0, 0)); }), "CMS 返回无效的 CMYK 分色值");
  EXPECT_EQ(ThrownMessage([&] { cms.MeasureLab(Color(kPattern)); }), "该颜色没有可用于陷印的 CMS 实色值");
  EXPECT_EQ(ThrownMessage([&] { cms.ToProcessColor(Color(kNoneColor)); }), "CMS 未返回有效印刷色");

  // The conversion itself now fails, so the text has to name the step and carry the host's error
  // code.
  host().Suites().SetFunctionFailure(kAIColorConversionSuite, 10, 0, kCantCode);
  EXPECT_EQ(ThrownMessage([&] { cms.MeasureLab(Cmyk(0.5, 0, 0, 0)); }),
            "按当前文档颜色设置转换 Lab (SDK " + std::to_string(kCantCode) + ")");
  // Lifted before the next case, which must fail for its own reason.
  host().Suites().ClearFunctionFailures();

  using Appearance = ASErr (*)(AICustomColorHandle, double, int32_t*, AISampleComponent*);
  // The replacement reports success and differs only in the space it names, so the fault is found
  // only if the returned space is checked. Having no captures, the lambda converts to the plain
  // function pointer that a suite slot holds.
  Appearance inSpace3 = [](AICustomColorHandle, double, int32_t* space, AISampleComponent* values) -> ASErr {
    *space = 3;
    values[0] = values[1] = values[2] = values[3] = 0;
    return kNoErr;
  };
  // The TrapCms built earlier picks up the replaced function, so it need not be built again.
  host().Suites().SetSlot(kAICustomColorSuite, 8, 11, reinterpret_cast<SPSuiteFn>(inSpace3));
  EXPECT_EQ(ThrownMessage([&] { cms.MeasureLab(Custom(spot, 0)); }), "专色返回了不支持的 CMS 色彩空间");
  // An empty slot is caught when TrapCms is constructed, before any colour is measured.
  host().Suites().SetSlot(kAICustomColorSuite, 8, 11, nullptr);
  EXPECT_EQ(ThrownMessage([&] { TrapCms incomplete(suites, true); }), "Illustrator CMS／专色转换接口不完整");

  // Here the whole suite is gone, and the constructor reports that with the host's code instead of
  // the text for an incomplete one.
  host().Suites().SetMissing(kAIColorConversionSuite, 10);
  EXPECT_EQ(ThrownMessage([&] { TrapCms missing(suites, true); }),
            "获取 Illustrator CMS 颜色转换接口 (SDK " + std::to_string(kSuiteNotFoundCode) + ")");
}

TEST(TrapInkComparison, InksDifferOnlyWhenEachSideHasAPlateTheOtherLacks) {
  auto ink = [](std::map<uint64_t, double> inks) {
    Ink i;
    i.inks = std::move(inks);
    return i;
  };
  struct Case {
    const char* name;
    Ink a, b;
    double threshold;
    bool differ;
  };
  // Each side must exceed the other on some plate by more than the threshold. In the crossed pair
  // cyan leads by 0.2 on one side and magenta by 0.2 on the other, so 0.19 tells them apart and
  // 0.2 does not. A lighter cyan, or a spot against paper, has an excess on one side only.
  const Case cases[] = {
      {"lighter cyan", ink({{0, 0.5}}), ink({{0, 1}}), 0, false},
      {"cyan against magenta", ink({{0, 1}}), ink({{1, 1}}), 0, true},
      {"crossed at 0.19", ink({{0, 0.5}, {1, 0.3}}), ink({{0, 0.3}, {1, 0.5}}), 0.19, true},
      {"crossed at 0.2", ink({{0, 0.5}, {1, 0.3}}), ink({{0, 0.3}, {1, 0.5}}), 0.2, false},
      {"spot against paper", ink({{9, 1}}), ink({}), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InksDiffer(c.a, c.b, c.threshold), c.differ);
    // Swapping the inks must not change the answer.
    EXPECT_EQ(InksDiffer(c.b, c.a, c.threshold), c.differ);
  }
  // Alpha comes first and is 0 here, yet the colour is still read from the four bytes after it.
  // Yellow is 51 / 255 = 0.2.
  uint8_t bytes[5] = {0, 255, 0, 51, 255};
  AIColor sampled = SampleBytesToColor(bytes);
  EXPECT_EQ(sampled.kind, kFourColor);
  EXPECT_EQ(sampled.c.f.cyan, 1);
  EXPECT_EQ(sampled.c.f.yellow, 0.2);
}

TEST_F(TrapInkTest, SameInkColorIsExactAtTheEndsOfTheRange) {
  CraftSuites suites(basic());
  AICustomColorHandle gold = AddCustom("Gold", simhost::CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true);
  AICustomColorHandle silver = AddCustom("Silver", simhost::CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true);
  struct Case {
    const char* name;
    AIColor a, b;
    bool same;
  };
  // Inside the range amounts match within a tolerance that lies between 5e-8 and 2e-7. At the ends
  // it does not apply: 1e-9 is not the same as 0, since a trace of ink is not paper. An amount
  // above 1 is not even equal to itself. Two spots with equal definitions stay apart because each
  // prints on its own plate.
  const Case cases[] = {
      {"0 against 1e-9", Cmyk(0, 0, 0, 0), Cmyk(1e-9, 0, 0, 0), false},
      {"0.5 against 0.5 + 5e-8", Cmyk(0.5, 0, 0, 0), Cmyk(0.5 + 5e-8, 0, 0, 0), true},
      {"0.5 against 0.5 + 2e-7", Cmyk(0.5, 0, 0, 0), Cmyk(0.5 + 2e-7, 0, 0, 0), false},
      {"1.0000001", Cmyk(0, 0, 0, 1.0000001), Cmyk(0, 0, 0, 1.0000001), false},
      {"1 against 1", Cmyk(0, 0, 0, 1), Cmyk(0, 0, 0, 1), true},
      {"four-colour against gray", Cmyk(0, 0, 0, 1), Gray(1), false},
      {"same spot and tint", Custom(gold, 0.3), Custom(gold, 0.3), true},
      {"same spot, other tint", Custom(gold, 0.3), Custom(gold, 0.4), false},
      {"equal definitions, other names", Custom(gold, 0), Custom(silver, 0), false},
      {"equal RGB", Rgb(0.2, 0.4, 0.6), Rgb(0.2, 0.4, 0.6), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(suites.SameInkColor(c.a, c.b), c.same);
  }
}

}  // namespace
}  // namespace pexa
