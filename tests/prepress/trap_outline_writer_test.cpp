// Trap bands written through the simulated host: one compound path at the bottom of the
// container, one closed corner path per band of three points or more with the exact
// coordinates and the fill style, the anchor limit, the deadline, and a host that changes what
// was written caught by the read-back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "prepress/trap/ink.h"
#include "prepress/trap/trap_outline_writer.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "simhost/suites/path_write_faults.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using simhost::ArtHandle;
using simhost::ArtId;
using simhost::ArtIdOf;

// Runs WriteTrapOutlines against a simulated host document and compares the returned count, the
// output handle and the art left behind. The fixture prepares a container that already holds one
// rectangle; tests expecting success call Write, tests expecting an error call Fails, which turns
// the thrown text into a string that is empty when nothing was thrown. A failed write leaves the
// output handle null but may leave partly built art in the container, so several tests check both.
// Host misbehaviour is injected through the fault record, a broken suite function or a replaced
// suite slot, and stays in force until reassigned or restored.
AIColor Cmyk(double c, double m, double y, double k) { return FourColorOf(c, m, y, k); }

// n distinct points on a circle.
clip::PathD Ring(size_t n) {
  clip::PathD ring;
  // Stops at n - 1, so the start is not repeated at the end: a closed band that repeats its first
  // point fails the anchor count on read-back.
  for (size_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    ring.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
  }
  return ring;
}

// The middle band has two points and is skipped, so a full write of these three returns 2 and
// makes members from bands 0 and 2.
const clip::PathsD kBands = {{{0, 0}, {10, 0}, {10, 1}, {0, 1}}, {{20, 0}, {21, 0}}, {{0, 5}, {5, 5}, {0, 10}}};

class TrapOutlineWriterTest : public pexa_test::OutlineEngineHostTest {
 protected:
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    container_ = pexa_test::AddGroup(doc());
    // Gives the container a child before any write; without it a compound path placed on top could
    // not be told from one placed at the bottom.
    existing_ = pexa_test::AddRect(doc(), 0, 10, 10, 0, simhost::Place::InsideBottom, container_);
  }
  uint64_t Write(const clip::PathsD& paths, const AIColor& color, bool overprint, const TrapDeadline* deadline = nullptr,
                 AIArtHandle* out = nullptr) {
    return WriteTrapOutlines(craft(), engine(), ArtHandle(container_), paths, color, overprint, deadline, out);
  }
  // Overprinting black is the default because the read-back of a lost overprint can fail only when
  // overprint was asked for.
  std::string Fails(const clip::PathsD& paths, AIArtHandle* out = nullptr, bool overprint = true) {
    return ThrownMessage([&] { Write(paths, Cmyk(0, 0, 0, 1), overprint, nullptr, out); });
  }
  const std::vector<ArtId>& Children(ArtId id) { return doc().art(id)->children(); }
  simhost::PathWriteFaults& faults() { return host().Service<simhost::PathWriteFaults>(); }

  ArtId container_;
  ArtId existing_;
};

TEST_F(TrapOutlineWriterTest, BandsBecomeClosedCornerPathsOfOneCompoundPathAtTheBottom) {
  AIArtHandle out = nullptr;
  EXPECT_EQ(Write(kBands, Cmyk(0, 0, 0, 1), true, nullptr, &out), 2u);
  ASSERT_EQ(Children(container_).size(), 2u);
  // Children run from top to bottom: the older rectangle keeps index 0 and the new compound path
  // comes after it.
  EXPECT_EQ(Children(container_)[0], existing_);
  const ArtId compound = Children(container_)[1];
  EXPECT_EQ(ArtIdOf(out), compound);
  EXPECT_EQ(doc().art(compound)->kind(), simhost::ArtKind::CompoundPath);
  const std::vector<ArtId>& members = Children(compound);
  ASSERT_EQ(members.size(), 2u);

  // The style is compared as a whole, so the stroke fields count too: the written path must have
  // no stroke paint, zero width, zero miter limit and a gray 0 stroke colour.
  simhost::PathStyle style;
  style.fillPaint = true;
  style.fill = simhost::Color::Cmyk(0, 0, 0, 1);
  style.fillOverprint = true;
  style.strokeWidth = 0;
  style.miterLimit = 0;
  style.stroke = simhost::Color::Gray(0);
  // The members keep the order of the bands they came from, with the skipped one leaving no gap.
  const clip::PathD written[] = {kBands[0], kBands[2]};
  for (size_t m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    const simhost::Art& path = *doc().art(members[m]);
    EXPECT_EQ(path.kind(), simhost::ArtKind::Path);
    EXPECT_TRUE(path.closed);
    EXPECT_EQ(path.style(), style);
    std::vector<simhost::Segment> expected;
    for (const clip::PointD& p : written[m]) expected.push_back(simhost::Segment::Corner({p.x, p.y}));
    EXPECT_EQ(path.segments, expected);
  }
}

TEST_F(TrapOutlineWriterTest, CoordinatesAreWrittenExactly) {
  // Values that any rounding or narrowing to float would alter: 1/3 has no finite binary form, and
  // nextafter gives the double just above 5. The comparison is therefore exact equality, not a
  // tolerance.
  const clip::PathsD band = {{{1.0 / 3, 0.1}, {12345.678901234, -0.7}, {std::nextafter(5.0, 6.0), 1e-9}}};
  AIArtHandle out = nullptr;
  ASSERT_EQ(Write(band, Cmyk(0, 0, 0, 1), true, nullptr, &out), 1u);
  const simhost::Art& path = *doc().art(Children(ArtIdOf(out))[0]);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(path.segments[i].p.x, band[0][i].x);
    EXPECT_EQ(path.segments[i].p.y, band[0][i].y);
  }
}

TEST_F(TrapOutlineWriterTest, TheColourAndOverprintReadBackAsWritten) {
  const simhost::CustomColorId spot =
      doc().AddCustomColor({"Pantone 300", simhost::CustomColor::Model::Cmyk, {1, 0.4, 0, 0}, true});
  // Starts from a filled-in CMYK colour, then switches the kind and sets the member that kind
  // reads.
  AIColor gray = Cmyk(0, 0, 0, 0);
  gray.kind = kGrayColor;
  gray.c.g.gray = 0.4;
  AIColor custom = Cmyk(0, 0, 0, 0);
  custom.kind = kCustomColor;
  custom.c.c = {simhost::CustomHandle(spot), 0.25};
  struct Case {
    const char* name;
    AIColor color;
    bool overprint;
    simhost::Color stored;
  };
  const Case cases[] = {
      {"black only, overprint", Cmyk(0, 0, 0, 1), true, simhost::Color::Cmyk(0, 0, 0, 1)},
      {"pullback knockout", Cmyk(0, 0, 0, 1), false, simhost::Color::Cmyk(0, 0, 0, 1)},
      {"process mix", Cmyk(0.2, 0.35, 0, 0.1), false, simhost::Color::Cmyk(0.2, 0.35, 0, 0.1)},
      {"spot at a tint", custom, true, simhost::Color::Custom(spot, 0.25)},
      {"gray", gray, false, simhost::Color::Gray(0.4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIArtHandle out = nullptr;
    ASSERT_EQ(Write({kBands[0]}, c.color, c.overprint, nullptr, &out), 1u);
    const simhost::PathStyle& style = doc().art(Children(ArtIdOf(out))[0])->style();
    EXPECT_EQ(style.fill, c.stored);
    EXPECT_EQ(style.fillOverprint, c.overprint);
    EXPECT_FALSE(style.strokePaint);
  }
}

TEST_F(TrapOutlineWriterTest, ABandHoldsAtMost32767Anchors) {
  AIArtHandle out = nullptr;
  // The constant goes in and the literal 32767 is expected back, which pins the limit to the
  // largest signed 16-bit value.
  EXPECT_EQ(Write({Ring(kMaxTrapOutlinePoints)}, Cmyk(0, 0, 0, 1), true, nullptr, &out), 1u);
  EXPECT_EQ(doc().art(Children(ArtIdOf(out))[0])->segments.size(), 32767u);
  AIArtHandle none = nullptr;
  // One point over the limit in the second band: the first is already written when the error
  // comes, yet the output handle is not set.
  EXPECT_EQ(Fails({kBands[0], Ring(32768)}, &none), "单条陷印轮廓锚点过多，请分区处理");
  EXPECT_EQ(none, nullptr);
  // The band before it stays for the caller to remove.
  EXPECT_EQ(Children(Children(container_).back()).size(), 1u);
}

TEST_F(TrapOutlineWriterTest, BandsOfFewerThanThreePointsAreNotWritten) {
  AIArtHandle out = nullptr;
  // Two, one and no points: each band is skipped, and a total of zero written is an error just as
  // an empty list is. The compound path is made before that is known, so these two calls leave two
  // of them beside the rectangle, three children in all.
  EXPECT_EQ(Fails({{{20, 0}, {21, 0}}, {{1, 1}}, {}}, &out), "陷印轮廓为空");
  EXPECT_EQ(Fails({}, &out), "陷印轮廓为空");
  EXPECT_EQ(out, nullptr);
  // The empty compound paths stay behind, at the bottom of the container.
  ASSERT_EQ(Children(container_).size(), 3u);
  EXPECT_EQ(doc().art(Children(container_)[2])->kind(), simhost::ArtKind::CompoundPath);
  EXPECT_TRUE(Children(Children(container_)[2]).empty());
}

TEST_F(TrapOutlineWriterTest, AHostThatChangesWhatWasWrittenFailsTheReadBack) {
  // Rounded to 1e-5, 0.123456 becomes 0.12346, off by 4e-6, which the read-back must notice;
  // 0.12345 is already a multiple and survives the same rounding.
  const clip::PathsD offGrid = {{{0.123456, 0}, {10, 0}, {10, 10}}};
  const clip::PathsD onGrid = {{{0.12345, 0}, {10, 0}, {10, 10}}};
  const clip::PathsD repeatsItsStart = {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}};
  struct Case {
    const char* name;
    bool dropOverprint;
    double roundTo;
    clip::PathsD paths;
    bool overprint;
    std::string message;
  };
  // An empty message means the write must succeed although the fault is on: a knockout has no
  // overprint to lose. The last row has no fault at all; its four points end where they began, and
  // the anchor count no longer matches.
  const Case cases[] = {
      {"overprint dropped", true, 0, onGrid, true, "陷印油墨或回拉挖空设置未生效"},
      {"overprint dropped from a knockout", true, 0, onGrid, false, ""},
      {"coordinates rounded to 1e-5", false, 1e-5, offGrid, true, "陷印路径写入坐标不一致"},
      {"coordinates already on the grid", false, 1e-5, onGrid, true, ""},
      {"a band that repeats its first point", false, 0, repeatsItsStart, true, "陷印路径写入数量不完整"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are assigned for each case, so a fault from the row before does not carry over.
    faults() = {c.dropOverprint, c.roundTo};
    AIArtHandle out = nullptr;
    EXPECT_EQ(Fails(c.paths, &out, c.overprint), c.message);
    EXPECT_EQ(out != nullptr, c.message.empty());
  }
}

TEST_F(TrapOutlineWriterTest, HostFailuresNameTheirStage) {
  // Slot 0 of the art suite makes both the compound path and its members, but the compound path
  // comes first, so its stage is the one named. The path suite rows then follow the order of
  // writing: anchor count, segments, closing.
  WithEachBroken(
      {
          {kAIArtSuite, 19, 0, "创建陷印复合路径 (SDK 1346458189)"},
          {kAIPathSuite, 12, 1, "设置陷印锚点数 (SDK 1346458189)"},
          {kAIPathSuite, 12, 3, "写入陷印轮廓 (SDK 1346458189)"},
          {kAIPathSuite, 12, 7, "闭合陷印轮廓 (SDK 1346458189)"},
          {kAIPathStyleSuite, 13, 1, "设置陷印／回拉油墨 (SDK 1346458189)"},
      },
      false, [&](const pexa_test::BrokenFunction& c) { EXPECT_EQ(Fails(kBands), c.message); });
}

// A host whose new art of one type lands in the current layer, whatever container was asked for,
// or (when `nothing`) answers success without making any.
struct Misplacing {
  // The suite slot holds a plain function pointer with no room for context, so the settings have
  // to be static.
  static inline AIArtNewFn original = nullptr;
  static inline int16_t type = 0;
  static inline bool nothing = false;
  static ASErr NewArt(int16_t t, int16_t order, AIArtHandle prep, AIArtHandle* made) {
    // Other types go to the real function; in the path cases the compound path is thus made
    // properly and the failure comes from its member.
    if (t != type) return original(t, order, prep, made);
    // Leaves the made handle untouched, so the writer cannot rely on the success code alone.
    if (nothing) return kNoErr;
    return original(t, kPlaceInsideOnBottom, nullptr, made);
  }
};

TEST_F(TrapOutlineWriterTest, ArtMadeOutsideItsContainerIsRefused) {
  struct Case {
    int16_t type;
    bool nothing;
    std::string message;
  };
  const Case cases[] = {
      {kAICompoundPathArt, false, "陷印输出归属无效"},
      {kAICompoundPathArt, true, "陷印输出归属无效"},
      {kAIPathArt, false, "陷印路径归属无效"},
      {kAIPathArt, true, "陷印路径归属无效"},
  };
  simhost::SuiteRegistry& suites = host().Suites();
  const SPSuiteFn kept = suites.Slot(kAIArtSuite, 19, 0);
  // Set before the slot is replaced, since the replacement forwards to it.
  Misplacing::original = reinterpret_cast<AIArtNewFn>(kept);
  suites.SetSlot(kAIArtSuite, 19, 0, reinterpret_cast<SPSuiteFn>(&Misplacing::NewArt));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + (c.nothing ? ", nothing made" : ", made elsewhere"));
    Misplacing::type = c.type;
    Misplacing::nothing = c.nothing;
    // A failed EXPECT does not leave the test, so the loop still reaches the line that puts the
    // original function back.
    EXPECT_EQ(Fails(kBands), c.message);
  }
  suites.SetSlot(kAIArtSuite, 19, 0, kept);
}

TEST_F(TrapOutlineWriterTest, TheDeadlineIsCheckedBeforeEachBand) {
  // A deadline equal to the present moment has already been reached by the time the writer looks
  // at the clock.
  const TrapDeadline reached = TrapClockNow();
  AIArtHandle out = nullptr;
  EXPECT_EQ(ThrownMessage([&] { Write(kBands, Cmyk(0, 0, 0, 1), true, &reached, &out); }),
            "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  EXPECT_EQ(out, nullptr);
  // The compound path exists but is empty: the check comes after it is made and before the first
  // band.
  EXPECT_TRUE(Children(Children(container_).back()).empty());
  const TrapDeadline ahead = TrapDeadlineFrom(TrapClockNow());
  EXPECT_EQ(Write(kBands, Cmyk(0, 0, 0, 1), true, &ahead, &out), 2u);
}

}  // namespace
}  // namespace pexa
