// Trap raster sampling on the simulated host: an object rendered into alpha-CMYK inside the
// workspace and read back into a colour grid (flat CMYK, a gradient's ramp, RGB through the
// host's colour management), the clip box, the per-object and per-run pixel budgets, the size and
// format refusals, the bands, a raster the host put elsewhere, and nothing left behind.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "prepress/trap/trap_sampling.h"
#include "simhost/color/color_management.h"
#include "simhost/suites/art_sets.h"
#include "simhost/suites/raster_hooks.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexapro_trap::GridPixel;
using pexapro_trap::SharedColorGrid;

class TrapSamplingTest : public pexa_test::OutlineEngineHostTest {
 protected:
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    workspace_ = pexa_test::AddGroup(doc());
  }
  CraftOutlineEngine& Engine(double scale = 1) {
    CraftOutlineEngine& e = engine(scale);
    e.workspace = simhost::ArtHandle(workspace_);
    return e;
  }
  simhost::ArtId Square(double left, double bottom, double side, simhost::Color color) {
    const simhost::ArtId id = pexa_test::AddRect(doc(), left, bottom + side, left + side, bottom);
    doc().art(id)->style().fill = color;
    return id;
  }
  // The message thrown ("" for none); the grid in `out`.
  std::string Sample(simhost::ArtId art, SharedColorGrid* out, uint64_t& total, const clip::PathsD* clip = nullptr,
                     double scale = 1) {
    CraftOutlineEngine& e = Engine(scale);
    // A refused sample leaves `out` as it was, but `total` is passed by reference and may already
    // have grown. The grid can also be null without any message, when the clip misses the art.
    return ThrownMessage([&] {
      SharedColorGrid grid = SampleArtColorGrid(craft(), e, simhost::ArtHandle(art), total, nullptr, clip);
      if (out != nullptr) *out = grid;
    });
  }
  // Pixels lie row after row, and x and y must be inside the grid. Entry 0 of a pixel is alpha; 1
  // to 4 are C, M, Y and K.
  static const GridPixel& At(const pexapro_trap::ColorGrid& g, int x, int y) {
    return g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
  }
  size_t RastersInDocument() {
    size_t n = 0;
    doc().ForEachArt([&](const simhost::Art& a) { n += a.kind() == simhost::ArtKind::Raster; });
    return n;
  }
  // Rasters are counted over the whole document too, since one left outside the workspace would
  // not show among its children.
  void ExpectNothingLeft() {
    EXPECT_EQ(host().Service<simhost::ArtSets>().Outstanding(), 0);
    EXPECT_EQ(doc().art(workspace_)->children().size(), 0u);
    EXPECT_EQ(RastersInDocument(), 0u);
  }
  simhost::RasterizeHooks& Hooks() { return host().Service<simhost::RasterizeHooks>(); }
  // The next rendering comes back as an alpha-CMYK raster of this size.
  void NextRasterSize(int32_t width, int32_t height) {
    // The hooks speak for one rendering, so the tests set them again before each sample. 40 bits a
    // pixel are five channels of 8.
    Hooks().nextSize = simhost::RasterizeHooks::Size{width, height};
    Hooks().nextFormat = simhost::RasterizeHooks::Format{18, 40};
  }

  simhost::ArtId workspace_{};
};

// A pixel is 72 / 600 = 0.12 points, so the 0.24 margin is two pixels and 72.48 points make 604.
// Ink bytes are the fractions times 255: 0.2 gives 51, 0.8 gives 204.
TEST_F(TrapSamplingTest, AFlatCmykSquareGivesItsBytesInsideAndTwoClearPixelsAround) {
  const simhost::ArtId square = Square(0, 0, 72, simhost::Color::Cmyk(0.2, 0.4, 0.6, 0.8));
  SharedColorGrid grid;
  uint64_t total = 0;
  ASSERT_EQ(Sample(square, &grid, total), "");
  ASSERT_TRUE(grid);
  // 72 points and 0.24 a side at 600 ppi.
  ASSERT_EQ(grid->width, 604);
  ASSERT_EQ(grid->height, 604);
  EXPECT_EQ(total, 604u * 604u);
  const GridPixel inner{255, 51, 102, 153, 204};
  // Mismatches are counted so that a failure gives one number and not up to 360000 messages.
  int wrong = 0;
  for (int y = 2; y < 602; ++y)
    for (int x = 2; x < 602; ++x) wrong += At(*grid, x, y) != inner;
  EXPECT_EQ(wrong, 0);
  for (int k : {0, 1, 602, 603})
    for (int i = 0; i < 604; i += 7) {
      EXPECT_EQ(At(*grid, k, i)[0], 0);
      EXPECT_EQ(At(*grid, i, k)[0], 0);
    }
  EXPECT_NEAR(grid->bounds.left, -0.24, 1e-9);
  EXPECT_NEAR(grid->bounds.top, 72.24, 1e-9);
  EXPECT_NEAR(grid->matrix.a, 0.12, 1e-12);
  EXPECT_NEAR(grid->matrix.tx, -0.24, 1e-9);
  EXPECT_EQ(grid->SampleAt({36, 36}), inner);
  // Asked as written: alpha CMYK, 600 ppi, smooth, options 13, inside the workspace on top.
  const auto& calls = host().Service<simhost::RasterizeLog>().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].settings.type, 5);
  EXPECT_EQ(calls[0].settings.resolution, 600);
  EXPECT_EQ(calls[0].settings.antialiasing, 2);
  EXPECT_EQ(calls[0].settings.options, 13);
  EXPECT_EQ(calls[0].settings.preserveSpotColors, 0);
  EXPECT_EQ(calls[0].paintOrder, 3);
  EXPECT_NEAR(calls[0].area.left, -0.24, 1e-12);
  EXPECT_NEAR(calls[0].area.top, 72.24, 1e-12);
  ExpectNothingLeft();
}

TEST_F(TrapSamplingTest, ACyanGradientRisesAlongItsAxisFromNoneToFull) {
  simhost::Gradient ramp;
  ramp.name = "cyan ramp";
  ramp.stops = {{0, 50, simhost::Color::Cmyk(0, 0, 0, 0), 1}, {100, 50, simhost::Color::Cmyk(1, 0, 0, 0), 1}};
  const simhost::GradientId g = doc().AddGradient(ramp);
  const simhost::ArtId square = Square(0, 0, 72, simhost::Color::Gradient(g, {0, 36}, 0, 72));
  SharedColorGrid grid;
  uint64_t total = 0;
  ASSERT_EQ(Sample(square, &grid, total), "");
  ASSERT_EQ(grid->width, 604);
  for (int y : {2, 302, 601}) {
    SCOPED_TRACE(y);
    int falls = 0;
    // Starts at 3 because column 2 is the first inside the square; comparing that one with the
    // clear margin would say nothing about the ramp.
    for (int x = 3; x < 602; ++x) falls += At(*grid, x, y)[1] < At(*grid, x - 1, y)[1];
    EXPECT_EQ(falls, 0);
    // The centre of column 2 lies at 0.06 points and that of column 601 at 71.94, so the ramp
    // gives about 0.2 and 254.8 of 255, with room left for rounding.
    EXPECT_LE(At(*grid, 2, y)[1], 1);
    EXPECT_GE(At(*grid, 601, y)[1], 254);
    EXPECT_EQ(At(*grid, 302, y)[2], 0);  // no other plate
    EXPECT_EQ(At(*grid, 302, y)[0], 255);
  }
  ExpectNothingLeft();
}

TEST_F(TrapSamplingTest, AnRgbColourSeparatesAsTheHostsColourManagementDoes) {
  const simhost::ArtId square = Square(0, 0, 10, simhost::Color::Rgb(1, 0, 0));
  SharedColorGrid grid;
  uint64_t total = 0;
  ASSERT_EQ(Sample(square, &grid, total), "");
  simhost::Components out{};
  // The expected inks come from the host's own conversion, so the test fixes no separation values
  // itself; one byte unit is left for rounding.
  ASSERT_TRUE(host().Service<simhost::ColorManagement>().Convert(2, {1, 0, 0, 0}, 4, out));
  const GridPixel& p = At(*grid, grid->width / 2, grid->height / 2);
  EXPECT_EQ(p[0], 255);
  for (int k = 0; k < 4; ++k) EXPECT_LE(std::abs(p[1 + k] - std::lround(out[k] * 255)), 1) << k;
}

// A null clip means no clipping, while an empty one selects nothing. A clip that only touches the
// art at x = 72 gives no grid either, although the margin would reach 72.24: the overlap is judged
// before the margin is added. The left half overlaps from 0 to 36 and grows to 36.48 points, which
// is 304 pixels.
TEST_F(TrapSamplingTest, TheClipNarrowsTheAreaAndAClipMissingTheArtRendersNothing) {
  const simhost::ArtId square = Square(0, 0, 72, simhost::Color::Cmyk(1, 0, 0, 0));
  struct Case {
    const char* name;
    clip::PathsD clip;
    int width;  // 0: no grid
  } cases[] = {
      {"missing", {{{100, 0}, {110, 0}, {110, 10}, {100, 10}}}, 0},
      {"empty", {}, 0},
      {"only empty paths", {{}}, 0},
      {"touching only", {{{72, 0}, {80, 0}, {80, 10}, {72, 10}}}, 0},
      // 0 to 36 wide: 36.48 points at 600 ppi.
      {"left half", {{{-10, -10}, {36, -10}, {36, 100}, {-10, 100}}}, 304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedColorGrid grid;
    // Starts at 7 so that a reset to zero would show as well as an addition.
    uint64_t total = 7;
    ASSERT_EQ(Sample(square, &grid, total, &c.clip), "");
    if (c.width == 0) {
      EXPECT_FALSE(grid);
      EXPECT_EQ(total, 7u);
    } else {
      ASSERT_TRUE(grid);
      EXPECT_EQ(grid->width, c.width);
      EXPECT_EQ(grid->height, 604);
    }
  }
  EXPECT_EQ(host().Service<simhost::RasterizeLog>().calls.size(), 1u);
  ExpectNothingLeft();
}

// Two checks work against 64000000 pixels: an estimate before rendering, which leaves the total
// alone when it refuses, and the true raster size afterwards, which is added before it is judged.
// The big square is 1000.48 / 0.12, about 8337 pixels a side.
TEST_F(TrapSamplingTest, TheEstimateRefusesBeforeRenderingAndTheRunTotalKeepsWhatFailed) {
  // 1000 points a side: about 69.5 million pixels.
  const simhost::ArtId big = Square(0, 0, 1000, simhost::Color::Cmyk(1, 0, 0, 0));
  uint64_t total = 0;
  EXPECT_EQ(Sample(big, nullptr, total), "渐变／图片陷印采样范围过大，请分区选择后生成");
  EXPECT_EQ(total, 0u);
  // The estimate counts what the run already sampled.
  const simhost::ArtId small = Square(0, 0, 72, simhost::Color::Cmyk(1, 0, 0, 0));
  // Leaves room for 364000 pixels, just short of the square's 604 x 604 = 364816.
  total = 64000000 - 364000;
  EXPECT_EQ(Sample(small, nullptr, total), "渐变／图片陷印采样范围过大，请分区选择后生成");
  EXPECT_TRUE(host().Service<simhost::RasterizeLog>().calls.empty());

  // The pixels the host renders count, whatever was estimated.
  const simhost::ArtId tiny = Square(0, 0, 1, simhost::Color::Cmyk(1, 0, 0, 0));
  // The estimate for this square is under 200 pixels and passes. The raster of 1000000 then brings
  // the total to exactly 64000000, which is allowed; starting one pixel higher is refused, yet the
  // total keeps the pixels.
  total = 63000000;
  NextRasterSize(1000, 1000);
  EXPECT_EQ(Sample(tiny, nullptr, total), "");
  EXPECT_EQ(total, 64000000u);
  total = 63000001;
  NextRasterSize(1000, 1000);
  EXPECT_EQ(Sample(tiny, nullptr, total), "陷印颜色采样总量超限，请分区选择");
  EXPECT_EQ(total, 64000001u);
  EXPECT_EQ(host().Service<simhost::ArtSets>().Outstanding(), 0);
}

// A height of 1 keeps the wide rasters far under the pixel budget, so only the size limit can
// refuse 65536. Both wrong formats have 32 bits a pixel where 40 are needed.
TEST_F(TrapSamplingTest, WidthsAndFormatsTheHostGivesBack) {
  const simhost::ArtId tiny = Square(0, 0, 1, simhost::Color::Cmyk(1, 0, 0, 0));
  struct Case {
    const char* name;
    int32_t width, height;
    int16_t space, bits;
    std::string message;
  } cases[] = {
      {"widest", 65535, 1, 18, 40, ""},
      {"one too wide", 65536, 1, 18, 40, "陷印颜色采样尺寸超限"},
      {"RGB with alpha", 10, 10, 17, 32, "宿主未返回透明 CMYK 分色，已取消陷印"},
      {"CMYK without alpha", 10, 10, 1, 32, "宿主未返回透明 CMYK 分色，已取消陷印"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hooks().nextSize = simhost::RasterizeHooks::Size{c.width, c.height};
    Hooks().nextFormat = simhost::RasterizeHooks::Format{c.space, c.bits};
    uint64_t total = 0;
    EXPECT_EQ(Sample(tiny, nullptr, total), c.message);
  }
}

TEST_F(TrapSamplingTest, RowsAreReadInBandsOfAtMostOneMebibyte) {
  const simhost::ArtId tiny = Square(0, 0, 1, simhost::Color::Cmyk(1, 0, 0, 0));
  NextRasterSize(1000, 500);
  host().Service<simhost::RasterHooks>().tileReads.clear();
  uint64_t total = 0;
  ASSERT_EQ(Sample(tiny, nullptr, total), "");
  const std::vector<AISlice>& reads = host().Service<simhost::RasterHooks>().tileReads;
  ASSERT_EQ(reads.size(), 3u);
  // A row is 1000 x 5 = 5000 bytes and 1048576 / 5000 = 209.7, so a band holds 209 whole rows; the
  // last takes the 82 rows left. Ends are exclusive, and depth 0 to 5 reads alpha and the four
  // inks together.
  const int32_t tops[] = {0, 209, 418}, bottoms[] = {209, 418, 500};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(reads[i].top, tops[i]);
    EXPECT_EQ(reads[i].bottom, bottoms[i]);
    EXPECT_EQ(reads[i].left, 0);
    EXPECT_EQ(reads[i].right, 1000);
    EXPECT_EQ(reads[i].front, 0);
    EXPECT_EQ(reads[i].back, 5);
  }
}

// 7.2 units stand for 72 points: the resolution becomes 600 x 10, the margin shrinks to 0.24 / 10
// = 0.024, and 7.248 units at 6000 ppi are again 604 pixels.
TEST_F(TrapSamplingTest, AtScaleTenTheHostIsAskedForTenTimesThePixelsPerUnit) {
  const simhost::ArtId square = Square(0, 0, 7.2, simhost::Color::Cmyk(0, 1, 0, 0));
  SharedColorGrid grid;
  uint64_t total = 0;
  ASSERT_EQ(Sample(square, &grid, total, nullptr, 10), "");
  const auto& calls = host().Service<simhost::RasterizeLog>().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].settings.resolution, 6000);
  EXPECT_NEAR(calls[0].area.left, -0.024, 1e-12);
  EXPECT_NEAR(calls[0].area.right, 7.224, 1e-12);
  // The pixels of 72.48 points at 600 ppi.
  EXPECT_EQ(grid->width, 604);
}

TEST_F(TrapSamplingTest, ARasterPutOutsideTheWorkspaceIsRefusedAndDeleted) {
  const simhost::ArtId square = Square(0, 0, 10, simhost::Color::Cmyk(1, 0, 0, 0));
  Hooks().nextOutside = true;
  uint64_t total = 0;
  EXPECT_EQ(Sample(square, nullptr, total), "陷印颜色采样结果归属无效");
  EXPECT_EQ(RastersInDocument(), 0u);
  // Ownership is judged before the pixels are counted, so a refused raster uses none of the run's
  // budget.
  EXPECT_EQ(total, 0u);
  // When the deletion fails too, the refusal says so.
  Hooks().nextOutside = true;
  // Function 1 of this suite does the deletion, so two things now go wrong; the message keeps the
  // first reason and appends the second.
  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 1, kBadParameterCode);
  EXPECT_EQ(Sample(square, nullptr, total), "陷印颜色采样结果归属无效；清理陷印颜色采样副本失败");
  host().Suites().ClearFunctionFailures();
  EXPECT_EQ(host().Service<simhost::ArtSets>().Outstanding(), 0);
}

// The rows follow the order of the work, from reading the bounds to removing the copy. Each stage
// must answer with its own message followed by the host's error code.
TEST_F(TrapSamplingTest, HostFailuresGiveTheirStageAndGiveTheArtSetBack) {
  const simhost::ArtId square = Square(0, 0, 10, simhost::Color::Cmyk(1, 0, 0, 0));
  const std::vector<pexa_test::BrokenFunction> cases = {
      {kAIArtSuite, 19, 17, "读取渐变／图片陷印范围"},
      {kAIArtSetSuite, kAIArtSetSuiteVersion, 0, "创建陷印颜色采样集合"},
      {kAIArtSetSuite, kAIArtSetSuiteVersion, 5, "加入陷印颜色采样副本"},
      {kAIRasterizeSuite, 11, 1, "采样渐变／图片 CMYK 油墨"},
      {kAIRasterSuite, kAIRasterSuiteVersion, 0, "读取陷印 CMYK 像素尺寸"},
      {kAIRasterSuite, kAIRasterSuiteVersion, 2, "读取陷印采样位置"},
      {kAIRasterSuite, kAIRasterSuiteVersion, 6, "读取陷印透明度与 CMYK 通道"},
      {kAIArtSuite, 19, 1, "清理陷印颜色采样副本"},
  };
  Engine().AcquireRasterSuites();
  WithEachBroken(cases, false, [&](const pexa_test::BrokenFunction& c) {
    uint64_t total = 0;
    EXPECT_EQ(Sample(square, nullptr, total), c.message + " (SDK 1346458189)");
    EXPECT_EQ(host().Service<simhost::ArtSets>().Outstanding(), 0);
    // When the deletion is the broken step, the copy stays in the workspace, so what is left there
    // is disposed of before the next case.
    for (AIArtHandle child : craft().ListChildArt(simhost::ArtHandle(workspace_)))
      (void)craft().Art()->DisposeArt(child);
  });
}

}  // namespace
}  // namespace pexa
