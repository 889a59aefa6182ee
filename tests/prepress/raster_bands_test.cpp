// The shared band writer over the simulated host: the rows per band, a band landing in the
// raster in the host's channel order, and every read back a host could spoil failing with the
// caller's sentence, as the stage texts carry the host's codes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "prepress/engine/raster_bands.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/raster_hooks.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

const RasterBandTexts kTexts{"写入测试像素", "校验测试像素", "测试像素写入校验失败"};

TEST(RasterBands, RowsPerBandKeepABandWithinOneMebibyte) {
  EXPECT_EQ(RasterBandRows(1000, 5), 209);
  EXPECT_EQ(RasterBandRows(1000, 4), 262);
  EXPECT_EQ(RasterBandRows(1000, 1), 1048);
  EXPECT_EQ(RasterBandRows(1, 1), 1048576);
  // A row longer than a band is still one row a band.
  EXPECT_EQ(RasterBandRows(65535, 40), 1);
}

class RasterBandsTest : public pexa_test::SuiteHostTest {
 protected:
  simhost::Document& doc() { return host().CurrentDocument(); }
  simhost::RasterHooks& hooks() { return host().Service<simhost::RasterHooks>(); }
  // A width x height raster of the space, all bytes 0.
  simhost::ArtId Raster(int32_t width, int32_t height, int16_t colorSpace, int16_t bits) {
    simhost::ArtId id = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideTop, simhost::ArtId::None);
    simhost::RasterImage& r = doc().art(id)->raster();
    r.width = width;
    r.height = height;
    r.colorSpace = colorSpace;
    r.bitsPerPixel = bits;
    r.pixels.assign(static_cast<size_t>(r.RowBytes()) * height, 0);
    return id;
  }
  std::string Write(simhost::ArtId art, const RasterBand& band, const std::vector<uint8_t>& pixels) {
    const auto* raster = static_cast<const AIRasterSuite*>(HostTable(kAIRasterSuite, kAIRasterSuiteVersion));
    return ThrownMessage([&] { WriteVerifiedRasterBand(raster, simhost::ArtHandle(art), band, pixels, kTexts); });
  }
};

TEST_F(RasterBandsTest, ABandLandsOnItsRowsInTheRastersChannelOrder) {
  // Four channels kept in memory as K, C, M, Y: the host's C comes from byte 1.
  const simhost::ArtId art = Raster(3, 5, kCMYKColorSpace, 32);
  const int16_t order[] = {1, 2, 3, 0};
  std::vector<uint8_t> pixels(2 * 3 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(Write(art, {1, 2, 3, order}, pixels), "");
  const std::vector<uint8_t>& raster = doc().art(art)->raster().pixels;
  for (size_t p = 0; p < 15; ++p) {
    SCOPED_TRACE(p);
    const bool written = p >= 3 && p < 9;
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(raster[p * 4 + k], written ? pixels[(p - 3) * 4 + static_cast<size_t>(order[k])] : 0);
  }
  ASSERT_EQ(hooks().tileWrites.size(), 1u);
  ASSERT_EQ(hooks().tileReads.size(), 1u);
  for (const AISlice& s : {hooks().tileWrites[0], hooks().tileReads[0]}) {
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.bottom, 3);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.right, 3);
    EXPECT_EQ(s.front, 0);
    EXPECT_EQ(s.back, 4);
  }
}

TEST_F(RasterBandsTest, EveryReadBackTheHostSpoilsFailsWithTheCallersSentence) {
  constexpr ASErr kParm = 1346458189;
  const int16_t gray[] = {0};
  struct Case {
    const char* name;
    std::function<void(simhost::Host&)> fault;
    std::vector<uint8_t> pixels;
    std::string expected;
  } cases[] = {
      {"a healthy host", nullptr, std::vector<uint8_t>(8, 0), ""},
      // All-zero bytes would pass a read into a zeroed buffer; the inverted one catches it.
      {"a read that copies nothing", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 0; },
       std::vector<uint8_t>(8, 0), "测试像素写入校验失败"},
      {"a read of half the band", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 4; },
       std::vector<uint8_t>(8, 0), "测试像素写入校验失败"},
      {"a read that misses the last pixel",
       [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 7; }, std::vector<uint8_t>(8, 255),
       "测试像素写入校验失败"},
      {"the write refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 7, kParm); },
       std::vector<uint8_t>(8, 9), "写入测试像素 (SDK 1346458189)"},
      {"the read refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 6, kParm); },
       std::vector<uint8_t>(8, 9), "校验测试像素 (SDK 1346458189)"},
      {"no tile read", [](simhost::Host& h) { h.Suites().SetSlot(kAIRasterSuite, kAIRasterSuiteVersion, 6, nullptr); },
       std::vector<uint8_t>(8, 9), "校验测试像素 (SDK 558452048)"},
      {"pixels that do not fill the band", nullptr, std::vector<uint8_t>(7, 9), "测试像素写入校验失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshHost();
    const simhost::ArtId art = Raster(4, 3, kGrayColorSpace, 8);
    if (c.fault) c.fault(host());
    EXPECT_EQ(Write(art, {1, 2, 4, gray}, c.pixels), c.expected);
  }
  EXPECT_TRUE(hooks().tileWrites.empty());  // the last case asked nothing of the host
}

}  // namespace
}  // namespace pexa
