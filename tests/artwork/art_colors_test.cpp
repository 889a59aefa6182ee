#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "artwork/art/colors.h"
#include "artwork/art/path_style.h"
#include "core/strings/string_suites.h"
#include "core/suites/scoped_suite.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/artwork/art_host_test.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;

AICustomColorHandle Custom(uintptr_t id) { return reinterpret_cast<AICustomColorHandle>(id); }
AIColor Gray(double g) { AIColor c{}; c.kind = kGrayColor; c.c.g.gray = g; return c; }
AIColor Process(double cyan, double magenta, double yellow, double black) {
  AIColor c{};
  c.kind = kFourColor;
  c.c.f = {cyan, magenta, yellow, black};
  return c;
}
AIColor Spot(AICustomColorHandle handle, double tint) {
  AIColor c{};
  c.kind = kCustomColor;
  c.c.c = {handle, tint};
  return c;
}
AIColor Rgb(double r, double g, double b) { AIColor c{}; c.kind = kThreeColor; c.c.rgb = {r, g, b}; return c; }
AIColor NoColor() { AIColor c{}; c.kind = kNoneColor; return c; }

TEST(SameColor, ComparesExactlyAndOnlyTheKindsItKnows) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    AIColor a, b;
    bool same;
  } cases[] = {
      {"two none colours", NoColor(), NoColor(), true},
      {"identical process colours", Process(0.1, 0.2, 0.3, 0.4), Process(0.1, 0.2, 0.3, 0.4), true},
      {"process colours one value apart", Process(0.1, 0.2, 0.3, 0.4), Process(0.1, 0.2, 0.3, 0.40001), false},
      {"a process colour holding NaN", Process(kNaN, 0, 0, 0), Process(kNaN, 0, 0, 0), false},
      {"one custom colour at one tint", Spot(Custom(5), 0.5), Spot(Custom(5), 0.5), true},
      {"one custom colour at tints 0.5 and 0.4999", Spot(Custom(5), 0.5), Spot(Custom(5), 0.4999), false},
      {"two custom colours at one tint", Spot(Custom(5), 0), Spot(Custom(6), 0), false},
      {"identical grays", Gray(0.5), Gray(0.5), false},
      {"identical RGB colours", Rgb(1, 0, 0), Rgb(1, 0, 0), false},
      {"none against black process", NoColor(), Process(0, 0, 0, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameColor(c.a, c.b), c.same);
    EXPECT_EQ(SameColor(c.b, c.a), c.same);
  }
}

class ArtColorsTest : public ArtSuiteHostTest {
 protected:
  void SetUp() override { ASSERT_EQ(EnsureStringSuites(basic()), kNoErr); }
  void TearDown() override {
    ReleaseStringSuites(basic());
    EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
    ArtSuiteHostTest::TearDown();
  }
  AICustomColorHandle AddCustom(const std::string& name, bool spot) {
    simhost::CustomColor color;
    color.name = name;
    color.values = {0, 1, 1, 0};
    color.spot = spot;
    return Custom(static_cast<uintptr_t>(doc().AddCustomColor(color)));
  }
};

TEST_F(ArtColorsTest, OnlySpotCustomColoursHaveASpotName) {
  const AICustomColorHandle red = AddCustom("专色红 Pantone 485", true);
  const AICustomColorHandle global = AddCustom("Global Red", false);
  ScopedSuite customColors(basic(), kAICustomColorSuite, kAICustomColorSuiteVersion);
  const auto* suite = customColors.As<AICustomColorSuite>();
  struct Case {
    const char* what;
    AIColor color;
    bool spot;
    std::string name;
  } cases[] = {
      {"a spot colour named in Chinese", Spot(red, 0.3), true, "专色红 Pantone 485"},
      {"a global process colour", Spot(global, 0), false, ""},
      {"a custom colour without a handle", Spot(nullptr, 0), false, ""},
      {"a process colour", Process(0, 1, 1, 0), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool isSpot = !c.spot;
    std::string name = "stale";
    EXPECT_EQ(ReadSpotColorName(suite, c.color, &isSpot, &name), kNoErr);
    EXPECT_EQ(isSpot, c.spot);
    EXPECT_EQ(name, c.name);
    isSpot = !c.spot;
    EXPECT_EQ(ReadSpotColorName(suite, c.color, &isSpot), kNoErr);  // no name asked for
    EXPECT_EQ(isSpot, c.spot);
  }
}

// Every field a style starts from is set; the dash values and the colours' values are left.
TEST(ResetPathStyle, SetsTheDefaultsAndNothingElse) {
  AIPathStyle style{};
  style.fillPaint = style.strokePaint = 1;
  style.fill = {Process(0.1, 0.2, 0.3, 0.4), 1};
  style.stroke.color = Gray(0.5);
  style.stroke.overprint = 1;
  style.stroke.width = 3;
  style.stroke.dash = {2, 1.5, {4, 2, 0, 0, 0, 0}};
  style.stroke.cap = kAIRoundCap;
  style.stroke.join = kAIBevelJoin;
  style.stroke.miterLimit = 4;
  style.clip = style.lockClip = style.evenodd = 1;
  style.resolution = 72;
  ResetPathStyle(style);
  EXPECT_EQ(style.fillPaint, 0);
  EXPECT_EQ(style.strokePaint, 0);
  EXPECT_EQ(style.fill.color.kind, kNoneColor);
  EXPECT_EQ(style.fill.overprint, 0);
  EXPECT_EQ(style.stroke.color.kind, kNoneColor);
  EXPECT_EQ(style.stroke.overprint, 0);
  EXPECT_EQ(style.stroke.width, 0.0);
  EXPECT_EQ(style.stroke.dash.length, 0);
  EXPECT_EQ(style.stroke.dash.offset, 0.0);
  EXPECT_EQ(style.stroke.cap, 0);
  EXPECT_EQ(style.stroke.join, 0);
  EXPECT_EQ(style.stroke.miterLimit, 0.0);
  EXPECT_EQ(style.clip, 0);
  EXPECT_EQ(style.lockClip, 0);
  EXPECT_EQ(style.evenodd, 0);
  EXPECT_EQ(style.resolution, 800.0);
  EXPECT_EQ(style.stroke.dash.array[0], 4.0);
  EXPECT_EQ(style.stroke.dash.array[1], 2.0);
  EXPECT_EQ(style.fill.color.c.f.cyan, 0.1);
  EXPECT_EQ(style.stroke.color.c.g.gray, 0.5);
}

// The host's own style read, with its first flag set as a host does that marks the fill as read.
AIPathStyleGetPathStyleFn hostStyleRead = nullptr;
ASErr StyleWithFirstFlag(AIArtHandle art, AIPathStyle* style, ASBoolean* first, ASBoolean* second) {
  const ASErr code = hostStyleRead(art, style, first, second);
  if (code == kNoErr && first != nullptr) *first = 1;
  return code;
}

class SolidFillTest : public ArtSuiteHostTest {
 protected:
  void SetUp() override {
    hostStyleRead = reinterpret_cast<AIPathStyleGetPathStyleFn>(host().Suites().Slot(kAIPathStyleSuite, 13, 23));
    host().Suites().SetSlot(kAIPathStyleSuite, 13, 23, reinterpret_cast<SPSuiteFn>(&StyleWithFirstFlag));
  }
  bool Read(ArtId art, AIColor* color) {
    ScopedSuite styles(basic(), kAIPathStyleSuite, kAIPathStyleSuiteVersion13);
    return ReadSolidFillColor(styles.As<AIPathStyleSuite>(), ArtHandle(art), color);
  }
};

TEST_F(SolidFillTest, APaintedSolidFillIsReadAndAnythingElseLeavesTheColourAlone) {
  const ArtId gray = AddRect(doc(), 0, 10, 10, 0);
  doc().art(gray)->style().fill = simhost::Color::Gray(0.25);
  const ArtId unpainted = AddRect(doc(), 0, 10, 10, 0);
  doc().art(unpainted)->style().fillPaint = false;
  const ArtId none = AddRect(doc(), 0, 10, 10, 0);
  doc().art(none)->style().fill = simhost::Color::None();
  const ArtId group = AddGroup(doc());

  AIColor color = Process(9, 9, 9, 9);
  ASSERT_TRUE(Read(gray, &color));
  EXPECT_EQ(color.kind, kGrayColor);
  EXPECT_EQ(color.c.g.gray, 0.25);
  for (ArtId art : {unpainted, none, group}) {
    SCOPED_TRACE(static_cast<int>(art));
    color = Process(9, 9, 9, 9);
    EXPECT_FALSE(Read(art, &color));
    EXPECT_TRUE(SameColor(color, Process(9, 9, 9, 9)));
  }
}

// A style read that fills in a painted gray fill but leaves its first flag at 0.
ASErr StyleWithoutFirstFlag(AIArtHandle, AIPathStyle* style, ASBoolean*, ASBoolean* second) {
  style->fillPaint = 1;
  style->fill.color = Gray(1);
  if (second != nullptr) *second = 1;
  return kNoErr;
}

TEST_F(SolidFillTest, AStyleReadWhoseFirstFlagStaysZeroGivesNoColour) {
  const ArtId path = AddRect(doc(), 0, 10, 10, 0);
  host().Suites().SetSlot(kAIPathStyleSuite, 13, 23, reinterpret_cast<SPSuiteFn>(&StyleWithoutFirstFlag));
  AIColor color = NoColor();
  EXPECT_FALSE(Read(path, &color));
  EXPECT_EQ(color.kind, kNoneColor);
}

}  // namespace
