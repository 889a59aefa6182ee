// The adjacency build from colour regions to grouped bands: occlusion, the paper region, the
// decision of each pair (trap, pullback, skipped, same inks, filtered), which side spreads and how
// wide, junction narrowing, working coordinates, and the limits.
#include "prepress/trap/trap_adjacency.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "artwork/clip/measures.h"
#include "tests/prepress/trap_geometry_shapes.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexa_trap_test::Area;
using pexa_trap_test::Black;
using pexa_trap_test::Cyan;
using pexa_trap_test::Frame;
using pexa_trap_test::Magenta;
using pexa_trap_test::Measured;
using pexa_trap_test::ProcessInk;
using pexa_trap_test::Rect;
using pexa_trap_test::Region;
using pexa_trap_test::Yellow;

TrapSettings BaseSettings() {
  TrapSettings s;
  s.distance = 0.1;
  s.blackDistance = 0.2;
  s.spotDistance = 0.15;
  s.pullbackDistance = 0.1;
  s.corner = 2;
  s.miter = -1;
  s.outlineTolerance = 0.001;
  return s;
}

Ink RichBlack() {
  Ink ink = Measured(ProcessInk(0.6, 0.5, 0.5, 1), 10);
  ink.richBlack = 1;
  ink.blackLab = {12, 0, 0};
  return ink;
}

Ink Unsupported() {
  Ink ink;
  ink.unsupported = 1;
  return ink;
}

Ink Spot() {
  Ink ink;
  ink.inks[104] = 1;  // a spot plate: its custom colour's handle + 4
  ink.spot = 1;
  ink.density = 0.5;
  return ink;
}

Ink Image() {
  Ink ink = Cyan();
  ink.image = 1;
  ink.density = 2;
  return ink;
}

// The counters in one line, for comparing whole results.
std::string Counts(const TrapAdjacency& r) {
  return "pairs " + std::to_string(r.pairs) + " runs " + std::to_string(r.runs) + " noInk " +
         std::to_string(r.noInkPairs) + " sameInk " + std::to_string(r.sameInkPairs) + " skipped " +
         std::to_string(r.skippedPairs) + " cmsFiltered " + std::to_string(r.cmsFiltered) + " pullbackRuns " +
         std::to_string(r.pullbackRuns) + " sampledRuns " + std::to_string(r.sampledRuns);
}

// Each group's entries as "key:area" with the area to 1e-4.
std::string Bands(const std::map<int64_t, clip::PathsD>& group) {
  std::string text;
  for (const auto& [key, paths] : group) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s%lld:%.4f", text.empty() ? "" : " ", static_cast<long long>(key), Area(paths));
    text += entry;
  }
  return text;
}

TEST(TrapAdjacency, EachPairIsDecidedAndItsBandGroupedByTheColourThatPaintsIt) {
  struct Case {
    const char* name;
    std::vector<TrapRegion> regions;
    void (*adjust)(TrapSettings&);
    const char* counts;
    const char* trapBands;
    const char* pullbackBands = "";
    const char* blackOnlyBands = "";
  };
  const auto none = [](TrapSettings&) {};
  const clip::PathD left = Rect(0, 0, 1, 1);
  const clip::PathD right = Rect(1, 0, 2, 1);
  const Case cases[] = {
      // Cyan (density 0.61) is lighter than magenta (0.76) and spreads into it: a strip [1, 1.1] x [0, 1].
      {"cyan beside magenta", {Region({left}, Cyan(), 0), Region({right}, Magenta(), 1)}, none,
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "0:0.1000"},
      {"reversed", {Region({left}, Cyan(), 0), Region({right}, Magenta(), 1)},
       [](TrapSettings& s) { s.reverse = true; },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "1:0.1000"},
      {"black takes the black width", {Region({left}, Cyan(), 0), Region({right}, Black(), 1)}, none,
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "0:0.2000"},
      {"half cyan beside full cyan", {Region({left}, Cyan(0.5), 0), Region({right}, Cyan(), 1)}, none,
       "pairs 0 runs 0 noInk 0 sameInk 1 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      // Magenta in front covers cyan whole; only magenta and yellow meet.
      {"a region covered from the front",
       {Region({Rect(0, 0, 2, 1)}, Magenta(), 0), Region({left}, Cyan(), 1), Region({Rect(2, 0, 3, 1)}, Yellow(), 2)},
       none, "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "2:0.1000"},
      // An overprinting yellow over both hides nothing and cuts half of the band's length away.
      {"an overprinting region over two others",
       {Region({Rect(0.5, 0.25, 1.5, 0.75)}, Yellow(), 0, true), Region({left}, Cyan(), 1),
        Region({right}, Magenta(), 2)},
       none, "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "1:0.0500"},
      // The paper around a lone square takes a ring outside it: 10.2^2 - 100 with mitred corners.
      {"to white", {Region({Rect(0, 0, 10, 10)}, Cyan(), 0)}, [](TrapSettings& s) { s.toWhite = true; },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "0:4.0400"},
      {"pullback alone meets the paper without traps", {Region({Rect(0, 0, 10, 10)}, Measured(Cyan(), 55), 0)},
       [](TrapSettings& s) { s.pullback = true; },
       "pairs 0 runs 0 noInk 1 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      {"neither: no paper", {Region({Rect(0, 0, 10, 10)}, Cyan(), 0)}, none,
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      // The rich black is knocked out 0.1 inside its edge against the paper: 100 - 9.8^2.
      {"a rich black beside the paper", {Region({Rect(0, 0, 10, 10)}, RichBlack(), 0)},
       [](TrapSettings& s) { s.pullback = true; },
       "pairs 0 runs 0 noInk 1 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 1 sampledRuns 0", "", "0:3.9600"},
      // With traps to white too, the rich black's own trap into the paper is its black plate alone.
      {"a pulled-back rich black that spreads", {Region({Rect(0, 0, 10, 10)}, RichBlack(), 0)},
       [](TrapSettings& s) {
         s.pullback = true;
         s.toWhite = true;
         s.reverse = true;  // the darker side spreads
         s.cms = true;
       },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 1 sampledRuns 0", "", "0:3.9600",
       "0:8.1600"},
      {"colours closer than the minimum difference",
       {Region({left}, Measured(Cyan(), 50), 0), Region({right}, Measured(Magenta(), 51), 1)},
       [](TrapSettings& s) { s.cms = true; },
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 0 cmsFiltered 1 pullbackRuns 0 sampledRuns 0", ""},
      // With the colour management the lighter Lab spreads, whatever the densities say.
      {"the lighter Lab spreads", {Region({left}, Measured(Cyan(), 40), 0), Region({right}, Measured(Magenta(), 60), 1)},
       [](TrapSettings& s) { s.cms = true; },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "1:0.1000"},
      {"a spot colour takes the spot width", {Region({left}, Spot(), 0), Region({right}, Magenta(), 1)}, none,
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "0:0.1500"},
      {"two images", {Region({left}, Image(), 0), Region({right}, Image(), 1)},
       [](TrapSettings& s) { s.images = true; },
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 1 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      {"two images while images are off", {Region({left}, Image(), 0), Region({right}, Image(), 1)}, none,
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 1 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      {"an image while images are off", {Region({left}, Image(), 0), Region({right}, Magenta(), 1)}, none,
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 1 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      // A colour spreads into an image, never the other way.
      {"a colour beside an image", {Region({left}, Image(), 0), Region({right}, Magenta(), 1)},
       [](TrapSettings& s) { s.images = true; },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "1:0.1000"},
      {"an unsupported colour", {Region({left}, Unsupported(), 0), Region({right}, Magenta(), 1)}, none,
       "pairs 0 runs 0 noInk 0 sameInk 0 skipped 1 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", ""},
      // Working coordinates halve x: the 0.1 band across the vertical edge is 0.2 wide in the artwork.
      {"horizontal 200 %", {Region({left}, Cyan(), 0), Region({right}, Magenta(), 1)},
       [](TrapSettings& s) { s.horizontal = 2; },
       "pairs 1 runs 1 noInk 0 sameInk 0 skipped 0 cmsFiltered 0 pullbackRuns 0 sampledRuns 0", "0:0.2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapSettings settings = BaseSettings();
    c.adjust(settings);
    const TrapAdjacency result = BuildTrapAdjacency(c.regions, settings, nullptr);
    EXPECT_EQ(Counts(result), c.counts);
    EXPECT_EQ(Bands(result.trapBands), c.trapBands);
    EXPECT_EQ(Bands(result.pullbackBands), c.pullbackBands);
    EXPECT_EQ(Bands(result.blackOnlyBands), c.blackOnlyBands);
    EXPECT_TRUE(result.regionOutlines.empty());
  }
}

TEST(TrapAdjacency, BandsComeBackInArtworkCoordinates) {
  TrapSettings settings = BaseSettings();
  settings.horizontal = 2;
  settings.vertical = 0.5;
  const TrapAdjacency result =
      BuildTrapAdjacency({Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)}, settings,
                         nullptr);
  ASSERT_EQ(result.trapBands.size(), 1u);
  const clip::RectD box = clip::GetBounds(result.trapBands.at(0));
  // Within the working grid's step (2^-20) scaled back.
  EXPECT_NEAR(box.left, 1, 2e-6);
  EXPECT_NEAR(box.right, 1.2, 2e-6);
  EXPECT_NEAR(box.MinY(), 0, 2e-6);
  EXPECT_NEAR(box.MaxY(), 1, 2e-6);
}

TEST(TrapAdjacency, MeasuredDifferencesSpanEveryMeasuredPairFilteredOrNot) {
  TrapSettings settings = BaseSettings();
  settings.cms = true;
  const TrapAdjacency close = BuildTrapAdjacency(
      {Region({Rect(0, 0, 1, 1)}, Measured(Cyan(), 50), 0), Region({Rect(1, 0, 2, 1)}, Measured(Magenta(), 51), 1)},
      settings, nullptr);
  EXPECT_NEAR(close.measuredMinDeltaE, 0.9992, 5e-5);
  EXPECT_NEAR(close.measuredMaxDeltaE, 0.9992, 5e-5);
  // Nothing measured: both stay -1.
  settings.cms = false;
  const TrapAdjacency unmeasured = BuildTrapAdjacency(
      {Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)}, settings, nullptr);
  EXPECT_EQ(unmeasured.measuredMinDeltaE, -1);
  EXPECT_EQ(unmeasured.measuredMaxDeltaE, -1);
  // A colour without a Lab where one is needed.
  settings.cms = true;
  EXPECT_EQ(ThrownMessage([&] {
              (void)BuildTrapAdjacency({Region({Rect(0, 0, 1, 1)}, Measured(Cyan(), 50), 0),
                                        Region({Rect(1, 0, 2, 1)}, Magenta(), 1)},
                                       settings, nullptr);
            }),
            "陷印缺少有效的 CMS 颜色测量");
}

TEST(TrapAdjacency, ASampledRegionGivesTheRegionOutlinesLessTheOverprintingAreas) {
  std::vector<TrapRegion> regions{Region({Rect(0.5, 0, 1.5, 1)}, Yellow(), 0, true),
                                  Region({Rect(0, 0, 1, 1)}, Cyan(), 1), Region({Rect(1, 0, 2, 1)}, Magenta(), 2)};
  regions[2].sampler = [](const clip::PointD&) { return pexapro_trap_geometry::Sample{}; };
  const TrapAdjacency result = BuildTrapAdjacency(regions, BaseSettings(), nullptr);
  ASSERT_EQ(result.regionOutlines.size(), 3u);
  EXPECT_NEAR(Area(result.regionOutlines[0]), 0, 1e-9);  // the overprinting region less itself
  EXPECT_NEAR(Area(result.regionOutlines[1]), 0.5, 1e-9);
  EXPECT_NEAR(Area(result.regionOutlines[2]), 0.5, 1e-9);
}

TEST(TrapAdjacency, JunctionsNarrowTheWiderBandsWhereverTheGridCellsFall) {
  // Magenta on the left, yellow below right, black above right: the two black pairs are twice as
  // wide as the yellow one and narrow to its walk where all three meet, at (1, 1 + dy). The ends
  // of the pairs lie up to 8e-6 apart there; at dy = 1.6e-5 a cell boundary of the grid falls
  // between them.
  std::string first;
  for (double dy : {0.0, 8e-6, 1.6e-5, 2.4e-5}) {
    SCOPED_TRACE(dy);
    const TrapAdjacency result =
        BuildTrapAdjacency({Region({Rect(0, dy, 1, 2 + dy)}, Magenta(), 0), Region({Rect(1, dy, 2, 1 + dy)}, Yellow(), 1),
                            Region({Rect(1, 1 + dy, 2, 2 + dy)}, Black(), 2)},
                           BaseSettings(), nullptr);
    EXPECT_EQ(result.runs, 3u);
    const std::string bands = Bands(result.trapBands);
    if (first.empty()) first = bands;
    EXPECT_EQ(bands, first);
  }
  // Magenta and yellow into black, 0.2 wide but tapered from 0.1 over the first 0.1 at the
  // junction: 0.2 - 0.005 each. Yellow into magenta, 0.1 x 1, runs on 0.1 beside black's edge up
  // to the chord between its walk points (1.1, 1) and (1, 1.1).
  EXPECT_EQ(first, "0:0.1950 1:0.3050");
}

TEST(TrapAdjacency, TooManyCandidatePairsOrTooMuchTimeEndTheBuild) {
  // Nested thin square rings, each box over all the others: n (n - 1) / 2 candidate pairs, all
  // skipped for their unsupported colours.
  const auto rings = [](int n) {
    std::vector<TrapRegion> regions;
    regions.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
      const double inner = 0.01 * k;
      const double outer = inner + 0.004;
      regions.push_back(Region(Frame(Rect(-outer, -outer, outer, outer), Rect(-inner, -inner, inner, inner)),
                               Unsupported(), k - 1));
    }
    return regions;
  };
  const auto started = std::chrono::steady_clock::now();
  const TrapAdjacency result = BuildTrapAdjacency(rings(2000), BaseSettings(), nullptr);
  EXPECT_EQ(result.skippedPairs, 1999000u);
  EXPECT_EQ(result.pairs, 0u);
  EXPECT_EQ(ThrownMessage([&] { (void)BuildTrapAdjacency(rings(2001), BaseSettings(), nullptr); }),
            "陷印相邻关系过多，请分区选择后生成");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));

  const TrapDeadline passed = TrapClockNow() - 1;
  EXPECT_EQ(ThrownMessage([&] {
              (void)BuildTrapAdjacency({Region({Rect(0, 0, 1, 1)}, Cyan(), 0)}, BaseSettings(), &passed);
            }),
            "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
}

TEST(TrapAdjacency, PointKeysNameCellsOfTheGrid) {
  EXPECT_EQ(PointKey({0, 0}), (TrapPointKey{0, 0}));
  EXPECT_EQ(PointKey({3.2e-5, -6.4e-5}), (TrapPointKey{1, -2}));
  EXPECT_EQ(PointKey({4.8e-5, 1.6e-5}), (TrapPointKey{2, 0}));  // ties to even
  // Two ends 8e-6 apart may straddle a cell boundary.
  EXPECT_NE(PointKey({0, 1.2e-5}), PointKey({0, 2e-5}));
}

TEST(TrapAdjacency, ScaledPathsAreRoundedToMillionthsBothWays) {
  TrapSettings settings;
  settings.horizontal = 3;
  settings.vertical = 0.5;
  const clip::PathsD working = ScaleTrapPaths({{{1, 1}, {3, 0.25}}}, settings, false);
  EXPECT_EQ(working, (clip::PathsD{{{0.333333, 2}, {1, 0.5}}}));
  EXPECT_EQ(ScaleTrapPaths(working, settings, true), (clip::PathsD{{{0.999999, 1}, {3, 0.25}}}));
}

TEST(TrapAdjacency, RichBlacksArePulledBackOnlyAgainstMuchLighterMeasuredColours) {
  TrapSettings settings = BaseSettings();
  settings.pullback = true;
  const Ink black = RichBlack();
  EXPECT_TRUE(ShouldPullBack(settings, black, Measured(Cyan(), 20)));
  EXPECT_FALSE(ShouldPullBack(settings, black, Measured(Cyan(), 19.9)));  // less than 10 lighter
  EXPECT_FALSE(ShouldPullBack(settings, black, Cyan()));                  // not measured
  Ink image = Measured(Cyan(), 90);
  image.image = 1;
  EXPECT_FALSE(ShouldPullBack(settings, black, image));
  Ink plain = black;
  plain.richBlack = 0;
  EXPECT_FALSE(ShouldPullBack(settings, plain, Measured(Cyan(), 90)));
  Ink farFromItsPlate = black;
  farFromItsPlate.blackLab = {40, 0, 0};
  EXPECT_FALSE(ShouldPullBack(settings, farFromItsPlate, Measured(Cyan(), 90)));
  settings.pullback = false;
  EXPECT_FALSE(ShouldPullBack(settings, black, Measured(Cyan(), 90)));
}

}  // namespace
}  // namespace pexa
