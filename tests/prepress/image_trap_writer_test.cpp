// The image trap writer on the simulated host: the raster made at the bottom of the trap layer
// with its record, matrix, pixels (in the host's channel order) and overprint, the bands it moves
// them in, and every read-back failing on the host fault it guards against.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_rasterize.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/trap/image_trap_writer.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/raster_hooks.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;

// 0.12-unit pixels with the top-left corner at (100, 700).
ColorGrid Grid(int32_t width, int32_t height) {
  ColorGrid grid;
  grid.width = width;
  grid.height = height;
  // Bounds and matrix describe the same placement and must change together: column c, row r starts
  // at x = 100 + 0.12c, y = 700 - 0.12r. The negative fourth matrix entry makes rows run down the
  // page.
  grid.bounds = {100, 700, 100 + 0.12 * width, 700 - 0.12 * height};
  grid.matrix = {0.12, 0, 0, -0.12, 100, 700};
  return grid;
}

// Distinct bytes on every channel, alpha 255 on every third pixel and 0 elsewhere.
std::vector<GridPixel> Pattern(size_t count) {
  // The ink channels repeat after 251, 241, 239 and 233 pixels, so a shifted row or swapped
  // channels show up as differing bytes. The offsets of 1 to 3 keep the last three inks above 0,
  // and the largest value, 250, fits a byte. Pixel 0 is {255, 0, 1, 2, 3} and pixel 11 is {0, 11,
  // 12, 13, 14}.
  std::vector<GridPixel> trap(count);
  for (size_t i = 0; i < count; ++i)
    trap[i] = {static_cast<uint8_t>(i % 3 == 0 ? 255 : 0), static_cast<uint8_t>(i % 251),
               static_cast<uint8_t>(i % 241 + 1), static_cast<uint8_t>(i % 239 + 2), static_cast<uint8_t>(i % 233 + 3)};
  return trap;
}

// Runs the writer against the first layer of the simulated document. Tests read the result from
// the layer's children, listed from top to bottom, and the tile traffic from the raster hooks,
// which also hold the faults to inject.
class ImageTrapWriterTest : public pexa_test::SuiteHostTest {
 protected:
  simhost::Document& doc() { return host().CurrentDocument(); }
  simhost::ArtId LayerGroup() { return doc().layers().front().group; }
  const std::vector<simhost::ArtId>& Children() { return doc().art(LayerGroup())->children(); }
  simhost::RasterHooks& hooks() { return host().Service<simhost::RasterHooks>(); }
  // The message WriteImageTrapThrough throws ("" for none), its result in `written`.
  std::string Write(const ColorGrid& grid, const std::vector<GridPixel>& trap, int* written = nullptr,
                    const TrapDeadline* deadline = nullptr) {
    // Fetched on each call, so that a test which changes hosts between calls does not go on with
    // an earlier host's table.
    const auto* raster = static_cast<const AIRasterSuite*>(HostTable(kAIRasterSuite, kAIRasterSuiteVersion));
    CraftSuites suites(basic());
    return ThrownMessage([&] {
      int w = WriteImageTrapThrough(suites, raster, simhost::ArtHandle(LayerGroup()), grid, trap, deadline);
      // Reached only when the writer returns. After a throw the caller's value stays as it was,
      // which is why the tests choose its starting value with care.
      if (written != nullptr) *written = w;
    });
  }
};

TEST_F(ImageTrapWriterTest, AnImageWithoutTrapPixelsCreatesNothing) {
  // Starts at -1, so the 0 expected below has to come from the writer.
  int written = -1;
  std::vector<GridPixel> trap(12, GridPixel{0, 255, 255, 255, 255});  // inks without alpha count as none
  EXPECT_EQ(Write(Grid(4, 3), trap, &written), "");
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(Children().empty());
  EXPECT_TRUE(hooks().tileWrites.empty());
}

TEST_F(ImageTrapWriterTest, TheRasterLiesAtTheBottomWithItsRecordMatrixPixelsAndOverprintInBands) {
  // Something must already lie in the layer, or the bottom and the top would be the same place.
  simhost::ArtId above = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop, LayerGroup());
  ColorGrid grid = Grid(1000, 500);
  std::vector<GridPixel> trap = Pattern(1000 * 500);
  int written = 0;
  ASSERT_EQ(Write(grid, trap, &written), "");
  EXPECT_EQ(written, 1);
  ASSERT_EQ(Children().size(), 2u);
  EXPECT_EQ(Children()[0], above);
  const simhost::Art& art = *doc().art(Children()[1]);
  ASSERT_EQ(art.kind(), simhost::ArtKind::Raster);
  const simhost::RasterImage& r = art.raster();
  EXPECT_EQ(r.width, 1000);
  EXPECT_EQ(r.height, 500);
  EXPECT_EQ(r.colorSpace, kAlphaCMYKColorSpace);
  // Five channels of eight bits: alpha and four inks.
  EXPECT_EQ(r.bitsPerPixel, 40);
  EXPECT_EQ(r.originalColorSpace, kInvalidColorSpace);
  EXPECT_EQ(r.matrix, (simhost::Matrix{0.12, 0, 0, -0.12, 100, 700}));
  EXPECT_TRUE(r.overprint);
  // The host keeps alpha first, then the inks, as the trap image does.
  ASSERT_EQ(r.pixels.size(), trap.size() * 5);
  // Counting gives one failure with a total, where a check per byte could report up to 2,500,000.
  // Pixels with alpha 0 are compared too, so their inks must arrive unchanged.
  size_t mismatches = 0;
  for (size_t i = 0; i < trap.size(); ++i)
    for (size_t k = 0; k < 5; ++k) mismatches += r.pixels[i * 5 + k] != trap[i][k];
  EXPECT_EQ(mismatches, 0u);
  // 1,048,576 / 5,000 = 209 rows a band.
  for (const auto* calls : {&hooks().tileWrites, &hooks().tileReads}) {
    ASSERT_EQ(calls->size(), 3u);
    // Two full bands of 209 rows and a last one of 82 make up the 500. Writing and reading back
    // must both use these bands, without a gap or an overlap.
    const int32_t tops[] = {0, 209, 418}, bottoms[] = {209, 418, 500};
    for (size_t b = 0; b < 3; ++b) {
      const AISlice& s = (*calls)[b];
      EXPECT_EQ(s.top, tops[b]);
      EXPECT_EQ(s.bottom, bottoms[b]);
      EXPECT_EQ(s.left, 0);
      EXPECT_EQ(s.right, 1000);
      EXPECT_EQ(s.front, 0);
      EXPECT_EQ(s.back, 5);
    }
  }
}

// Ties the channel order to the host's own rendering: the square is rasterised, read into a plain
// buffer, written again as a trap image, and the two rasters are compared. A wrong order in the
// writer would show here even if the pattern test shared the mistake.
TEST_F(ImageTrapWriterTest, ARasterisedSquareReadsBackAlphaFirstAndIsWrittenAsTheHostLaysItOut) {
  simhost::ArtId square = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop, LayerGroup());
  simhost::Art& p = *doc().art(square);
  for (simhost::Point c : {simhost::Point{0, 10}, {10, 10}, {10, 0}, {0, 0}}) p.segments.push_back(simhost::Segment::Corner(c));
  p.closed = true;
  p.style().fillPaint = true;
  p.style().fill = simhost::Color::Cmyk(0.2, 0.4, 0.6, 0);
  const auto* sets = static_cast<const AIArtSetSuite*>(HostTable(kAIArtSetSuite, kAIArtSetSuiteVersion));
  const auto* rasterize = static_cast<const AIRasterizeSuite*>(HostTable(kAIRasterizeSuite, kAIRasterizeSuiteVersion11));
  const auto* raster = static_cast<const AIRasterSuite*>(HostTable(kAIRasterSuite, kAIRasterSuiteVersion));
  AIArtSet set = nullptr;
  ASSERT_EQ(sets->NewArtSet(&set), kNoErr);
  ASSERT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(square)), kNoErr);
  // As the trap sampling asks: alpha-CMYK, antialiasing 2, options 13.
  AIRasterizeSettings settings{kRasterizeACMYK, 72, 2, 13, 0, 0};
  AIRealRect area{0, 10, 10, 0};
  AIArtHandle made = nullptr;
  ASSERT_EQ(rasterize->Rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &made, nullptr), kNoErr);
  ASSERT_EQ(sets->DisposeArtSet(&set), kNoErr);

  // Read as the sampling reads a band: five bytes a pixel, channel order 0 to 4.
  std::vector<uint8_t> band(10 * 10 * 5);
  // Left, top, right, bottom, then channels 0 up to but not including 5. The same slice serves the
  // raster and the buffer, because the whole image is read at once.
  AISlice slice{0, 0, 10, 10, 0, 5};
  AITile tile{};
  tile.data = band.data();
  tile.rowBytes = 10 * 5;
  tile.colBytes = 5;
  tile.bounds = slice;
  // Each channel goes to the byte of its own number, which leaves alpha first.
  for (int16_t k = 0; k < 5; ++k) tile.channelInterleave[k] = k;
  ASSERT_EQ(raster->GetRasterTile(made, &slice, &tile, &slice), kNoErr);
  // Row 5, column 5 lies well inside the square, clear of the antialiased edges. Its inks are the
  // fill times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  EXPECT_EQ(std::vector<uint8_t>(band.begin() + (5 * 10 + 5) * 5, band.begin() + (5 * 10 + 6) * 5),
            (std::vector<uint8_t>{255, 51, 102, 153, 0}));

  // Those samples written as a trap image lie in its raster byte for byte as in the rasterised one.
  std::vector<GridPixel> trap(100);
  for (size_t i = 0; i < trap.size(); ++i) std::copy_n(band.begin() + static_cast<ptrdiff_t>(i * 5), 5, trap[i].begin());
  ASSERT_EQ(Write(Grid(10, 10), trap), "");
  // If the last child were the rasterised image itself, the comparison below would match it with
  // itself and prove nothing.
  ASSERT_NE(Children().back(), simhost::ArtIdOf(made));  // the trap raster, at the bottom
  const simhost::Art& written = *doc().art(Children().back());
  EXPECT_EQ(written.raster().pixels, doc().art(simhost::ArtIdOf(made))->raster().pixels);
}

// The matrix cases bracket a tolerance that grows with the value: at tx = 100 an error of 2e-7
// fails and 5e-8 passes, while at a = 0.12 already 2e-9 fails. A function missing from the suite
// gives a sentence without a code, one that refuses gives its stage with the host's code.
TEST_F(ImageTrapWriterTest, EveryReadBackFailsOnTheHostThatSpoilsIt) {
  // The code the refusing functions return; it must reappear in the message after "SDK".
  constexpr ASErr kParm = 1346458189;
  struct Case {
    const char* name;
    // Null for the healthy host, whose case shows that the same input succeeds when nothing is
    // spoilt.
    std::function<void(simhost::Host&)> fault;
    // Empty means success, and the loop derives the expected count from that as well. For the read
    // that stops after 11 of 12 pixels, the message depends on the last pixel having non-zero
    // inks, as the pattern gives it.
    std::string expected;
  } cases[] = {
      {"a healthy host", nullptr, ""},
      {"tx read back 2e-7 off", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().matrixReadOffset[4] = 2e-7; },
       "图片陷印位置写入失败"},
      {"tx read back 5e-8 off", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().matrixReadOffset[4] = 5e-8; },
       ""},
      {"a read back 2e-9 off (below 1, held to 1e-9)",
       [](simhost::Host& h) { h.Service<simhost::RasterHooks>().matrixReadOffset[0] = 2e-9; }, "图片陷印位置写入失败"},
      {"ty read back as infinity",
       [](simhost::Host& h) { h.Service<simhost::RasterHooks>().matrixReadOffset[5] = HUGE_VAL; }, "图片陷印位置写入失败"},
      {"a tile read that writes nothing", [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 0; },
       "图片陷印像素写入校验失败"},
      {"a tile read that misses the last pixel",
       [](simhost::Host& h) { h.Service<simhost::RasterHooks>().tileReadPixels = 11; }, "图片陷印像素写入校验失败"},
      {"a host that keeps the raster from overprinting",
       [](simhost::Host& h) { h.Service<simhost::RasterHooks>().keepOverprint = true; }, "图片陷印叠印未生效"},
      {"no overprint read",
       [](simhost::Host& h) { h.Suites().SetSlot(kAIRasterSuite, kAIRasterSuiteVersion, 12, nullptr); },
       "图片陷印叠印接口不完整"},
      {"no overprint set",
       [](simhost::Host& h) { h.Suites().SetSlot(kAIRasterSuite, kAIRasterSuiteVersion, 13, nullptr); },
       "图片陷印叠印接口不完整"},
      {"art creation refused", [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIArtSuite, 19, 0, kParm); },
       "创建图片内部陷印 (SDK 1346458189)"},
      {"the record refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 1, kParm); },
       "设置图片陷印 CMYK 像素 (SDK 1346458189)"},
      {"the matrix refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 3, kParm); },
       "定位图片内部陷印 (SDK 1346458189)"},
      {"the tile write refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 7, kParm); },
       "写入图片陷印颜色 (SDK 1346458189)"},
      {"the tile read refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 6, kParm); },
       "校验图片陷印颜色 (SDK 1346458189)"},
      {"the overprint read refused",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAIRasterSuite, kAIRasterSuiteVersion, 12, kParm); },
       "校验图片陷印叠印 (SDK 1346458189)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comes before the fault is set, so that each case has its own fault and none left from the
    // case before.
    FreshHost();
    if (c.fault) c.fault(host());
    int written = 0;
    EXPECT_EQ(Write(Grid(4, 3), Pattern(12), &written), c.expected);
    // The writer reports one raster on success. After a throw the 0 set above is still there.
    EXPECT_EQ(written, c.expected.empty() ? 1 : 0);
  }
}

TEST_F(ImageTrapWriterTest, ATrapImageThatDoesNotFillTheGridAndAReachedDeadlineWriteNoPixels) {
  // Eleven pixels for a grid of 4 x 3 = 12. The size is refused before any art is created, so the
  // layer stays empty.
  EXPECT_EQ(Write(Grid(4, 3), Pattern(11)), "图片陷印尺寸写入失败");
  EXPECT_TRUE(Children().empty());
  TrapDeadline reached = TrapClockNow();
  EXPECT_EQ(Write(Grid(4, 3), Pattern(12), nullptr, &reached), "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  // Covers both calls above. For the deadline only the absence of tile writes is claimed, not that
  // no art was created.
  EXPECT_TRUE(hooks().tileWrites.empty());
}

// The overload taking an engine uses the engine's raster suite, so AcquireRasterSuites has to run
// first. Before it the call fails with the same sentence as a suite lacking its overprint
// functions and leaves the layer empty; afterwards the same call writes one raster.
TEST_F(ImageTrapWriterTest, TheRunsEngineLendsItsRasterSuiteOnceItHasAcquiredIt) {
  CraftSuites suites(basic());
  CraftOutlineEngine engine(&suites, UnderbaseParams{}, 1);
  AIArtHandle layer = simhost::ArtHandle(LayerGroup());
  EXPECT_EQ(ThrownMessage([&] { (void)WriteImageTrap(suites, engine, layer, Grid(4, 3), Pattern(12), nullptr); }),
            "图片陷印叠印接口不完整");
  EXPECT_TRUE(Children().empty());
  engine.AcquireRasterSuites();
  EXPECT_EQ(WriteImageTrap(suites, engine, layer, Grid(4, 3), Pattern(12), nullptr), 1);
  EXPECT_EQ(Children().size(), 1u);
}

}  // namespace
}  // namespace pexa
