// Coverage sampling on the simulated host: one object rendered next to the work, read back into
// coverage and opaque grids by the ink, weight, coverage and opaque rules, and the raster and art
// set gone afterwards; the size refusals before and after rendering, and a host whose rendering
// comes back wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "artwork/clip/measures.h"
#include "prepress/outline/coverage_sample.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "simhost/suites/art_sets.h"
#include "simhost/suites/raster_hooks.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// Contour areas are signed by direction, so holes subtract from the sum; the sign of the total is
// dropped because these tests compare sizes alone.
double UnsignedArea(const clip::PathsD& paths) { return std::fabs(clip::Area(paths)); }

class CoverageSamplingTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // The base class sets up first, because the workspace group is added to its document.
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    workspace_ = pexa_test::AddGroup(doc());
  }
  void TearDown() override {
    // The engine holds a pointer to the fixture's craft and a handle into its document, so it goes
    // before the base class takes them down.
    engine_.reset();
    OutlineEngineHostTest::TearDown();
  }
  // An engine with these options over the workspace.
  CraftOutlineEngine& Engine(const UnderbaseParams& params, double scale = 1) {
    // Replaces the previous engine, so a reference from an earlier call is no longer valid and the
    // rendered count starts again.
    engine_ = std::make_unique<CraftOutlineEngine>(&craft(), params, scale);
    // Has to be set before sampling: a rendering that lands outside this group is refused.
    engine_->workspace = simhost::ArtHandle(workspace_);
    return *engine_;
  }
  // A square of `side` artwork units with its bottom-left corner at the origin, in `color`.
  simhost::ArtId Square(double side, simhost::Color color = simhost::Color::Gray(1), double opacity = 1) {
    const simhost::ArtId id = pexa_test::AddRect(doc(), 0, side, side, 0);
    doc().art(id)->style().fill = color;
    doc().art(id)->opacity = opacity;
    return id;
  }
  // Returns the message thrown, or an empty string on success. The sample is written to out on
  // success alone. The engine stays in engine_, so a test can go on to trace the sample or read
  // the rendered count.
  std::string Sample(const UnderbaseParams& params, simhost::ArtId art, CoverageSample* out = nullptr,
                     bool inkWeighted = false, bool graded = false) {
    CraftOutlineEngine& engine = Engine(params);
    return ThrownMessage([&] {
      CoverageSample s = engine.SampleCoverage(simhost::ArtHandle(art), inkWeighted, graded);
      if (out != nullptr) *out = s;
    });
  }
  // The middle pixel lies well inside the square, away from the margin and blended edges. The grid
  // must not be empty.
  static uint8_t Centre(const CoverageGrid& grid) {
    return grid.values[static_cast<size_t>(grid.height / 2) * grid.width + grid.width / 2];
  }
  size_t WorkspaceArt() { return doc().art(workspace_)->children().size(); }
  long ArtSets() { return host().Service<simhost::ArtSets>().Outstanding(); }

  simhost::ArtId workspace_{};
  std::unique_ptr<CraftOutlineEngine> engine_;
};

TEST_F(CoverageSamplingTest, ABlackSquareIsSampledTracedAndLeavesNothingBehind) {
  const simhost::ArtId square = Square(100);
  CoverageSample sample;
  // Stops the test on a failed sampling, since the checks below index into the grids.
  ASSERT_EQ(Sample(UnderbaseParams{}, square, &sample), "");
  // 100 points and 0.24 a side (two pixels) at 600 dpi: 837.3 pixels, whole pixels 838.
  EXPECT_EQ(sample.coverage.width, 838);
  EXPECT_EQ(sample.opaque.width, 838);
  EXPECT_EQ(sample.coverage.height, 838);
  EXPECT_EQ(Centre(sample.coverage), 255);
  EXPECT_EQ(Centre(sample.opaque), 255);
  // The corner pixel falls in the two-pixel margin, which gives the outline room to close outside
  // the square.
  EXPECT_EQ(sample.coverage.values[0], 0);
  EXPECT_NEAR(sample.artBounds.left, -0.24, 1e-9);
  EXPECT_NEAR(sample.artBounds.top, 100.24, 1e-9);
  EXPECT_NEAR(sample.rasterMatrix.a, 0.12, 1e-12);
  // The outline may not fall inside the square, and may exceed it by less than about a pixel all
  // round: a perimeter of 400 points times 0.12 is 48 square points, within the 50 allowed.
  const double area = UnsignedArea(engine_->CoverageOutlines(sample, false));
  EXPECT_GE(area, 10000);
  EXPECT_LE(area, 10050);
  EXPECT_EQ(engine_->rendered, 1u);
  // Both the raster in the workspace and the temporary art set have to be gone once sampling
  // returns, as the grids are copies of the pixels.
  EXPECT_EQ(WorkspaceArt(), 0u);
  EXPECT_EQ(ArtSets(), 0);
}

// The margin is two pixels plus the outward offset turned from millimetres into points, all
// divided by the scale. An offset of 1 mm adds 2.8346 points to 0.24; at scale 2 the 0.24 becomes
// 0.12 units.
TEST_F(CoverageSamplingTest, TheMarginIsTwoPixelsAndTheOutwardOffsetInArtworkUnits) {
  struct Case {
    double offset, scale, side, margin;
  } cases[] = {
      {-0.2, 1, 100, 0.24},  // a negative offset counts as none
      {0, 1, 100, 0.24},
      {1, 1, 100, 0.24 + 2.834645669291339},
      {0, 2, 50, 0.12},  // points are twice the units, so are the pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    SCOPED_TRACE(c.scale);
    const simhost::ArtId square = Square(c.side);
    UnderbaseParams params;
    params.offset = c.offset;
    CraftOutlineEngine& engine = Engine(params, c.scale);
    CoverageSample sample;
    ASSERT_EQ(ThrownMessage([&] { sample = engine.SampleCoverage(simhost::ArtHandle(square), false, false); }), "");
    EXPECT_NEAR(sample.artBounds.left, -c.margin, 1e-9);
    EXPECT_NEAR(sample.artBounds.top, c.side + c.margin, 1e-9);
    EXPECT_NEAR(sample.rasterMatrix.a, 72 / (600 * c.scale), 1e-12);
    // The size is rounded up to whole pixels: 100.48 points at 600 dpi is 837.33, so 838. The
    // small subtraction keeps floating-point noise from adding a pixel to an exact size.
    EXPECT_EQ(sample.coverage.width, static_cast<int32_t>(std::ceil((c.side + 2 * c.margin) * c.scale * 600 / 72 - 1e-9)));
    // Removes this row's square so that the next one is sampled on its own.
    ASSERT_TRUE(doc().Delete(square));
  }
}

TEST_F(CoverageSamplingTest, TooLargeAnAreaIsRefusedBeforeAnythingIsRendered) {
  const simhost::ArtId square = Square(1000);  // about 69.4 million pixels at 600 dpi
  EXPECT_EQ(Sample(UnderbaseParams{}, square), "铺底采样范围过大，请降低精度或分批选择");
  // No rendering, nothing in the workspace and no tile read: the refusal comes from the artwork's
  // bounds, before the host is asked for any pixels.
  EXPECT_EQ(engine_->rendered, 0u);
  EXPECT_EQ(WorkspaceArt(), 0u);
  EXPECT_TRUE(host().Service<simhost::RasterHooks>().tileReads.empty());
  // At 300 dpi it is a quarter of that.
  UnderbaseParams coarse;
  coarse.dpi = 300;
  EXPECT_EQ(Sample(coarse, square), "");
}

// Ungraded sampling turns any coverage into 255, and graded sampling keeps the amount, 0.5 × 255
// or about 128. The opaque grid needs full alpha, so the half-transparent square leaves it at 0
// either way.
TEST_F(CoverageSamplingTest, HalfOpacityCoversFullyUngradedHalfGradedAndIsNeverOpaque) {
  // Pure black: full ink, so the appearance tone weighs by the alpha alone.
  const simhost::ArtId half = Square(10, simhost::Color::Rgb(0, 0, 0), 0.5);
  const simhost::ArtId full = Square(10, simhost::Color::Rgb(0, 0, 0));
  UnderbaseParams alphaTone;
  alphaTone.toneSource = "alpha";
  UnderbaseParams white;
  white.craft = "white";
  struct Case {
    const char* name;
    simhost::ArtId art;
    UnderbaseParams params;
    bool graded;
    int coverage, opaque;
  } cases[] = {
      {"ungraded", half, UnderbaseParams{}, false, 255, 0},
      {"graded", half, UnderbaseParams{}, true, 128, 0},
      {"graded by the alpha", half, alphaTone, true, 128, 0},
      {"opaque, another craft", full, UnderbaseParams{}, false, 255, 255},
      // The white craft's covered pixels do not knock out.
      {"opaque, white craft", full, white, false, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both squares lie on the same spot, so the one not under test is hidden to keep it out of the
    // rendering.
    for (simhost::ArtId other : {half, full}) doc().art(other)->hidden = other != c.art;
    CoverageSample sample;
    ASSERT_EQ(Sample(c.params, c.art, &sample, false, c.graded), "");
    // Half of 255 is 127.5, which may round either way, so coverage gets a tolerance of one. The
    // opaque grid holds just 0 or 255 here and is compared exactly.
    EXPECT_NEAR(Centre(sample.coverage), c.coverage, 1);
    EXPECT_EQ(Centre(sample.opaque), c.opaque);
  }
}

// Tolerance is a percentage of full ink. At 2 %, an ink of 5 / 255 is 1.96 % and counts as none,
// while 11 / 255 is 4.3 %, past twice the tolerance, and counts fully. At 0 the smallest step of
// ink is enough, but pure white still gives nothing.
TEST_F(CoverageSamplingTest, InkWeightingStartsAboveTheToleranceAndIsFullFromTwiceIt) {
  struct Case {
    double tolerance;
    int ink;
    int coverage;
  } cases[] = {
      {2, 5, 0}, {2, 11, 255}, {2, 40, 255}, {0, 1, 255}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ink);
    SCOPED_TRACE(c.tolerance);
    // Ink is the distance from white, so an ink of 5 is painted as the gray 250 / 255.
    const double level = (255 - c.ink) / 255.0;
    const simhost::ArtId square = Square(10, simhost::Color::Rgb(level, level, level));
    UnderbaseParams params;
    params.tolerance = c.tolerance;
    CoverageSample sample;
    ASSERT_EQ(Sample(params, square, &sample, true, false), "");
    EXPECT_EQ(Centre(sample.coverage), c.coverage);
    // Unweighted, any ink or none covers.
    ASSERT_EQ(Sample(params, square, &sample, false, false), "");
    EXPECT_EQ(Centre(sample.coverage), 255);
    ASSERT_TRUE(doc().Delete(square));
  }
}

TEST_F(CoverageSamplingTest, UvKeepsTheAmountAndTracesAtItsOpacityThreshold) {
  const simhost::ArtId half = Square(100, simhost::Color::Gray(1), 0.5);
  for (double threshold : {100.0, 50.0, 0.0}) {
    SCOPED_TRACE(threshold);
    UnderbaseParams uv;
    uv.hasUvQuality = true;
    uv.uvOpacityThreshold = threshold;
    CoverageSample sample;
    // Graded is left off, yet the centre keeps about 128 where other crafts would give 255. UV
    // needs the amount, because its threshold is applied later, when the outline is traced.
    ASSERT_EQ(Sample(uv, half, &sample), "");
    EXPECT_NEAR(Centre(sample.coverage), 128, 1);
    // 100 % traces at 254.5, which half coverage never reaches; 50 % at 127.5; 0 at 0.5.
    const double area = UnsignedArea(engine_->CoverageOutlines(sample, false));
    // At 50 % the sampled 128 clears 127.5 by half a step, so the whole square is traced; at 0 it
    // is traced as well.
    if (threshold == 100) EXPECT_EQ(area, 0);
    else EXPECT_NEAR(area, 10000, 50);
  }
}

TEST_F(CoverageSamplingTest, ARenderingThatComesBackWrongIsRefused) {
  using Hooks = simhost::RasterizeHooks;
  // Two separate limits are at work after rendering. A side may be 65,535 pixels but not 70,000,
  // and 8,001 x 8,000 is refused although both sides are short, because its 64,008,000 pixels are
  // too many. A rendering without any pixels gets the same message.
  struct Case {
    const char* name;
    std::function<void(Hooks&)> spoil;
    std::string message;
  } cases[] = {
      {"alpha CMYK", [](Hooks& h) { h.nextFormat = Hooks::Format{kAlphaCMYKColorSpace, 40}; }, "宿主未返回透明 RGB 覆盖"},
      {"RGB without alpha", [](Hooks& h) { h.nextFormat = Hooks::Format{kRGBColorSpace, 24}; }, "宿主未返回透明 RGB 覆盖"},
      {"gray", [](Hooks& h) { h.nextFormat = Hooks::Format{kGrayColorSpace, 8}; }, "宿主未返回透明 RGB 覆盖"},
      {"70,000 x 3", [](Hooks& h) { h.nextSize = Hooks::Size{70000, 3}; }, "铺底采样尺寸超限"},
      {"65,535 x 3", [](Hooks& h) { h.nextSize = Hooks::Size{65535, 3}; }, ""},
      {"8,001 x 8,000", [](Hooks& h) { h.nextSize = Hooks::Size{8001, 8000}; }, "铺底采样尺寸超限"},
      {"no pixels", [](Hooks& h) { h.nextSize = Hooks::Size{0, 5}; }, "铺底采样尺寸超限"},
      {"outside the workspace", [](Hooks& h) { h.nextOutside = true; }, "铺底渲染结果归属无效"},
  };
  const simhost::ArtId square = Square(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before sampling, so that the host's next rendering comes back in this form.
    c.spoil(host().Service<Hooks>());
    EXPECT_EQ(Sample(UnderbaseParams{}, square), c.message);
    // A refused rendering must still give back its art set, or the failures would pile up sets in
    // the document.
    EXPECT_EQ(ArtSets(), 0);
    // The hook spoils one rendering only.
    EXPECT_EQ(Sample(UnderbaseParams{}, square), "");
  }
}

// Each row names one suite function to break and the message expected when it fails, from reading
// the bounds to removing the copy. The stage text at the front tells which step failed, as the
// error code is the same in all rows.
TEST_F(CoverageSamplingTest, EveryHostStepCarriesItsStageAndTheArtSetIsGivenBack) {
  const simhost::ArtId square = Square(10);
  WithEachBroken(
      {
          {kAIArtSuite, 19, 17, "读取可见铺底范围 (SDK 1346458189)"},
          {kAIArtSetSuite, kAIArtSetSuiteVersion, 0, "创建铺底渲染集合 (SDK 1346458189)"},
          {kAIArtSetSuite, kAIArtSetSuiteVersion, 5, "加入铺底渲染副本 (SDK 1346458189)"},
          {kAIRasterizeSuite, 11, 1, "渲染铺底可见覆盖 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 0, "读取铺底覆盖像素 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 2, "读取覆盖像素位置 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 6, "读取铺底透明与颜色通道 (SDK 1346458189)"},
          {kAIArtSuite, 19, 1, "清理铺底采样副本 (SDK 1346458189)"},
      },
      false, [&](const pexa_test::BrokenFunction& c) {
        EXPECT_EQ(Sample(UnderbaseParams{}, square), c.message);
        // Holds wherever the failure falls: before a set exists, while it is in use, and when the
        // clean-up of the copy itself fails.
        EXPECT_EQ(ArtSets(), 0);
      });
}

}  // namespace
}  // namespace pexa
