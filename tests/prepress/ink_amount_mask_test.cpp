// The ink-amount mask: the widening of its grid (empty cells take the largest value within the
// square of the radius, covered cells keep theirs, checked by hand and against a direct search),
// and the opacity mask of one grey raster the outline art gets, with every host step checked.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "prepress/outline/coverage_sample.h"
#include "prepress/outline/ink_amount_mask.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_raster.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/slots.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

CoverageGrid Grid(int32_t width, int32_t height, std::vector<uint8_t> values) {
  return {width, height, std::move(values)};
}

TEST(ExtendCoverageGrid, EmptyCellsTakeTheLargestValueInReachAndCoveredCellsKeepTheirs) {
  // 200 at (2, 2) and 100 two columns to its right, in a 7 x 5 field of 0.
  std::vector<uint8_t> field(35, 0);
  field[2 * 7 + 2] = 200;
  field[2 * 7 + 4] = 100;
  CoverageGrid grid = Grid(7, 5, field);
  ExtendCoverageGrid(grid, 1);
  EXPECT_EQ(grid.values, (std::vector<uint8_t>{
                             0, 0,   0,   0,   0,   0,   0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 200, 200, 200, 100, 100, 0,  //
                             0, 0,   0,   0,   0,   0,   0,  //
                         }));
  // At radius 2 the 100 has the 200 within reach and still stays.
  grid = Grid(7, 5, field);
  ExtendCoverageGrid(grid, 2);
  EXPECT_EQ(grid.values[2 * 7 + 4], 100);
  EXPECT_EQ(grid.values[2 * 7 + 6], 100);
  EXPECT_EQ(grid.values[0], 200);

  for (int32_t radius : {0, -3}) {
    CoverageGrid same = Grid(7, 5, field);
    ExtendCoverageGrid(same, radius);
    EXPECT_EQ(same.values, field);
  }
}

TEST(ExtendCoverageGrid, TheSeparablePassesEqualADirectSearchOfTheSquare) {
  std::mt19937 random(7);
  for (int32_t radius : {1, 2, 5, 40}) {
    SCOPED_TRACE(radius);
    CoverageGrid grid = Grid(23, 17, std::vector<uint8_t>(23 * 17));
    for (uint8_t& v : grid.values) v = random() % 9 == 0 ? static_cast<uint8_t>(1 + random() % 255) : 0;
    const CoverageGrid before = grid;
    ExtendCoverageGrid(grid, radius);
    for (int32_t y = 0; y < grid.height; ++y)
      for (int32_t x = 0; x < grid.width; ++x) {
        uint8_t expected = before.values[static_cast<size_t>(y) * 23 + x];
        if (expected == 0)
          for (int32_t j = std::max(0, y - radius); j <= std::min(16, y + radius); ++j)
            for (int32_t i = std::max(0, x - radius); i <= std::min(22, x + radius); ++i)
              expected = std::max(expected, before.values[static_cast<size_t>(j) * 23 + i]);
        ASSERT_EQ(grid.values[static_cast<size_t>(y) * 23 + x], expected) << x << ", " << y;
      }
  }
}

TEST(ExtendCoverageGrid, AGridWhoseValuesDoNotFillItIsRefused) {
  const std::string kSize = "墨量像素尺寸无效";
  CoverageGrid short_grid = Grid(3, 2, {1, 2, 3, 4, 5});
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(short_grid, 1); }), kSize);
  CoverageGrid none = Grid(0, 0, {});
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(none, 1); }), kSize);
  // Without a radius nothing is read, so nothing is refused.
  EXPECT_EQ(ThrownMessage([&] { ExtendCoverageGrid(short_grid, 0); }), "");
}

// The host's own mask functions, kept while a test stands in for some of them.
struct MaskFaults {
  static inline AIMaskSuite host{};
  // A new mask that starts unlinked, not clipping, disabled and inverted.
  static ASErr CreateAllWrong(AIArtHandle art) {
    const ASErr code = host.CreateMask(art);
    if (code != kNoErr) return code;
    AIMaskRef mask = nullptr;
    (void)host.GetMask(art, &mask);
    // A setter the test keeps from working still starts the mask wrong.
    simhost::MaskHooks& hooks = simhost::Host::Current().Service<simhost::MaskHooks>();
    const auto kept = std::exchange(hooks.keptFlag, nullptr);
    (void)host.SetLinked(mask, 0);
    (void)host.SetClipping(mask, 0);
    (void)host.SetDisabled(mask, 1);
    (void)host.SetInverted(mask, 1);
    hooks.keptFlag = kept;
    return kNoErr;
  }
  // Answers success and keeps the flag as it was.
  static ASErr KeepFlag(AIMaskRef, ASBoolean) { return kNoErr; }
  static ASErr NoMask(AIArtHandle, AIMaskRef* mask) {
    *mask = nullptr;
    return kNoErr;
  }
  static ASErr NoMaskArt(AIMaskRef, AIArtHandle* art) {
    *art = nullptr;
    return kNoErr;
  }
};

class InkAmountMaskTest : public pexa_test::OutlineEngineHostTest {
 protected:
  simhost::RasterHooks& hooks() { return host().Service<simhost::RasterHooks>(); }
  simhost::ArtId Square() { return pexa_test::AddRect(doc(), 0, 40, 40, 0); }
  // Distinct values row by row, one unit a pixel with the top-left corner at (0, 40).
  static CoverageSample Sample(int32_t width, int32_t height) {
    CoverageSample sample;
    sample.coverage = Grid(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height));
    for (size_t i = 0; i < sample.coverage.values.size(); ++i) sample.coverage.values[i] = static_cast<uint8_t>(i * 7 + i / 251);
    sample.rasterMatrix = {1, 0, 0, -1, 0, 40};
    return sample;
  }
  std::string Apply(simhost::ArtId art, const CoverageSample& sample) {
    return ThrownMessage([&] { engine().ApplyInkAmountMask(simhost::ArtHandle(art), sample); });
  }
  // The mask's only raster, or null.
  const simhost::RasterImage* MaskRaster(simhost::ArtId art) {
    const simhost::Art& a = *doc().art(art);
    if (!a.mask) return nullptr;
    const auto& children = doc().art(a.mask->art)->children();
    if (children.size() != 1 || doc().art(children[0])->kind() != simhost::ArtKind::Raster) return nullptr;
    return &doc().art(children[0])->raster();
  }
};

TEST_F(InkAmountMaskTest, TheOutlineGetsALinkedClippingMaskOfTheGridInBands) {
  const simhost::ArtId outline = Square();
  // 1,048,576 / 5,000 = 209 rows a band.
  const CoverageSample sample = Sample(5000, 500);
  ASSERT_EQ(Apply(outline, sample), "");
  const simhost::Art& art = *doc().art(outline);
  ASSERT_TRUE(art.mask.has_value());
  EXPECT_TRUE(art.mask->linked);
  EXPECT_TRUE(art.mask->clipping);
  EXPECT_FALSE(art.mask->disabled);
  EXPECT_FALSE(art.mask->inverted);
  const simhost::RasterImage* raster = MaskRaster(outline);
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->width, 5000);
  EXPECT_EQ(raster->height, 500);
  EXPECT_EQ(raster->colorSpace, kGrayColorSpace);
  EXPECT_EQ(raster->bitsPerPixel, 8);
  EXPECT_EQ(raster->matrix, (simhost::Matrix{1, 0, 0, -1, 0, 40}));
  EXPECT_TRUE(raster->pixels == sample.coverage.values);
  for (const auto* calls : {&hooks().tileWrites, &hooks().tileReads}) {
    ASSERT_EQ(calls->size(), 3u);
    const int32_t tops[] = {0, 209, 418}, bottoms[] = {209, 418, 500};
    for (size_t b = 0; b < 3; ++b) {
      EXPECT_EQ((*calls)[b].top, tops[b]);
      EXPECT_EQ((*calls)[b].bottom, bottoms[b]);
      EXPECT_EQ((*calls)[b].back - (*calls)[b].front, 1);
    }
  }
}

TEST_F(InkAmountMaskTest, TheRenderHidesTheOutlineWhereTheGridIsEmpty) {
  doc().artboards().assign(1, {"Page", {0, 100, 100, 0}});
  const simhost::ArtId outline = Square();  // black
  CoverageSample sample;
  sample.coverage = Grid(40, 40, std::vector<uint8_t>(1600, 0));
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 30; ++x) sample.coverage.values[static_cast<size_t>(y) * 40 + x] = x < 20 ? 255 : 128;
  sample.rasterMatrix = {1, 0, 0, -1, 0, 40};
  auto red = [&](int x, int y) {  // page point (x, y), y up
    simhost::Surface image = simhost::RenderDocument(doc());
    cairo_surface_flush(image.get());
    const unsigned char* row = cairo_image_surface_get_data(image.get()) + (100 - y) * cairo_image_surface_get_stride(image.get());
    return (reinterpret_cast<const uint32_t*>(row)[x] >> 16) & 255;
  };
  const uint32_t black = red(10, 20);  // the square's black as the press shows it
  ASSERT_LT(black, 64u);
  ASSERT_EQ(Apply(outline, sample), "");
  EXPECT_EQ(red(10, 20), black);  // the outline shows
  EXPECT_EQ(red(35, 20), 255u);   // hidden: the paper
  // A grey of 128 shows the outline at half strength over the paper.
  EXPECT_NEAR(static_cast<double>(red(25, 20)), 255 - (255.0 - black) * 128 / 255, 3);
}

TEST_F(InkAmountMaskTest, EveryHostStepCarriesItsStageAndEveryReadBackItsSentence) {
  WithEachBroken(
      {
          {kAIMaskSuite, 5, 1, "创建铺底墨量蒙版 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 0, "读取铺底墨量蒙版 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 3, "读取铺底墨量蒙版 (SDK 1346458189)"},
          {kAIArtSuite, 19, 0, "创建铺底墨量像素 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 1, "设置铺底墨量像素尺寸 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 3, "定位铺底墨量蒙版 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 7, "写入铺底墨量蒙版 (SDK 1346458189)"},
          {kAIRasterSuite, 10, 6, "校验铺底墨量蒙版 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 7, "链接铺底墨量蒙版 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 13, "设置墨量范围裁切 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 9, "启用铺底墨量蒙版 (SDK 1346458189)"},
          {kAIMaskSuite, 5, 11, "设置铺底墨量方向 (SDK 1346458189)"},
          // A flag the host does not read back is not set.
          {kAIMaskSuite, 5, 6, "铺底墨量蒙版未正确启用"},
          {kAIMaskSuite, 5, 12, "铺底墨量蒙版未正确启用"},
      },
      false, [&](const pexa_test::BrokenFunction& c) { EXPECT_EQ(Apply(Square(), Sample(4, 3)), c.message); });
  WithEachBroken(
      {
          {kAIMaskSuite, 5, 1, "墨量蒙版接口不完整"},
          {kAIMaskSuite, 5, 7, "墨量蒙版接口不完整"},
          {kAIMaskSuite, 5, 9, "墨量蒙版接口不完整"},
          {kAIMaskSuite, 5, 11, "墨量蒙版接口不完整"},
          {kAIMaskSuite, 5, 13, "墨量蒙版接口不完整"},
          {kAIRasterSuite, 10, 6, "铺底像素接口不完整"},
      },
      true, [&](const pexa_test::BrokenFunction& c) {
        const simhost::ArtId outline = Square();
        EXPECT_EQ(Apply(outline, Sample(4, 3)), c.message);
        EXPECT_FALSE(doc().art(outline)->mask.has_value());  // refused before anything changed
      });
}

TEST_F(InkAmountMaskTest, ReadBacksCatchAHostThatAnswersSuccessWithoutDoingIt) {
  // Empty rows would pass a read back into the written buffer, or a zeroed one.
  CoverageSample empty = Sample(4, 3);
  empty.coverage.values.assign(12, 0);
  for (int64_t pixels : {0, 6, 11}) {
    SCOPED_TRACE(pixels);
    hooks().tileReadPixels = pixels;
    EXPECT_EQ(Apply(Square(), empty), "铺底墨量写入校验失败");
  }
  hooks().tileReadPixels = -1;

  MaskFaults::host = *static_cast<const AIMaskSuite*>(HostTable(kAIMaskSuite, 5));
  simhost::SuiteRegistry& suites = host().Suites();
  suites.SetSlot(kAIMaskSuite, 5, 1, simhost::SlotOf(&MaskFaults::CreateAllWrong));
  EXPECT_EQ(Apply(Square(), Sample(4, 3)), "");  // the setters put every flag right
  for (size_t setter : {7, 9, 11, 13}) {
    SCOPED_TRACE(setter);
    suites.SetSlot(kAIMaskSuite, 5, setter, simhost::SlotOf(&MaskFaults::KeepFlag));
    EXPECT_EQ(Apply(Square(), Sample(4, 3)), "铺底墨量蒙版未正确启用");
    const AIMaskSuite& h = MaskFaults::host;
    suites.SetSlot(kAIMaskSuite, 5, setter,
                   simhost::SlotOf(setter == 7 ? h.SetLinked : setter == 9 ? h.SetDisabled : setter == 11 ? h.SetInverted : h.SetClipping));
  }
  suites.SetSlot(kAIMaskSuite, 5, 1, simhost::SlotOf(MaskFaults::host.CreateMask));

  suites.SetSlot(kAIMaskSuite, 5, 0, simhost::SlotOf(&MaskFaults::NoMask));
  EXPECT_EQ(Apply(Square(), Sample(4, 3)), "铺底墨量蒙版为空");
  suites.SetSlot(kAIMaskSuite, 5, 0, simhost::SlotOf(MaskFaults::host.GetMask));
  suites.SetSlot(kAIMaskSuite, 5, 3, simhost::SlotOf(&MaskFaults::NoMaskArt));
  EXPECT_EQ(Apply(Square(), Sample(4, 3)), "铺底墨量蒙版缺少容器");
  suites.SetSlot(kAIMaskSuite, 5, 3, simhost::SlotOf(MaskFaults::host.GetArt));
}

TEST_F(InkAmountMaskTest, ASetterThatKeepsItsFlagIsCaught) {
  // New masks start with every flag wrong, so each setter has something to do.
  MaskFaults::host = *static_cast<const AIMaskSuite*>(HostTable(kAIMaskSuite, 5));
  host().Suites().SetSlot(kAIMaskSuite, 5, 1, simhost::SlotOf(&MaskFaults::CreateAllWrong));
  simhost::MaskHooks& masks = host().Service<simhost::MaskHooks>();
  for (bool simhost::OpacityMask::*flag : {&simhost::OpacityMask::linked, &simhost::OpacityMask::clipping,
                                           &simhost::OpacityMask::disabled, &simhost::OpacityMask::inverted}) {
    masks.keptFlag = flag;
    EXPECT_EQ(Apply(Square(), Sample(4, 3)), "铺底墨量蒙版未正确启用");
  }
  masks.keptFlag = nullptr;
  EXPECT_EQ(Apply(Square(), Sample(4, 3)), "");
  host().Suites().SetSlot(kAIMaskSuite, 5, 1, simhost::SlotOf(MaskFaults::host.CreateMask));
}

TEST_F(InkAmountMaskTest, AGridThatDoesNotFillTheSampleChangesNothing) {
  const simhost::ArtId outline = Square();
  CoverageSample broken = Sample(4, 3);
  broken.coverage.values.pop_back();
  EXPECT_EQ(Apply(outline, broken), "墨量像素尺寸无效");
  EXPECT_FALSE(doc().art(outline)->mask.has_value());
}

}  // namespace
}  // namespace pexa
