// Sampled trap pairs: the shared edge walked in steps, each side probed beside the step, and each
// step decided as a pair of plain regions would be, with fixed samplers and with samplers over
// grids built in code through the run's ink cache; and a sampled gradient through the whole
// adjacency build.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "prepress/trap/sampled_trap_pair.h"
#include "prepress/trap/trap_adjacency.h"
#include "artwork/clip/measures.h"
#include "prepress/trap/delta_e2000.h"
#include "prepress/trap/trap_cms.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/prepress/trap_geometry_shapes.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexa_trap_test::Cyan;
using pexa_trap_test::Magenta;
using pexa_trap_test::Measured;
using pexa_trap_test::ProcessInk;
using pexa_trap_test::Rect;
using pexa_trap_test::Region;
using pexapro_trap::ColorGrid;
using pexapro_trap_geometry::Sample;

TrapSettings Settings() {
  TrapSettings s;
  s.distance = 0.1;
  s.blackDistance = 0.2;
  s.spotDistance = 0.15;
  s.sampleStep = 0.12;
  s.corner = 2;
  s.outlineTolerance = 0.001;
  return s;
}

// A sampler that always answers `ink` under `index`, and notes where it was asked.
struct FixedSampler {
  Ink ink;
  int64_t index;
  // Held by shared pointer because a region stores its own copy of the sampler: both copies note
  // their points in one list, which a test can read afterwards.
  std::shared_ptr<std::vector<clip::PointD>> asked = std::make_shared<std::vector<clip::PointD>>();
  Sample operator()(const clip::PointD& p) const {
    asked->push_back(p);
    return {ink, index};
  }
};

// One direct walk of regions 0 and 1.
struct Walk {
  TrapAdjacency result;
  std::vector<TrapPair> pairs;
  uint64_t steps = 0;
  std::string message;
};

// Walks the pair directly, without the adjacency build. The context refers to the result and pairs
// inside `walk`, so what was gathered before a throw can still be read. `stepsBefore` stands for
// steps that earlier pairs of a build already used.
Walk WalkPair(const std::vector<TrapRegion>& regions, const TrapSettings& settings, uint64_t stepsBefore = 0) {
  Walk walk;
  const RegionIndex index(regions);
  SampledPairContext context{settings, regions, walk.result, index, nullptr, walk.pairs};
  context.steps = stepsBefore;
  walk.message = ThrownMessage([&] { SampleTrapPair(context, 0, 1); });
  walk.steps = context.steps;
  return walk;
}

// A cyan sampler on the left unit square, `right` on the right one.
std::vector<TrapRegion> CyanSampledBeside(Ink right, Ink left = Cyan()) {
  std::vector<TrapRegion> regions{Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, right, 1)};
  // Neither region has colour index 5 (they hold 0 and 1), so a pair that carries it took its
  // colour from the sample. Only the sampler answers `left`; the region's own ink stays cyan.
  regions[0].sampler = FixedSampler{left, 5};
  return regions;
}

// 1 / 0.12 is 8.33, rounded up to 9 steps of about 0.111. The result counts the region pair once,
// however many steps gave a trap.
TEST(TrapSampledPair, AUnitEdgeTakesNineStepsEachAShortSampledPair) {
  const Walk walk = WalkPair(CyanSampledBeside(Magenta()), Settings());
  ASSERT_EQ(walk.message, "");
  EXPECT_EQ(walk.steps, 9u);
  ASSERT_EQ(walk.pairs.size(), 9u);
  EXPECT_EQ(walk.result.pairs, 1u);
  double covered = 0;
  for (const TrapPair& pair : walk.pairs) {
    EXPECT_TRUE(pair.sampled);
    EXPECT_EQ(pair.from, 0);  // the lighter cyan spreads
    EXPECT_EQ(pair.to, 1);
    EXPECT_EQ(pair.colorIndex, 5);  // the sample's colour
    EXPECT_DOUBLE_EQ(pair.width, 0.1);
    ASSERT_EQ(pair.edge.size(), 2u);
    EXPECT_NEAR(pair.edge[0].x, 1, 1e-6);
    covered += std::fabs(pair.edge[1].y - pair.edge[0].y);
  }
  EXPECT_NEAR(covered, 1, 1e-6);
}

// An image refused by the settings is skipped once for the whole pair, while a transparent sample
// is skipped at each of the nine steps; paper and same plates are also counted per step. Reversed,
// the unsampled magenta spreads, so the trap takes that region's own index 1 instead of 5. The -1
// entries belong to cases without pairs and are not compared.
TEST(TrapSampledPair, EachStepIsDecidedInOrder) {
  Ink image = Cyan();
  image.image = 1;
  Ink unsupported;
  unsupported.unsupported = 1;
  struct Case {
    const char* name;
    std::vector<TrapRegion> regions;
    void (*adjust)(TrapSettings&);
    uint64_t pairs, skipped, noInk, sameInk;
    int64_t from, colorIndex;
  } cases[] = {
      {"an image while images are off", CyanSampledBeside(Magenta(), Cyan()), nullptr, 0, 1, 0, 0, -1, -1},
      {"a transparent sample", CyanSampledBeside(Magenta(), unsupported), nullptr, 0, 9, 0, 0, -1, -1},
      {"paper without traps to white", CyanSampledBeside(Ink{}), nullptr, 0, 0, 9, 0, -1, -1},
      {"paper with traps to white", CyanSampledBeside(Ink{}), [](TrapSettings& s) { s.toWhite = true; }, 9, 0, 0, 0,
       0, 5},
      {"the same plates", CyanSampledBeside(Cyan(0.98)), nullptr, 0, 0, 0, 9, -1, -1},
      {"reversed: magenta spreads", CyanSampledBeside(Magenta()), [](TrapSettings& s) { s.reverse = true; }, 9, 0, 0,
       0, 1, 1},
  };
  // The image flag sits on the region's ink while the sampler still answers plain cyan, so the
  // skip has to come from the region.
  cases[0].regions[0].ink = image;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapSettings settings = Settings();
    if (c.adjust != nullptr) c.adjust(settings);
    const Walk walk = WalkPair(c.regions, settings);
    ASSERT_EQ(walk.message, "");
    EXPECT_EQ(walk.pairs.size(), c.pairs);
    EXPECT_EQ(walk.result.pairs, c.pairs != 0 ? 1u : 0u);
    EXPECT_EQ(walk.result.skippedPairs, c.skipped);
    EXPECT_EQ(walk.result.noInkPairs, c.noInk);
    EXPECT_EQ(walk.result.sameInkPairs, c.sameInk);
    if (!walk.pairs.empty()) {
      EXPECT_EQ(walk.pairs[0].from, c.from);
      EXPECT_EQ(walk.pairs[0].colorIndex, c.colorIndex);
    }
  }
}

TEST(TrapSampledPair, ShortSegmentsTakeNoStepAndTheStepCapCountsTheBuild) {
  // The sliver's height is the length of the shared side: too short for a step, yet not an error.
  const double thin = 6.4e-5;
  std::vector<TrapRegion> sliver{Region({Rect(0, 0, 1, thin)}, Cyan(), 0), Region({Rect(1, 0, 2, thin)}, Magenta(), 1)};
  sliver[0].sampler = FixedSampler{Cyan(), 0};
  const Walk none = WalkPair(sliver, Settings());
  EXPECT_EQ(none.message, "");
  EXPECT_EQ(none.steps, 0u);
  EXPECT_TRUE(none.pairs.empty());

  // Nine steps bring 199991 to 200000, which is still allowed; from 199992 they reach 200001 and
  // the walk is refused.
  EXPECT_EQ(WalkPair(CyanSampledBeside(Magenta()), Settings(), 199991).message, "");
  EXPECT_EQ(WalkPair(CyanSampledBeside(Magenta()), Settings(), 199992).message,
            "渐变／图片陷印边界过多，请分区选择后生成");
  // NaN is listed because it compares false with every number, so a plain test for zero or less
  // would let it through.
  for (double step : {0.0, -1.0, std::nan("")}) {
    TrapSettings settings = Settings();
    settings.sampleStep = step;
    EXPECT_EQ(WalkPair(CyanSampledBeside(Magenta()), settings).message, "陷印颜色采样间距无效");
  }
  // Steps so short that their count would not fit fail as too many.
  TrapSettings tiny = Settings();
  tiny.sampleStep = 1e-300;
  EXPECT_EQ(WalkPair(CyanSampledBeside(Magenta()), tiny).message, "渐变／图片陷印边界过多，请分区选择后生成");
}

// 0.12 / 4 is 0.03, hence x = 0.97 in the left square and 1.03 in the right one. The sampler is
// asked once per step.
TEST(TrapSampledPair, ProbesLieAQuarterStepBesideTheEdgeInsideTheSampledRegion) {
  for (int sampled : {0, 1}) {
    SCOPED_TRACE(sampled);
    std::vector<TrapRegion> regions{Region({Rect(0, 0, 1, 1)}, Cyan(), 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
    FixedSampler sampler{regions[sampled].ink, sampled};
    regions[sampled].sampler = sampler;
    TrapSettings settings = Settings();
    ASSERT_EQ(WalkPair(regions, settings).message, "");
    ASSERT_EQ(sampler.asked->size(), 9u);
    for (const clip::PointD& q : *sampler.asked) EXPECT_NEAR(q.x, sampled == 0 ? 0.97 : 1.03, 1e-9);
  }
  // Samplers are asked in artwork coordinates.
  std::vector<TrapRegion> regions = CyanSampledBeside(Magenta());
  const FixedSampler& sampler = *regions[0].sampler.target<FixedSampler>();
  TrapSettings wide = Settings();
  // The quarter step is taken before the scaling: (1 - 0.03) * 2 = 1.94. Stepping aside after it
  // would give 1.97.
  wide.horizontal = 2;
  ASSERT_EQ(WalkPair(regions, wide).message, "");
  EXPECT_NEAR(sampler.asked->front().x, 1.94, 1e-9);
}

// A sampled ink without a measurement stops the walk; there is no falling back on the plates.
// Where both inks are measured, minimum and maximum agree because every step compares the same
// two.
TEST(TrapSampledPair, WithTheColourManagementEveryStepIsMeasured) {
  TrapSettings settings = Settings();
  settings.cms = true;
  settings.minDeltaE = 3;
  EXPECT_EQ(WalkPair(CyanSampledBeside(Measured(Magenta(), 50)), settings).message,
            "渐变／图片陷印缺少 CMS 颜色测量");
  // Lighter cyan spreads by L; a difference below the minimum is filtered but still measured.
  const Walk walk = WalkPair(CyanSampledBeside(Measured(Magenta(), 50), Measured(Cyan(), 60)), settings);
  ASSERT_EQ(walk.message, "");
  EXPECT_EQ(walk.pairs.size(), 9u);
  EXPECT_GT(walk.result.measuredMinDeltaE, 3);
  EXPECT_EQ(walk.result.measuredMinDeltaE, walk.result.measuredMaxDeltaE);
  // Both inks have L 50 and lie close together, under the minimum of 3, so all nine steps are
  // filtered. Their plates do differ, so the measured difference is what drops them.
  const Walk close = WalkPair(CyanSampledBeside(Measured(Cyan(), 50, 1), Measured(ProcessInk(0.5, 0.5, 0, 0), 50)),
                              settings);
  EXPECT_EQ(close.result.cmsFiltered, 9u);
  EXPECT_NEAR(close.result.measuredMinDeltaE, DeltaE2000({50, 0, 0}, {50, 1, 0}), 1e-12);
}

// Grids built in code, sampled through a run's ink cache on the simulated host.
class TrapSampledGridTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // craft() comes from the base fixture, so its SetUp runs first. The run is handed raw pointers
  // to cms_ and settings_, and the tests' samplers hold a raw pointer to the run.
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    cms_ = std::make_unique<TrapCms>(craft(), false);
    run_ = std::make_unique<TrapRunContext>(&craft(), nullptr, cms_.get(), &settings_, nullptr, true,
                                            ImageBackgroundParams{});
  }
  // The reverse of SetUp: the run goes before the colour management it was given, and both go
  // before the host.
  void TearDown() override {
    run_.reset();
    cms_.reset();
    OutlineEngineHostTest::TearDown();
  }
  // The unit square fading from yellow at the bottom to magenta at the top, 100 rows.
  static std::shared_ptr<ColorGrid> YellowToMagenta() {
    auto grid = std::make_shared<ColorGrid>();
    grid->width = 100;
    grid->height = 100;
    grid->bounds = {0, 1, 1, 0};
    for (int r = 0; r < 100; ++r) {
      const double t = 1 - (r + 0.5) / 100;  // 1 at the top
      // Magenta and yellow sum to 255 in each row. Row 0, at the top, has t = 0.995, giving
      // magenta 254 and yellow 1; row 99 has t = 0.005, giving 1 and 254.
      const auto m = static_cast<uint8_t>(std::lround(t * 255));
      for (int c = 0; c < 100; ++c) grid->pixels.push_back({255, 0, m, static_cast<uint8_t>(255 - m), 0});
    }
    return grid;
  }

  TrapSettings settings_ = Settings();
  std::unique_ptr<TrapCms> cms_;
  std::unique_ptr<TrapRunContext> run_;
};

// Yellow at height y is about 1 - y. The seventh midpoint, 6.5 / 9 = 0.722, leaves 0.278 and still
// traps; the eighth, 0.833, leaves 0.167, under the threshold of 0.2, and counts as the same ink.
// The region's own ink is empty, so the traps come from sampled values.
TEST_F(TrapSampledGridTest, AGradientFadingIntoItsNeighbourTrapsOnlyWhereThePlatesDiffer) {
  settings_.threshold = 0.2;
  std::vector<TrapRegion> regions{Region({Rect(0, 0, 1, 1)}, Ink{}, 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
  regions[0].sampler = RegionSampler{run_.get(), YellowToMagenta(), 0, false};
  const Walk walk = WalkPair(regions, settings_);
  ASSERT_EQ(walk.message, "");
  // Step midpoints at (j + 0.5) / 9: yellow above 0.2 up to the seventh.
  EXPECT_EQ(walk.pairs.size(), 7u);
  EXPECT_EQ(walk.result.sameInkPairs, 2u);
  for (const TrapPair& pair : walk.pairs) {
    EXPECT_LT(std::max(pair.edge[0].y, pair.edge[1].y), 0.8);
    EXPECT_EQ(pair.colorIndex, 0);  // painted with the gradient
    EXPECT_EQ(pair.from, 0);
  }
  EXPECT_TRUE(run_->colours.empty());
}

// The whole build finds the same seven steps as the direct walk and keeps them as separate runs.
// They share colour index 0, so they end in one band.
TEST_F(TrapSampledGridTest, ThroughTheAdjacencyASampledGradientGivesSampledRunsUnderItsColour) {
  std::vector<TrapRegion> regions{Region({Rect(0, 0, 1, 1)}, Ink{}, 0), Region({Rect(1, 0, 2, 1)}, Magenta(), 1)};
  regions[0].sampler = RegionSampler{run_.get(), YellowToMagenta(), 0, false};
  settings_.threshold = 0.2;
  TrapAdjacency result;
  ASSERT_EQ(ThrownMessage([&] { result = BuildTrapAdjacency(regions, settings_, nullptr); }), "");
  EXPECT_EQ(result.pairs, 1u);
  EXPECT_EQ(result.sampledRuns, 7u);
  EXPECT_EQ(result.runs, 7u);
  ASSERT_EQ(result.trapBands.size(), 1u);
  EXPECT_EQ(result.trapBands.begin()->first, 0);
  // Inside the magenta, 0.1 wide, up to about 7/9.
  const clip::RectD box = clip::GetBounds(result.trapBands.begin()->second);
  EXPECT_NEAR(box.left, 1, 1e-6);
  EXPECT_NEAR(box.right, 1.1, 1e-3);
  // `bottom` is the larger y here, so this checks the band's upper end, with a slack of about one
  // step (1 / 9).
  EXPECT_NEAR(box.bottom, 7.0 / 9, 0.11);
  EXPECT_EQ(result.regionOutlines.size(), 2u);
}

}  // namespace
}  // namespace pexa
