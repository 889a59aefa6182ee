// Sampled colour in one run's context: one ink per CMYK value whatever the alpha, one process
// colour per value of an image, the two caps that leave the caches as they were, the sampler's
// answers for clear, gradient and image pixels, an image's white background removed; and
// AddRegion on the simulated host: the clip, the outline limits, the inks of images and
// overprints, and gradients checked, rendered in the workspace and sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "artwork/clip/measures.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/trap/trap_cms.h"
#include "prepress/trap/trap_run_context.h"
#include "simhost/suites/colors.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;
using pexapro_trap::SharedColorGrid;

// Corners run counter-clockwise with y up, starting at the lower left, so the signed area is
// positive.
clip::PathD Box(double left, double bottom, double right, double top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// A grid of unit cells over (0, 0)-(width, height), every pixel `fill`.
SharedColorGrid Uniform(int32_t width, int32_t height, GridPixel fill) {
  auto grid = std::make_shared<ColorGrid>();
  grid->width = width;
  grid->height = height;
  // The rectangle reads left, top, right, bottom, and with y up the top is the larger y. Cells are
  // one unit wide, so pixel i of a one-row grid spans x from i to i + 1 and the tests sample its
  // centre at i + 0.5.
  grid->bounds = {0, static_cast<double>(height), static_cast<double>(width), 0};
  grid->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  return grid;
}

// Every test starts with an empty workspace group, colour management off and an unsampled context.
// A test that needs other settings changes them and then calls Context, which starts again with
// empty regions, colours and caches.
class TrapColourSetsTest : public pexa_test::OutlineEngineHostTest {
 protected:
  void SetUp() override {
    OutlineEngineHostTest::SetUp();
    workspace_ = pexa_test::AddGroup(doc());
    cms_ = std::make_unique<TrapCms>(craft(), false);
    Context(false);
  }
  void TearDown() override {
    // The context was built with the raw pointer from cms_ and the addresses of the suites and the
    // engine, so it has to go first, then the colour management, and the host last.
    context_.reset();
    cms_.reset();
    OutlineEngineHostTest::TearDown();
  }
  // Replaces the current context, so a reference from an earlier call dangles afterwards. Tests
  // that switch to sampling must take the new reference.
  TrapRunContext& Context(bool sampled, const ImageBackgroundParams& background = {}) {
    engine().workspace = simhost::ArtHandle(workspace_);
    context_ = std::make_unique<TrapRunContext>(&craft(), &engine(), cms_.get(), &settings_, nullptr, sampled,
                                                background);
    return *context_;
  }
  // Gives the text of what AddRegion threw, or an empty string when it went through, so comparing
  // with "" asserts success. The clip and the grid are optional, as they are for a plain region.
  std::string Add(const clip::PathsD& outline, const AIColor& colour, const clip::PathsD* clip = nullptr,
                  bool image = false, bool overprint = false, SharedColorGrid grid = nullptr) {
    return ThrownMessage([&] { context_->AddRegion(outline, colour, clip, image, overprint, grid); });
  }
  AIColor Gradient(std::vector<simhost::GradientStop> stops) {
    simhost::Gradient g;
    // The counter keeps the names apart when one document gets several gradients.
    g.name = "ramp " + std::to_string(++gradients_);
    g.stops = std::move(stops);
    // The ramp starts at (0, 5), runs along angle 0 and is 10 long, so it spans exactly the width
    // of the 10 by 10 squares the tests add.
    return simhost::HostColor(simhost::Color::Gradient(doc().AddGradient(g), {0, 5}, 0, 10));
  }
  AICustomColorHandle Custom(bool spot, bool registration = false) {
    return simhost::CustomHandle(doc().AddCustomColor(
        {"custom " + std::to_string(++customs_), simhost::CustomColor::Model::Cmyk, {0, 1, 0, 0}, spot, registration}));
  }

  TrapSettings settings_;
  simhost::ArtId workspace_{};
  std::unique_ptr<TrapCms> cms_;
  std::unique_ptr<TrapRunContext> context_;
  int gradients_ = 0;
  int customs_ = 0;
};

TEST_F(TrapColourSetsTest, PixelsDifferingOnlyInAlphaShareTheirInkAndTheirImageColour) {
  TrapRunContext& run = *context_;
  // A pixel is alpha, cyan, magenta, yellow, black. The key leaves alpha out and packs cyan into
  // the lowest byte and black into the highest, so 1, 2, 3, 4 gives 0x04030201.
  EXPECT_EQ(ColorKeyOfPixel({10, 1, 2, 3, 4}), 0x04030201u);
  const Ink faint = run.InkForPixel({10, 255, 0, 0, 0});
  const Ink solid = run.InkForPixel({255, 255, 0, 0, 0});
  EXPECT_EQ(run.inkCache.size(), 1u);
  EXPECT_EQ(faint.inks, solid.inks);
  EXPECT_DOUBLE_EQ(InkAmount(solid, kCyanPlate), 1);
  // Full cyan alone weighs 0.61. The alpha of 10 or 255 does not scale it.
  EXPECT_DOUBLE_EQ(solid.density, 0.61);

  auto grid = Uniform(2, 1, {10, 255, 0, 0, 0});
  grid->pixels[1] = {255, 255, 0, 0, 0};
  // Three colours are in place before sampling, so the first one appended gets index 3, which
  // cannot be confused with the region's own index 2.
  run.colours.resize(3);
  const RegionSampler sampler{&run, grid, 2, true};
  const pexapro_trap_geometry::Sample a = sampler({0.5, 0.5});
  const pexapro_trap_geometry::Sample b = sampler({1.5, 0.5});
  EXPECT_EQ(a.colorIndex, 3);
  EXPECT_EQ(b.colorIndex, 3);
  ASSERT_EQ(run.colours.size(), 4u);
  EXPECT_EQ(run.colours[3].kind, kFourColor);
  EXPECT_DOUBLE_EQ(run.colours[3].c.f.cyan, 1);
  // Two pixels were sampled but one CMYK value was recorded, which is also why only one colour was
  // appended above.
  EXPECT_EQ(run.imageColourIndex.size(), 1u);
}

TEST_F(TrapColourSetsTest, SampledBlacksAreNeverRichAndTheCachedInkIsReturned) {
  // The context from SetUp still holds the pointer to the TrapCms replaced here, so it must not be
  // used again before Context builds the next one.
  cms_ = std::make_unique<TrapCms>(craft(), true);
  settings_.cms = true;
  settings_.pullback = true;
  TrapRunContext& run = Context(true);
  const Ink ink = run.InkForPixel({255, 153, 102, 102, 255});  // K 100 over CMY: a rich black as paint
  EXPECT_EQ(ink.richBlack, 0);
  EXPECT_EQ(ink.hasLab, 1);
  EXPECT_EQ(ink.dark, 1);
  // The second pixel has the same CMYK with alpha 128, so it must come from the ink cache. A count
  // that stays the same shows that the Lab value was not converted again.
  const uint64_t conversions = cms_->conversions;
  EXPECT_EQ(run.InkForPixel({128, 153, 102, 102, 255}).lab.L, ink.lab.L);
  EXPECT_EQ(cms_->conversions, conversions);
}

TEST_F(TrapColourSetsTest, TheSamplerAnswersClearPointsGradientsAndImages) {
  TrapRunContext& run = *context_;
  // Five colours make 4 a valid index for the region and 5 the next free one, so an answer of 5 or
  // more can only be an appended image colour.
  run.colours.resize(5);
  // Clear, clear, clear, magenta, removed background, magenta, opaque paper.
  auto grid = Uniform(7, 1, {255, 0, 255, 0, 0});
  for (size_t i : {0, 1, 2}) grid->pixels[i] = {0, 0, 0, 0, 0};
  grid->pixels[6] = {255, 0, 0, 0, 0};
  // Pixel 4 keeps its opaque magenta bytes and only the mask marks it as removed. It must answer
  // as unsupported although pixels 3 and 5 beside it are opaque: the mask wins over the pixel and
  // its neighbours.
  grid->backgroundMask = {0, 0, 0, 0, 1, 0, 0};
  // The gradient pass comes first and appends nothing, so the image pass still finds 5 free. It
  // adds magenta as 5 and paper as 6.
  for (bool image : {false, true}) {
    SCOPED_TRACE(image);
    const RegionSampler sampler{&run, grid, 4, image};
    // Clear, and inside the removed background: unsupported, the region's own index.
    for (double x : {0.5, 4.5}) {
      const pexapro_trap_geometry::Sample s = sampler({x, 0.5});
      EXPECT_EQ(s.ink.unsupported, 1);
      EXPECT_EQ(s.colorIndex, 4);
    }
    const pexapro_trap_geometry::Sample magenta = sampler({3.5, 0.5});
    EXPECT_EQ(magenta.ink.unsupported, 0);
    EXPECT_DOUBLE_EQ(InkAmount(magenta.ink, kMagentaPlate), 1);
    // A gradient keeps its index, so its traps are painted with the gradient.
    EXPECT_EQ(magenta.colorIndex, image ? 5 : 4);
    // Opaque paper-white pixels are colours too.
    EXPECT_EQ(sampler({6.5, 0.5}).colorIndex, image ? 6 : 4);
    // A clear pixel beside an opaque one takes the opaque one's colour.
    EXPECT_EQ(sampler({2.5, 0.5}).colorIndex, image ? 5 : 4);
  }
  // Five placeholders plus magenta and paper. The repeated magenta samples reuse index 5.
  EXPECT_EQ(run.colours.size(), 7u);
}

TEST_F(TrapColourSetsTest, TheInkAndImageColourCapsLeaveTheCachesAsTheyWere) {
  TrapRunContext& run = *context_;
  // Fills the cache to one short of its cap. The high bit sets the black byte to at least 0x80, so
  // none of these keys can match the pixels below, whose black is 0.
  for (uint32_t k = 1; k < kMaxTrapSampleInks; ++k) run.inkCache.emplace(0x80000000u | k, Ink{});
  ASSERT_EQ(run.inkCache.size(), 99999u);
  EXPECT_EQ(ThrownMessage([&] { (void)run.InkForPixel({255, 1, 0, 0, 0}); }), "");
  EXPECT_EQ(run.inkCache.size(), 100000u);
  // The cache is full now, but this value is already in it, so the cap must not be applied to a
  // hit. Only the new value on the next line is refused, and it leaves the size unchanged.
  EXPECT_EQ(ThrownMessage([&] { (void)run.InkForPixel({255, 1, 0, 0, 0}); }), "");
  EXPECT_EQ(ThrownMessage([&] { (void)run.InkForPixel({255, 2, 0, 0, 0}); }), "陷印采样颜色过多，请分区选择");
  EXPECT_EQ(run.inkCache.size(), 100000u);

  // With the ink cache emptied, the failure below can only come from the cap on colours.
  run.inkCache.clear();
  // Leaves room for exactly one more colour, which takes the last index, 119999.
  run.colours.resize(kMaxTrapColors - 1);
  auto grid = Uniform(3, 1, {255, 10, 0, 0, 0});
  grid->pixels[1] = {255, 20, 0, 0, 0};
  grid->pixels[2] = {255, 30, 0, 0, 0};
  const RegionSampler sampler{&run, grid, 0, true};
  EXPECT_EQ(ThrownMessage([&] { EXPECT_EQ(sampler({0.5, 0.5}).colorIndex, 119999); }), "");
  EXPECT_EQ(run.colours.size(), kMaxTrapColors);
  // Taken after the accepted sample, to show that a pixel refused for its colour leaves no ink
  // behind either.
  const size_t inks = run.inkCache.size();
  EXPECT_EQ(ThrownMessage([&] { (void)sampler({1.5, 0.5}); }), "图片陷印颜色过多，请分区选择");
  EXPECT_EQ(run.colours.size(), kMaxTrapColors);
  EXPECT_EQ(run.inkCache.size(), inks);
  EXPECT_EQ(run.imageColourIndex.size(), 1u);
  // A colour it already has still answers; a gradient never appends.
  EXPECT_EQ(sampler({0.5, 0.5}).colorIndex, 119999);
  // With the image flag off the sampler answers with the region's own index 0, so even a value it
  // has not met before works while the colour list is full.
  const RegionSampler gradient{&run, grid, 0, false};
  EXPECT_EQ(ThrownMessage([&] { EXPECT_EQ(gradient({2.5, 0.5}).colorIndex, 0); }), "");
  EXPECT_EQ(run.colours.size(), kMaxTrapColors);
}

TEST_F(TrapColourSetsTest, RemovingTheWhiteBackgroundBlanksItAndReturnsWhatWasOpaque) {
  ImageBackgroundParams all;
  all.enabled = true;
  {
    // Copied out of the shared grid because the removal edits the pixels in place.
    ColorGrid white = *Uniform(20, 20, {255, 0, 0, 0, 0});
    // Measured before the removal, which clears the alpha the contours are traced from. The traced
    // outline need not cover all 400 units, so the removed area is compared with this figure,
    // which itself is only bounded from below.
    const double opaque = std::fabs(clip::Area(TraceAlphaContours(white)));
    const clip::PathsD removed = RemoveTrapImageBackground(white, all);
    EXPECT_NEAR(std::fabs(clip::Area(removed)), opaque, 1e-9);
    EXPECT_GT(opaque, 300);
    int left = 0;
    // Counts the pixels that still have alpha.
    for (const GridPixel& p : white.pixels) left += p[0] != 0;
    EXPECT_EQ(left, 0);
  }
  {
    // With no white to remove the pixels must stay byte for byte as they were. The mask is still
    // created, with one entry for each of the 20 by 20 pixels.
    ColorGrid cyan = *Uniform(20, 20, {255, 255, 0, 0, 0});
    const std::vector<GridPixel> before = cyan.pixels;
    EXPECT_TRUE(RemoveTrapImageBackground(cyan, all).empty());
    EXPECT_EQ(cyan.pixels, before);
    EXPECT_EQ(cyan.backgroundMask.size(), 400u);
  }
  {
    // A cyan square in white: the white ring goes, the square stays.
    ColorGrid framed = *Uniform(20, 20, {255, 0, 0, 0, 0});
    // Rows and columns 5 to 14, so 10 by 10 cells or 100 square units, centred in the grid.
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) framed.pixels[static_cast<size_t>(y) * 20 + x] = {255, 255, 0, 0, 0};
    const clip::PathsD removed = RemoveTrapImageBackground(framed, all);
    // The tolerance of 3 leaves room for a traced contour that does not follow the cell edges
    // exactly.
    EXPECT_NEAR(std::fabs(clip::Area(removed)), 400 - 100, 3);
    // Byte 1 is cyan and byte 0 is alpha: the middle of the square keeps its ink, while a point in
    // the ring has become clear.
    EXPECT_EQ(framed.SampleAt({10, 10})[1], 255);
    EXPECT_EQ(framed.SampleAt({1, 1})[0], 0);
  }
}

TEST_F(TrapColourSetsTest, RegionsAreClippedCountedAndGivenTheirInks) {
  TrapRunContext& run = *context_;
  const AIColor cyan = FourColorOf(1, 0, 0, 0);
  const clip::PathsD square{Box(0, 0, 10, 10)};
  const clip::PathsD away{Box(20, 20, 30, 30)};
  // A region clipped away entirely is no error. It is dropped before it counts: no region, no
  // outline points and, as the check after the empty outline shows, no colour.
  EXPECT_EQ(Add(square, cyan, &away), "");
  EXPECT_TRUE(run.regions.empty());
  EXPECT_EQ(run.outlinePoints, 0u);
  EXPECT_EQ(Add({}, cyan), "");
  EXPECT_TRUE(run.colours.empty());

  // The clip keeps x from 5 to 10 of the square, so 5 times 10 leaves an area of 50.
  const clip::PathsD half{Box(5, -5, 15, 15)};
  ASSERT_EQ(Add(square, cyan, &half), "");
  ASSERT_EQ(run.regions.size(), 1u);
  EXPECT_NEAR(std::fabs(clip::Area(run.regions[0].outline)), 50, 1e-9);
  EXPECT_DOUBLE_EQ(InkAmount(run.regions[0].ink, kCyanPlate), 1);
  EXPECT_EQ(run.regions[0].colorIndex, 0);

  // Images and overprints take the default ink; an image's is flagged with density 2.
  ASSERT_EQ(Add(square, AIColor{}, nullptr, true, false), "");
  EXPECT_EQ(run.regions[1].ink.image, 1);
  EXPECT_EQ(run.regions[1].ink.density, 2.0);
  EXPECT_TRUE(run.regions[1].ink.inks.empty());
  EXPECT_FALSE(run.regions[1].sampler);  // not sampled
  ASSERT_EQ(Add(square, cyan, nullptr, false, true), "");
  // The cyan passed in does not reach the ink of an overprinting region. Its plates stay empty and
  // the overprint flag carries the information.
  EXPECT_TRUE(run.regions[2].ink.inks.empty());
  EXPECT_TRUE(run.regions[2].overprint);
  EXPECT_EQ(run.overprints, 1u);
  // A pattern is unsupported and counted.
  AIColor none{};
  none.kind = kNoneColor;
  ASSERT_EQ(Add(square, none), "");
  EXPECT_EQ(run.skipped, 1u);
  // Each region kept has appended one colour, so the two lists run in step: the fourth region has
  // index 3 and there are four colours. The dropped ones left no gap.
  EXPECT_EQ(run.regions[3].colorIndex, 3);
  EXPECT_EQ(run.colours.size(), 4u);
}

TEST_F(TrapColourSetsTest, TheRunsOutlinePointAndRegionLimits) {
  TrapRunContext& run = *context_;
  const AIColor cyan = FourColorOf(1, 0, 0, 0);
  // A box has four points, so the first one brings the count exactly to the limit, which is still
  // allowed.
  run.outlinePoints = kMaxTrapOutlinePointsPerRun - 4;
  EXPECT_EQ(Add({Box(0, 0, 1, 1)}, cyan), "");
  EXPECT_EQ(run.outlinePoints, 2000000u);
  EXPECT_EQ(Add({Box(0, 0, 1, 1)}, cyan), "陷印轮廓过多，请分区选择后生成");
  // Points are added before the limit is checked, so the refused box stays in the count although
  // its region was not added.
  EXPECT_EQ(run.outlinePoints, 2000004u);  // kept
  EXPECT_EQ(run.regions.size(), 1u);

  // Resetting the point count lets the region limit be met on its own. Both limits give the same
  // text.
  run.outlinePoints = 0;
  run.regions.resize(kMaxTrapRegions - 1);
  // Colours are resized along with the regions so that the two lists stay the same length, as they
  // are in a real run.
  run.colours.resize(kMaxTrapRegions - 1);
  EXPECT_EQ(Add({Box(0, 0, 1, 1)}, cyan), "");
  EXPECT_EQ(run.regions.size(), 20000u);
  EXPECT_EQ(Add({Box(0, 0, 1, 1)}, cyan), "陷印轮廓过多，请分区选择后生成");
  EXPECT_EQ(run.regions.size(), 20000u);
}

TEST_F(TrapColourSetsTest, SampledGradientsAreCheckedRenderedAndNeverUnsupported) {
  const clip::PathsD square{Box(0, 0, 10, 10)};
  const simhost::Color white = simhost::Color::Cmyk(0, 0, 0, 0), cyan = simhost::Color::Cmyk(1, 0, 0, 0);
  // The last number of a stop is its opacity. Here 0.999999 passes as opaque, while 0.99999 in the
  // next gradient is already treated as transparent.
  const AIColor plain = Gradient({{0, 50, white, 1}, {100, 50, cyan, 0.999999}});
  const AIColor faint = Gradient({{0, 50, white, 1}, {100, 50, cyan, 0.99999}});
  const AIColor process = Gradient({{0, 50, white, 1}, {100, 50, simhost::Color::Custom(
                                                                      doc().AddCustomColor({"process", simhost::CustomColor::Model::Cmyk, {1, 0, 0, 0}, false})), 1}});
  const AIColor spot = Gradient({{0, 50, white, 1}, {100, 50, simhost::Color::Custom(
                                                                   doc().AddCustomColor({"spot", simhost::CustomColor::Model::Cmyk, {1, 0, 0, 0}, true})), 1}});
  // This colour is not marked as a spot, only as registration, and is still refused with the spot
  // text.
  const AIColor registration = Gradient({{0, 50, white, 1}, {100, 50, simhost::Color::Custom(
                                                                           doc().AddCustomColor({"reg", simhost::CustomColor::Model::Cmyk, {1, 1, 1, 1}, false, true})), 1}});

  // Not sampled: a plain unsupported region, counted in skipped, nothing asked of the stops.
  for (const AIColor* c : {&spot, &faint}) EXPECT_EQ(Add(square, *c), "");
  EXPECT_EQ(context_->skipped, 2u);
  EXPECT_FALSE(context_->regions[0].sampler);

  // A fresh context brings every counter back to zero, so the two skipped regions above do not
  // show up below.
  TrapRunContext& run = Context(true);
  EXPECT_EQ(Add(square, faint), "透明渐变请先在副本中拼合后陷印");
  EXPECT_EQ(Add(square, spot), "专色渐变暂不参与颜色采样，请保留专色并在副本中处理");
  EXPECT_EQ(Add(square, registration), "专色渐变暂不参与颜色采样，请保留专色并在副本中处理");
  // A gradient refused for its stops must leave neither a region nor a count behind.
  EXPECT_TRUE(run.regions.empty());
  EXPECT_EQ(run.gradients, 0u);
  for (const AIColor* c : {&plain, &process}) ASSERT_EQ(Add(square, *c), "");
  ASSERT_EQ(run.regions.size(), 2u);
  EXPECT_EQ(run.gradients, 2u);
  EXPECT_EQ(run.skipped, 0u);
  EXPECT_EQ(run.regions[0].ink.unsupported, 0);
  ASSERT_TRUE(run.regions[0].sampler);
  // Gradients are sampled through their region's sampler only. This map is kept for images, and
  // the artwork made for rendering has to be gone from the workspace again.
  EXPECT_TRUE(run.imageGrids.empty());
  EXPECT_EQ(doc().art(workspace_)->children().size(), 0u);
  // 10.48 points at 600 ppi, twice.
  EXPECT_EQ(run.samplePixels, 2u * 88u * 88u);
  // The ramp runs from white at x 0 to cyan at x 10, under the gradient's own colour.
  const pexapro_trap_geometry::Sample left = run.regions[0].sampler({0.2, 5});
  const pexapro_trap_geometry::Sample right = run.regions[0].sampler({9.8, 5});
  // At x 0.2 of 10 the ramp is at about 2 % cyan and at x 9.8 at about 98 %. The bounds leave some
  // slack for pixel size and conversion.
  EXPECT_LT(InkAmount(left.ink, kCyanPlate), 0.05);
  EXPECT_GT(InkAmount(right.ink, kCyanPlate), 0.95);
  EXPECT_EQ(right.colorIndex, 0);
  // One colour for each gradient region: sampling both ends of the first has appended nothing.
  EXPECT_EQ(run.colours.size(), 2u);
  // An overprinting gradient is not sampled.
  ASSERT_EQ(Add(square, plain, nullptr, false, true), "");
  EXPECT_FALSE(run.regions[2].sampler);
  EXPECT_EQ(run.overprints, 1u);
}

TEST_F(TrapColourSetsTest, SampledImagesKeepTheirGridUnderTheirRegionIndex) {
  TrapRunContext& run = Context(true);
  // A plain region goes in first so that the image gets region index 1, which shows that the grid
  // is filed under that index and not under a count of images.
  ASSERT_EQ(Add({Box(0, 0, 4, 4)}, FourColorOf(0, 1, 0, 0)), "");
  auto grid = Uniform(4, 4, {255, 0, 255, 0, 0});
  ASSERT_EQ(Add({Box(0, 0, 4, 4)}, AIColor{}, nullptr, true, false, grid), "");
  ASSERT_EQ(run.imageGrids.size(), 1u);
  EXPECT_EQ(run.imageGrids.begin()->first, 1u);
  // Compares the shared pointers, so the context must keep the caller's grid and not a copy of it.
  EXPECT_EQ(run.imageGrids.begin()->second, grid);
  EXPECT_EQ(run.regions[1].ink.image, 1);
  EXPECT_EQ(run.regions[1].ink.unsupported, 0);
  // Indices 0 and 1 belong to the two regions. The sampled magenta is appended as 2 although
  // region 0 has the same CMYK value, since image colours are not matched against region colours.
  EXPECT_EQ(run.regions[1].sampler({2, 2}).colorIndex, 2);
  // An overprinting image keeps no grid.
  ASSERT_EQ(Add({Box(0, 0, 4, 4)}, AIColor{}, nullptr, true, true, grid), "");
  EXPECT_EQ(run.imageGrids.size(), 1u);
}

}  // namespace
}  // namespace pexa
