// Raster art through the host's Raster suite: tiles written and read back, slices past the
// image refused, the content stamp moving only when pixels change, and the pixels drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_raster.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

class RasterSuiteTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    ASSERT_NE(raster = Acquire<AIRasterSuite>(kAIRasterSuite, kAIRasterSuiteVersion), nullptr);
    const AIArtSuite* artSuite = Acquire<AIArtSuite>(kAIArtSuite, 19);
    ASSERT_NE(artSuite, nullptr);
    stamp = reinterpret_cast<AIArtTimeStampFn>(artSuite->GetContentTimeStamp);
    art = simhost::ArtHandle(host().CurrentDocument().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideTop));
  }
  void Make(int32_t width, int32_t height, int16_t space, int16_t bits) {
    AIRasterRecord r{0, {0, 0, width, height}, 0, space, bits, 255};
    ASSERT_EQ(raster->SetRasterInfo(art, &r), kNoErr);
  }
  // An interleaved tile over `bytes`, rows [top, bottom) of a `width`-pixel image.
  static AITile Tile(std::vector<uint8_t>& bytes, int32_t width, int32_t channels, int32_t top, int32_t bottom) {
    AITile t{};
    t.data = bytes.data();
    t.colBytes = channels;
    t.rowBytes = width * channels;
    t.bounds = {top, 0, bottom, width, 0, channels};
    for (int16_t k = 0; k < channels; ++k) t.channelInterleave[k] = k;
    return t;
  }
  uint64_t Stamp() {
    uint64_t s = 0;
    EXPECT_EQ(stamp(art, 4, &s), kNoErr);
    return s;
  }

  const AIRasterSuite* raster = nullptr;
  AIArtTimeStampFn stamp = nullptr;
  AIArtHandle art = nullptr;
};

TEST_F(RasterSuiteTest, TilesWrittenInBandsReadBackAsOneAndTheStampFollowsThePixels) {
  Make(5, 4, kAlphaRGBColorSpace, 32);
  std::vector<uint8_t> source(5 * 4 * 4);
  std::iota(source.begin(), source.end(), uint8_t{1});
  uint64_t blank = Stamp();
  // Two bands: rows 0-2 and 2-4, each from its own part of the source buffer.
  for (int32_t top : {0, 2}) {
    std::vector<uint8_t> band(source.begin() + top * 20, source.begin() + (top + 2) * 20);
    AITile t = Tile(band, 5, 4, top, top + 2);
    AISlice slice{top, 0, top + 2, 5, 0, 4};
    ASSERT_EQ(raster->SetRasterTile(art, &slice, &t, &slice), kNoErr);
  }
  uint64_t written = Stamp();
  EXPECT_NE(written, blank);

  std::vector<uint8_t> back(source.size(), 0);
  AITile t = Tile(back, 5, 4, 0, 4);
  AISlice all{0, 0, 4, 5, 0, 4};
  ASSERT_EQ(raster->GetRasterTile(art, &all, &t, &all), kNoErr);
  EXPECT_EQ(back, source);
  EXPECT_EQ(Stamp(), written);  // reading changes nothing

  // One channel (green) of one pixel, through a planar tile of its own.
  uint8_t green = 0;
  AITile one{};
  one.data = &green;
  one.bounds = {0, 0, 1, 1, 0, 1};
  AISlice pixel{3, 4, 4, 5, 1, 2}, at{0, 0, 1, 1, 0, 1};
  ASSERT_EQ(raster->GetRasterTile(art, &pixel, &one, &at), kNoErr);
  EXPECT_EQ(green, source[(3 * 5 + 4) * 4 + 1]);
  green = 0;
  ASSERT_EQ(raster->SetRasterTile(art, &pixel, &one, &at), kNoErr);
  EXPECT_NE(Stamp(), written);
}

TEST_F(RasterSuiteTest, SlicesOutsideTheImageAreRefusedAndTouchNothing) {
  Make(4, 3, kCMYKColorSpace, 32);
  const AISlice refused[] = {
      {0, 0, 4, 4, 0, 4},   // a row past the bottom
      {0, 0, 3, 5, 0, 4},   // a column past the right
      {0, 0, 3, 4, 0, 5},   // a channel CMYK lacks
      {-1, 0, 2, 4, 0, 4},  // above the top
      {2, 0, 1, 4, 0, 4},   // upside down
  };
  for (const AISlice& s : refused) {
    SCOPED_TRACE(testing::Message() << s.top << " " << s.left << " " << s.bottom << " " << s.right << " " << s.back);
    std::vector<uint8_t> buffer(4 * 4 * 4 * 2, 0xAB);
    AITile t = Tile(buffer, 4, 4, std::min(s.top, 0), std::max(s.bottom, 3));
    EXPECT_EQ(raster->GetRasterTile(art, &s, &t, &s), kBadParameterCode);
    EXPECT_EQ(raster->SetRasterTile(art, &s, &t, &s), kBadParameterCode);
    EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xAB));
  }
  EXPECT_EQ(host().CurrentDocument().art(simhost::ArtIdOf(art))->raster().pixels, std::vector<uint8_t>(4 * 3 * 4, 0));
  // Neither a depth CMYK cannot have nor a space the host does not know is taken.
  for (AIRasterRecord r : {AIRasterRecord{0, {0, 0, 2, 2}, 0, kCMYKColorSpace, 24, 255},
                           AIRasterRecord{0, {0, 0, 2, 2}, 0, 7, 8, 255}})
    EXPECT_EQ(raster->SetRasterInfo(art, &r), kBadParameterCode);
}

TEST_F(RasterSuiteTest, ARecordHasNoSideLimitOfItsOwnOnlyABytesLimit) {
  const struct {
    int32_t width, height;
    int16_t space, bits;
    ASErr answer;
  } cases[] = {
      {100001, 1, kAlphaCMYKColorSpace, 40, kNoErr},  // wider than any plug-in check allows
      {1, 100001, kGrayColorSpace, 8, kNoErr},
      {65536, 3277, kAlphaCMYKColorSpace, 40, kBadParameterCode},  // just past 1 GiB of pixels
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    AIRasterRecord r{0, {0, 0, c.width, c.height}, 0, c.space, c.bits, 255};
    EXPECT_EQ(raster->SetRasterInfo(art, &r), c.answer);
    AIRasterRecord back{};
    ASSERT_EQ(raster->GetRasterInfo(art, &back), kNoErr);
    EXPECT_EQ(back.bounds.right == c.width, c.answer == kNoErr);
  }
}

TEST_F(RasterSuiteTest, PixelsAreDrawnWhereTheMatrixPutsThem) {
  Make(2, 1, kRGBColorSpace, 24);
  std::vector<uint8_t> pixels = {255, 0, 0, 0, 0, 255};  // red, blue
  AITile t = Tile(pixels, 2, 3, 0, 1);
  AISlice all{0, 0, 1, 2, 0, 3};
  ASSERT_EQ(raster->SetRasterTile(art, &all, &t, &all), kNoErr);
  // Each pixel 10 points square, the image's top-left at (100, 700) on the page.
  AIRealMatrix m{10, 0, 0, -10, 100, 700};
  ASSERT_EQ(raster->SetRasterMatrix(art, &m), kNoErr);
  AIRealRect box{};
  ASSERT_EQ(raster->GetRasterBoundingBox(art, &box), kNoErr);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right, 120);
  EXPECT_EQ(box.top, 700);
  EXPECT_EQ(box.bottom, 690);

  simhost::RenderOptions options;
  options.area = simhost::Rect{95, 705, 125, 685};
  simhost::Surface image = simhost::RenderDocument(host().CurrentDocument(), options);
  auto pixel = [&](int x, int y) {
    auto* data = cairo_image_surface_get_data(image.get());
    return *reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(image.get()) + x * 4) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(pixel(20, 10), 0x0000FFu);
  EXPECT_EQ(pixel(2, 10), 0xFFFFFFu);
}

}  // namespace
