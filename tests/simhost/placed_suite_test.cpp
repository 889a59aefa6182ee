// Placed images through the host's Placed suite: a PNG file linked with its pixels, refused when
// unreadable, and embedded as raster art that holds the same pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "sdk/suites/ai_placed.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

class PlacedSuiteTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    ASSERT_NE(placed = Acquire<AIPlacedSuite>(kAIPlacedSuite, kAIPlacedSuiteVersion9), nullptr);
    art = simhost::ArtHandle(host().CurrentDocument().NewArt(simhost::ArtKind::Placed, simhost::Place::InsideTop));
  }
  // A 2 x 1 PNG: an opaque red pixel and a half-transparent blue one.
  std::string WritePng() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    px[0] = 0xFFFF0000;
    px[1] = 0x80000080;  // premultiplied: blue 255 at alpha 128
    cairo_surface_mark_dirty(s);
    std::string file = (folder_.path() / "two.png").string();
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    return file;
  }

  const AIPlacedSuite* placed = nullptr;
  AIArtHandle art = nullptr;
};

TEST_F(PlacedSuiteTest, ALinkedPngIsReadAndEmbedsAsRasterArtWithItsPixels) {
  std::string file = WritePng();
  ASSERT_EQ(placed->SetPlacedFilePath(art, String(file)), kNoErr);
  AIRasterRecord info{};
  ASBoolean isRaster = 0;
  ASSERT_EQ(placed->GetPlacedInfo(art, &info, &isRaster), kNoErr);
  EXPECT_TRUE(isRaster);
  EXPECT_EQ(info.colorSpace, kAlphaRGBColorSpace);
  EXPECT_EQ(info.bitsPerPixel, 32);
  EXPECT_EQ(info.bounds.right, 2);
  EXPECT_EQ(info.bounds.bottom, 1);
  AIUnicodeStringHandle back = String("");
  ASSERT_EQ(placed->GetPlacedFilePath(art, back), kNoErr);
  EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Text(back), file);

  // A file that is no PNG leaves the link as it was.
  ASSERT_EQ(placed->SetPlacedFilePath(art, String((folder_.path() / "missing.png").string())), kBadParameterCode);
  ASSERT_EQ(placed->GetPlacedFilePath(art, back), kNoErr);
  EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Text(back), file);

  AIRealMatrix m{10, 0, 0, -10, 50, 60};
  ASSERT_EQ(placed->SetPlacedMatrix(art, &m), kNoErr);
  AIArtHandle raster = nullptr;
  ASSERT_EQ(placed->EmbedPlaced(art, &raster), kNoErr);
  EXPECT_EQ(simhost::LiveArt(art), nullptr);
  const simhost::Art* r = simhost::LiveArt(raster);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind(), simhost::ArtKind::Raster);
  EXPECT_EQ(r->raster().pixels, (std::vector<uint8_t>{255, 255, 0, 0, 128, 0, 0, 255}));  // alpha first
  EXPECT_EQ(r->raster().matrix, (simhost::Matrix{10, 0, 0, -10, 50, 60}));
}

}  // namespace
