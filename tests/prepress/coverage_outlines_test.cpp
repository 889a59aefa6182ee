// The outlines of a coverage sample: the level each craft traces at, the grid a knockout uses,
// plain or refined tracing, the mapping through the sample's art bounds and the white craft's
// tidy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "artwork/clip/clipper.h"
#include "prepress/outline/coverage_sample.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// The width is widened before the multiplication, and the values fill the grid exactly, which
// tracing requires.
CoverageGrid Grid(int32_t width, int32_t height) {
  CoverageGrid grid;
  grid.width = width;
  grid.height = height;
  grid.values.assign(static_cast<size_t>(width) * height, 0);
  return grid;
}

// Paints a square of size by size pixels from its top-left pixel, in row-major order. Nothing is
// clipped, so the square has to lie inside the grid.
void Fill(CoverageGrid& grid, int32_t left, int32_t top, int32_t size, uint8_t value) {
  for (int32_t y = top; y < top + size; ++y)
    for (int32_t x = left; x < left + size; ++x) grid.values[static_cast<size_t>(y) * grid.width + x] = value;
}

// Three 4 x 4 blocks of coverage 100, 200 and 255 side by side; only the last is opaque. One
// unit a pixel, the top-left corner at (100, 200).
CoverageSample ThreeBlocks() {
  // The blocks cover columns 1–4, 7–10 and 13–16 of rows 1–4. Two empty columns between them and
  // an empty border keep their outlines apart even at the lowest level, so the number of contours
  // is the number of blocks reached.
  CoverageSample sample;
  sample.coverage = Grid(20, 6);
  Fill(sample.coverage, 1, 1, 4, 100);
  Fill(sample.coverage, 7, 1, 4, 200);
  Fill(sample.coverage, 13, 1, 4, 255);
  sample.opaque = Grid(20, 6);
  Fill(sample.opaque, 13, 1, 4, 255);
  // Left, top, right, bottom with y up: 20 units over 20 columns and 6 over 6 rows.
  sample.artBounds = {100, 200, 120, 194};
  return sample;
}

class CoverageOutlinesTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // A new engine for each call, at scale 1, so no state passes from one case to the next. The
  // sample is handed in ready made and nothing is rendered.
  clip::PathsD Outlines(const UnderbaseParams& params, const CoverageSample& sample, bool knockout) {
    CraftOutlineEngine engine(&craft(), params, 1);
    return engine.CoverageOutlines(sample, knockout);
  }
};

// The blocks of 100, 200 and 255 tell the levels apart: half coverage (127.5) reaches two of them,
// any coverage all three, and 254.5 just the last.
TEST_F(CoverageOutlinesTest, EachCraftTracesAtItsLevel) {
  struct Case {
    const char* name;
    std::function<void(UnderbaseParams&)> set;
    bool knockout;
    size_t blocks;
  } cases[] = {
      {"half coverage by default", [](UnderbaseParams&) {}, false, 2},
      {"any coverage with the tone", [](UnderbaseParams& p) { p.tone = true; }, false, 3},
      {"any coverage with a bleed width", [](UnderbaseParams& p) { p.width = 1; }, false, 3},
      {"UV at an opacity threshold of 100", [](UnderbaseParams& p) { p.hasUvQuality = true; }, false, 1},
      {"UV at 0",
       [](UnderbaseParams& p) {
         // The level stays above zero even at a threshold of 0. Pixels without coverage are still
         // outside, and the three blocks do not merge into one area.
         p.hasUvQuality = true;
         p.uvOpacityThreshold = 0;
       },
       false, 3},
      {"UV at 39.3: above 100.5",
       [](UnderbaseParams& p) {
         // 39.3 % of 255 is 100.2, so 101 is the lowest byte that reaches it and the level lies
         // half a step below, at 100.5. The block of 100 drops out.
         p.hasUvQuality = true;
         p.uvOpacityThreshold = 39.3;
       },
       false, 2},
      {"UV at 39.2: above 99.5",
       [](UnderbaseParams& p) {
         // 39.2 % of 255 is 99.96, which the byte 100 does reach, so the level is 99.5 and the
         // block of 100 is traced.
         p.hasUvQuality = true;
         p.uvOpacityThreshold = 39.2;
       },
       false, 3},
      {"UV's threshold before the tone",
       [](UnderbaseParams& p) {
         // The tone alone would trace three blocks; the single one shows that UV's default
         // threshold of 100 decides.
         p.hasUvQuality = true;
         p.tone = true;
       },
       false, 1},
      {"a knockout traces the opaque grid at half",
       [](UnderbaseParams& p) {
         // With these options the coverage grid would give three blocks. One block proves that the
         // knockout reads the opaque grid instead.
         p.tone = true;
         p.hasUvQuality = true;
         p.uvOpacityThreshold = 0;
       },
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnderbaseParams params;
    c.set(params);
    EXPECT_EQ(Outlines(params, ThreeBlocks(), c.knockout).size(), c.blocks);
  }
}

TEST_F(CoverageOutlinesTest, PointsMapThroughTheArtBoundsWithYUp) {
  CoverageSample sample = ThreeBlocks();
  sample.artBounds = {100, 200, 140, 188};  // two units a pixel
  UnderbaseParams params;
  params.hasUvQuality = true;  // the 255 block alone, traced plain
  const clip::PathsD outlines = Outlines(params, sample, false);
  ASSERT_EQ(outlines.size(), 1u);
  // The level 254.5 lies 0.5 / 255 of a pixel inside the block's outer pixel centres.
  const double inset = 0.5 - 0.5 / 255;
  // On the left the level is crossed between the centres at 12.5 (value 0) and 13.5 (255), 254.5 /
  // 255 of the way along, at about 13.498. At two units a pixel from 100 that is 126.996.
  const clip::RectD box = clip::GetBounds(outlines);
  EXPECT_NEAR(box.left, 100 + 2 * (13 + inset), 1e-5);
  EXPECT_NEAR(box.right, 100 + 2 * (17 - inset), 1e-5);
  // Row 1 is the block's top row, and rows count down from the top bound of 200, so the smaller
  // row gives the larger y.
  EXPECT_NEAR(box.MaxY(), 200 - 2 * (1 + inset), 1e-5);
  EXPECT_NEAR(box.MinY(), 200 - 2 * (5 - inset), 1e-5);
}

TEST_F(CoverageOutlinesTest, UvAndTheWhiteCraftTracePlainOtherCraftsRefineAndSimplify) {
  // A disc of radius 20 pixels, its edge graded.
  CoverageSample sample;
  sample.coverage = Grid(48, 48);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 48; ++x) {
      const double d = std::hypot(x + 0.5 - 24, y + 0.5 - 24);
      // A ramp one pixel wide: 255 up to a distance of 19.5, 0 from 20.5, and half coverage at 20,
      // so the half level follows the true circle.
      sample.coverage.values[static_cast<size_t>(y) * 48 + x] =
          static_cast<uint8_t>(std::lround(255 * std::clamp(20.5 - d, 0.0, 1.0)));
    }
  sample.opaque = sample.coverage;
  sample.artBounds = {0, 48, 48, 0};
  UnderbaseParams uv;
  uv.hasUvQuality = true;
  // 50 % gives the level 127.5, the same as the default craft's half coverage. The two outlines
  // therefore differ by the way they are traced, not by their level.
  uv.uvOpacityThreshold = 50;
  const clip::PathsD plain = Outlines(uv, sample, false);
  const clip::PathsD refined = Outlines(UnderbaseParams{}, sample, false);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(refined.size(), 1u);
  // Simplifying has to remove more than a quarter of the points, while the next check holds the
  // area to within 1 % of the plain outline.
  EXPECT_LT(refined[0].size(), plain[0].size() * 3 / 4);
  EXPECT_NEAR(clip::Area(refined[0]), clip::Area(plain[0]), 0.01 * clip::Area(plain[0]));
  EXPECT_NEAR(clip::Area(plain[0]), M_PI * 20 * 20, 0.01 * M_PI * 20 * 20);
}

TEST_F(CoverageOutlinesTest, TheWhiteCraftDropsSpecksUnlessTheyAreItsKnockout) {
  // 0.12-point pixels: a 2 x 2 speck (0.007 mm²) beside a 20 x 20 block.
  CoverageSample sample;
  sample.coverage = Grid(40, 30);
  Fill(sample.coverage, 2, 2, 2, 255);
  Fill(sample.coverage, 10, 5, 20, 255);
  // Both grids are the same, so the knockout flag alone explains why the speck stays in one white
  // outline and goes in the other.
  sample.opaque = sample.coverage;
  sample.artBounds = {0, 3.6, 4.8, 0};
  UnderbaseParams white;
  white.craft = "white";
  EXPECT_EQ(Outlines(white, sample, false).size(), 1u);
  EXPECT_EQ(Outlines(white, sample, true).size(), 2u);
  // Another craft keeps the speck, so the tidy belongs to the white craft and not to tracing in
  // general.
  EXPECT_EQ(Outlines(UnderbaseParams{}, sample, false).size(), 2u);
}

TEST_F(CoverageOutlinesTest, NoCoverageGivesNoOutlineAndABrokenGridIsRefused) {
  CoverageSample sample = ThreeBlocks();
  sample.coverage.values.assign(sample.coverage.values.size(), 0);
  EXPECT_TRUE(Outlines(UnderbaseParams{}, sample, false).empty());
  // 119 values for 120 pixels. Without coverage there is nothing to trace, yet the grid is still
  // refused, so the size is checked before an empty result can be returned.
  sample.coverage.values.pop_back();
  EXPECT_EQ(ThrownMessage([&] { (void)Outlines(UnderbaseParams{}, sample, false); }), "铺底覆盖像素尺寸无效");
}

}  // namespace
}  // namespace pexa
