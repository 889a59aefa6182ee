// Rasterising through the Art Set and Rasterize suites: coverage with and without anti-aliasing,
// the inks of a four-colour raster, channels alpha first as the tiles read them, a text frame's
// pixels as document.png draws them, and what each option bit the plug-in passes changes.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sdk/suites/ai_art_set.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_rasterize.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_text_range.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/handles.h"
#include "simhost/text/fonts.h"
#include "simhost/text/text_outlines.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

using simhost::Point;

// Tests call the suites through their function tables and look at the result in the document
// behind them. Square and PointText make the art, and Rasterize turns one art into pixels.
// Coordinates are in points with y up, while raster rows run from the top down.
class RasterizeSuiteTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    sets = Acquire<AIArtSetSuite>(kAIArtSetSuite, kAIArtSetSuiteVersion);
    // The version 12 table is acquired untyped: the Rasterize entry is located through the layout
    // of AIRasterizeSuite and then cast to AIRasterizeFn. The calls below therefore rest on that
    // entry's place in the struct and on the argument list of AIRasterizeFn.
    const void* table = Acquire<void>(kAIRasterizeSuite, kAIRasterizeSuiteVersion12);
    rasterize = reinterpret_cast<AIRasterizeFn>(static_cast<const AIRasterizeSuite*>(table)->Rasterize);
  }
  // Adds a closed path with a plain fill at the top of the stack, so a later square lies in front
  // of an earlier one until a test moves it. The corners run clockwise from the top left, and
  // `side` is in points.
  simhost::ArtId Square(double left, double bottom, double side, simhost::Color fill) {
    simhost::Document& doc = host().CurrentDocument();
    simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& p = *doc.art(id);
    for (Point c : {Point{left, bottom + side}, {left + side, bottom + side}, {left + side, bottom}, {left, bottom}})
      p.segments.push_back(simhost::Segment::Corner(c));
    p.closed = true;
    p.style().fillPaint = true;
    p.style().fill = fill;
    return id;
  }
  // The pixels of one art rasterised at `ppi` over `area` (the raster art is deleted again).
  simhost::RasterImage Rasterize(simhost::ArtId art, int32_t type, double ppi, int16_t antialiasing,
                                 AIRealRect area, int32_t options = 13) {
    // The default options value 13 is 1 + 4 + 8, the three bits the tests below take away again
    // one at a time or in part.
    AIArtSet set = nullptr;
    EXPECT_EQ(sets->NewArtSet(&set), kNoErr);
    EXPECT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(art)), kNoErr);
    AIRasterizeSettings settings{type, ppi, antialiasing, options, 0, 0};
    AIArtHandle raster = nullptr;
    EXPECT_EQ(rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &raster, nullptr), kNoErr);
    EXPECT_EQ(sets->DisposeArtSet(&set), kNoErr);
    // Disposing has to clear the caller's handle as well, which is why the set is passed by
    // address.
    EXPECT_EQ(set, nullptr);
    // The image is copied out by value before the art that holds it is deleted, so the caller's
    // pixels outlive the raster art and the document is left without it.
    simhost::RasterImage image = simhost::LiveArt(raster)->raster();
    EXPECT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(raster)));
    return image;
  }

  // A point text frame at (10, 10) holding `text`.
  simhost::ArtId PointText(const std::u16string& text) {
    // The text goes in by way of the frame's text range, since the frame is created empty. The
    // length passed is in UTF-16 code units, not characters, so a character outside the basic
    // plane would count as two.
    const auto* frames = Acquire<AITextFrameSuite>(kAITextFrameSuite, kAITextFrameSuiteVersion);
    const auto* ranges = Acquire<ATETextRangeSuite>(kATETextRangeSuite, kATETextRangeSuiteVersion);
    AIArtHandle frame = nullptr;
    EXPECT_EQ(frames->NewPointText(kPlaceAboveAll, nullptr, 0, {10, 10}, &frame), kNoErr);
    ATETextRangeRef range = nullptr;
    EXPECT_EQ(frames->GetATETextRange(frame, &range), kNoErr);
    EXPECT_EQ(ranges->InsertAfter(range, reinterpret_cast<const ATEUnicode*>(text.data()),
                                  static_cast<int32_t>(text.size())),
              kATENoError);
    // The range reference obtained above is given back here, while the frame stays in the document
    // and is what the caller gets.
    ranges->Release(range);
    return simhost::ArtIdOf(frame);
  }

  const AIArtSetSuite* sets = nullptr;
  AIRasterizeFn rasterize = nullptr;
};

// At 72 ppi the 10 point area gives 10 x 10 pixels, one to a point. Column 2 lies under the white
// half of the mask and keeps full cyan. Column 7 has nothing in the mask over it, so the ink must
// go to 0 together with the alpha instead of staying behind in a transparent pixel.
TEST_F(RasterizeSuiteTest, AnOpacityMaskMasksEveryPlaneByWhatItShows) {
  // A cyan square masked by a white left half (the mask's art, gray 0, has no ink at all).
  simhost::ArtId square = Square(0, 0, 10, simhost::Color::Cmyk(1, 0, 0, 0));
  simhost::Document& doc = host().CurrentDocument();
  // The mask has to exist before its art can be used as the container for the white path.
  ASSERT_TRUE(doc.CreateMask(square));
  simhost::ArtId white = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop, doc.art(square)->mask->art);
  simhost::Art& half = *doc.art(white);
  for (Point c : {Point{0, 10}, {5, 10}, {5, 0}, {0, 0}}) half.segments.push_back(simhost::Segment::Corner(c));
  half.closed = true;
  half.style().fillPaint = true;
  half.style().fill = simhost::Color::Gray(0);
  simhost::RasterImage r = Rasterize(square, kRasterizeACMYK, 72, 1, {0, 10, 10, 0});
  // Row 5, column x, in a raster 10 pixels wide with 5 bytes to a pixel: x = 2 starts at byte (50
  // + 2) * 5 = 260.
  auto at = [&](int x) { return std::vector<uint8_t>(&r.pixels[(5 * 10 + x) * 5], &r.pixels[(5 * 10 + x) * 5 + 5]); };
  EXPECT_EQ(at(2), (std::vector<uint8_t>{255, 255, 0, 0, 0}));
  EXPECT_EQ(at(7), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

TEST_F(RasterizeSuiteTest, ChannelsComeAlphaFirstThroughTheTilesThePlugInReads) {
  const AIRasterSuite* raster = Acquire<AIRasterSuite>(kAIRasterSuite, kAIRasterSuiteVersion);
  const struct {
    const char* what;
    int32_t type;
    simhost::Color fill;
    std::vector<uint8_t> pixel;
  } cases[] = {
      {"alpha-CMYK", kRasterizeACMYK, simhost::Color::Cmyk(0.2, 0.4, 0.6, 0), {255, 51, 102, 153, 0}},
      {"alpha-RGB", kRasterizeARGB, simhost::Color::Rgb(0.2, 0.4, 0.6), {255, 51, 102, 153}},
      {"gray with alpha", kRasterizeAGrayscale, simhost::Color::Gray(0.4), {255, 153}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    simhost::ArtId square = Square(0, 0, 10, c.fill);
    // The set is built by hand here because the fixture's Rasterize deletes the raster art, and
    // the tile calls need it alive.
    AIArtSet set = nullptr;
    ASSERT_EQ(sets->NewArtSet(&set), kNoErr);
    ASSERT_EQ(sets->AddArtToArtSet(set, simhost::ArtHandle(square)), kNoErr);
    AIRasterizeSettings settings{c.type, 72, 2, 13, 0, 0};
    AIRealRect area{0, 10, 10, 0};
    AIArtHandle made = nullptr;
    ASSERT_EQ(rasterize(set, &settings, &area, kPlaceAboveAll, nullptr, &made, nullptr), kNoErr);
    ASSERT_EQ(sets->DisposeArtSet(&set), kNoErr);
    // A band of rows 4 and 5 over the full width, the channels in the order 0, 1, ..., as the
    // trap sampling, coverage sampling and mask coverage read them.
    const int32_t n = static_cast<int32_t>(c.pixel.size());
    std::vector<uint8_t> band(static_cast<size_t>(2 * 10 * n));
    // Both slices give top, left, bottom, right and then the channel range. `art` picks rows 4 and
    // 5 of the raster, and `work` says where they land in the buffer, so raster row 4 becomes
    // buffer row 0.
    AISlice art{4, 0, 6, 10, 0, n}, work{0, 0, 2, 10, 0, n};
    AITile tile{};
    tile.data = band.data();
    tile.rowBytes = 10 * n;
    tile.colBytes = n;
    tile.bounds = work;
    // The identity order leaves each channel at its own offset, so the bytes compared below show
    // the raster's own channel order.
    for (int16_t k = 0; k < n; ++k) tile.channelInterleave[k] = k;
    ASSERT_EQ(raster->GetRasterTile(made, &art, &tile, &work), kNoErr);
    // The pixels checked are in the second row of the band, at both edges and in the middle. With
    // 5 channels, x = 5 is bytes 75 to 79; a wrong row stride or a shifted column would miss the
    // expected colour.
    for (int x : {0, 5, 9})
      EXPECT_EQ(std::vector<uint8_t>(band.begin() + (10 + x) * n, band.begin() + (11 + x) * n), c.pixel) << x;
    ASSERT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(made)));
    ASSERT_TRUE(host().CurrentDocument().Delete(square));
  }
}

// The layer's group has opacity 0.5, so a square drawn through it has alpha 127.5, rounded to 128.
// Without the option, naming the group draws nothing at all and alpha is 0.
TEST_F(RasterizeSuiteTest, LayersGroupsAreDrawnWithTheirLayerOnlyWithOption1) {
  simhost::Document& doc = host().CurrentDocument();
  simhost::LayerId layer = doc.AddLayer("Half", 0);
  simhost::ArtId group = doc.layer(layer)->group;
  doc.art(group)->opacity = 0.5;
  simhost::ArtId square = Square(0, 0, 10, simhost::Color::Gray(1));
  // Square puts its path at the top of the document's stack, so it is moved into the layer's group
  // explicitly rather than relying on where new art lands.
  ASSERT_TRUE(doc.Move(square, simhost::Place::InsideTop, group));
  // The set names the layer's own group; its square is drawn through the layer's opacity.
  auto alpha = [&](int32_t options) { return Rasterize(group, kRasterizeARGB, 72, 2, {0, 10, 10, 0}, options).pixels[(5 * 10 + 5) * 4]; };
  EXPECT_EQ(alpha(kRasterizeOptionsDoLayers | kRasterizeOptionsDontAlign), 128);
  EXPECT_EQ(alpha(kRasterizeOptionsDontAlign), 0);
  // Art the set names itself is drawn either way.
  EXPECT_EQ(Rasterize(square, kRasterizeARGB, 72, 2, {0, 10, 10, 0}, kRasterizeOptionsDontAlign).pixels[(5 * 10 + 5) * 4], 255);
}

// The area runs from 0.5 to 10.5 both ways. Aligned, it grows to 0 to 11, which is 11 pixels with
// the top at 11. Unaligned, it stays 10 pixels with its corner at (0.5, 10.5). At 144 ppi it is 20
// pixels of half a point, and the zero options leave its corner alone.
TEST_F(RasterizeSuiteTest, WithoutOption4ARasterAt72PpiLiesOnWholePoints) {
  simhost::ArtId square = Square(0.5, 0.5, 10, simhost::Color::Gray(1));
  const struct {
    double ppi;
    int32_t options;
    simhost::Matrix matrix;
    int32_t width;
  } cases[] = {
      {72, 0, {1, 0, 0, -1, 0, 11}, 11},  // widened out to whole points
      {72, kRasterizeOptionsDontAlign, {1, 0, 0, -1, 0.5, 10.5}, 10},
      {144, 0, {0.5, 0, 0, -0.5, 0.5, 10.5}, 20},  // only 72 ppi is aligned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ppi << " " << c.options);
    simhost::RasterImage r = Rasterize(square, kRasterizeARGB, c.ppi, 1, {0.5, 10.5, 10.5, 0.5}, c.options);
    // The matrix maps pixels to the page, with a negative y scale because rows go down while page
    // y goes up.
    EXPECT_EQ(r.matrix, c.matrix);
    EXPECT_EQ(r.width, c.width);
    // The area is square, so the one expected number serves for both sides.
    EXPECT_EQ(r.height, c.width);
  }
}

TEST_F(RasterizeSuiteTest, WithOption8TextIsDrawnAsItsOutlinesWithoutItAsSmoothType) {
  simhost::ArtId frame = PointText(u"Ag");
  simhost::Document& doc = host().CurrentDocument();
  // The outlines are separate art placed above the frame. Both stay in the document, and each
  // raster names just one of them, so neither shows in the other's pixels.
  simhost::ArtId outlines = simhost::OutlineText(doc, frame, simhost::Place::Above, frame, simhost::MachineFonts());
  ASSERT_NE(outlines, simhost::ArtId::None);
  AIRealRect area{5, 30, 30, 5};
  auto alphas = [](const simhost::RasterImage& r) {
    std::vector<uint8_t> a;
    for (size_t i = 0; i < r.pixels.size(); i += 4) a.push_back(r.pixels[i]);
    return a;
  };
  // Counts edge pixels, those neither empty nor solid. A count of 0 means every pixel is either
  // fully covered or not at all.
  auto partial = [](const std::vector<uint8_t>& a) {
    return std::count_if(a.begin(), a.end(), [](uint8_t v) { return v != 0 && v != 255; });
  };
  // Antialiasing 1: outlined text is covered or not, pixel by pixel, as its outlines are.
  std::vector<uint8_t> asArt = alphas(Rasterize(frame, kRasterizeARGB, 144, 1, area, 13));
  EXPECT_EQ(partial(asArt), 0);
  // Two blank rasters would also have no partial pixels and compare equal, so a minimum of solid
  // pixels is required first.
  EXPECT_GT(std::count(asArt.begin(), asArt.end(), 255), 100);
  EXPECT_EQ(asArt, alphas(Rasterize(outlines, kRasterizeARGB, 144, 1, area, 13)));
  // Without the bit the glyphs keep their smooth edges.
  std::vector<uint8_t> asType = alphas(Rasterize(frame, kRasterizeARGB, 144, 1, area, 5));
  EXPECT_GT(partial(asType), 50);
}

// The square spans 100.25 to 110.25 both ways. Without anti-aliasing a pixel counts when its
// centre is inside, and the centres 100.5 to 109.5 give 10 x 10 = 100. With it, 11 x 11 pixels are
// touched and 9 x 9 = 81 are whole, which leaves 121 - 81 = 40 partial.
TEST_F(RasterizeSuiteTest, ASquareCoversItsPixelsExactlyOrWithPartialEdges) {
  // Ten points square, a quarter point off the pixel grid.
  simhost::ArtId square = Square(100.25, 100.25, 10, simhost::Color::Gray(1));
  AIRealRect area{95, 115, 115, 95};
  const struct {
    int16_t antialiasing;
    int full;      // pixels wholly covered
    int partial;   // pixels partly covered
  } cases[] = {{1, 100, 0}, {2, 81, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.antialiasing);
    simhost::RasterImage r = Rasterize(square, kRasterizeARGB, 72, c.antialiasing, area);
    ASSERT_EQ(r.width, 20);
    ASSERT_EQ(r.height, 20);
    int full = 0, partial = 0;
    double coverage = 0;
    for (size_t i = 0; i < r.pixels.size(); i += 4) {  // alpha first
      full += r.pixels[i] == 255;
      partial += r.pixels[i] != 0 && r.pixels[i] != 255;
      coverage += r.pixels[i] / 255.0;
    }
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(partial, c.partial);
    // Whatever the mode, the summed alpha has to equal the square's area of 100 pixels; the margin
    // takes up the rounding of edge pixels to whole bytes.
    EXPECT_NEAR(coverage, 100, 0.5);
  }
  // The pixels sit on the page where the square is: pixel (x, y) at (95 + x, 115 - y).
  simhost::RasterImage r = Rasterize(square, kRasterizeARGB, 72, 1, area);
  EXPECT_EQ(r.matrix, (simhost::Matrix{1, 0, 0, -1, 95, 115}));
  // Pixel (5, 5) has its centre at page point (100.5, 109.5), inside the square. One row up the
  // centre is at y = 110.5, just past the top edge at 110.25, so a picture shifted by one row or
  // flipped would fail here.
  EXPECT_EQ(r.pixels[(5 * 20 + 5) * 4], 255);
  EXPECT_EQ(r.pixels[(4 * 20 + 5) * 4], 0);
}

// The area is twice as wide as the square, so at 144 ppi columns 0 to 19 are inked and 20 to 39
// are empty. Each ink is its fraction times 255, as 0.8 gives 204.
TEST_F(RasterizeSuiteTest, AFourColourRasterHoldsTheInksTheArtPaints) {
  simhost::ArtId square = Square(0, 0, 10, simhost::Color::Cmyk(0.2, 0.4, 0.6, 0.8));
  simhost::RasterImage r = Rasterize(square, kRasterizeACMYK, 144, 2, {0, 10, 20, 0});
  EXPECT_EQ(r.colorSpace, kAlphaCMYKColorSpace);
  EXPECT_EQ(r.bitsPerPixel, 40);
  ASSERT_EQ(r.width, 40);
  auto at = [&](int x, int y) { return std::vector<uint8_t>(&r.pixels[(y * 40 + x) * 5], &r.pixels[(y * 40 + x) * 5 + 5]); };
  EXPECT_EQ(at(5, 5), (std::vector<uint8_t>{255, 51, 102, 153, 204}));  // alpha, then the inks
  EXPECT_EQ(at(30, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0}));  // outside the square: no ink, transparent
}

// Cyan spans x 0 to 10 and yellow 5 to 15, so columns 2, 7 and 12 fall on cyan alone, both, and
// yellow alone. Only column 7 may change: yellow knocks the cyan out to 0 normally and leaves it
// at 255 when it overprints.
TEST_F(RasterizeSuiteTest, OverprintKeepsTheInksBelowOnThePlatesItHasNoInkOn) {
  simhost::ArtId cyan = Square(0, 0, 10, simhost::Color::Cmyk(1, 0, 0, 0));
  simhost::ArtId yellow = Square(5, 0, 10, simhost::Color::Cmyk(0, 0, 1, 0));  // in front
  simhost::ArtId group = host().CurrentDocument().NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
  // The stacking inside the group is set by these two moves, yellow to the top and cyan to the
  // bottom. With the order reversed, the flag on yellow would have nothing beneath it to act on.
  ASSERT_TRUE(host().CurrentDocument().Move(yellow, simhost::Place::InsideTop, group));
  ASSERT_TRUE(host().CurrentDocument().Move(cyan, simhost::Place::InsideBottom, group));
  for (bool overprint : {false, true}) {
    SCOPED_TRACE(overprint);
    host().CurrentDocument().art(yellow)->style().fillOverprint = overprint;
    simhost::RasterImage r = Rasterize(group, kRasterizeACMYK, 72, 1, {0, 10, 15, 0});
    auto at = [&](int x) { return std::vector<uint8_t>(&r.pixels[(5 * 15 + x) * 5], &r.pixels[(5 * 15 + x) * 5 + 5]); };
    EXPECT_EQ(at(2), (std::vector<uint8_t>{255, 255, 0, 0, 0}));
    EXPECT_EQ(at(7), (std::vector<uint8_t>{255, uint8_t(overprint ? 255 : 0), 0, 255, 0}));  // both squares
    EXPECT_EQ(at(12), (std::vector<uint8_t>{255, 0, 0, 255, 0}));
  }
}

TEST_F(RasterizeSuiteTest, ATextFrameRastersAsTheDocumentPictureShowsIt) {
  const auto* frames = Acquire<AITextFrameSuite>(kAITextFrameSuite, kAITextFrameSuiteVersion);
  const auto* ranges = Acquire<ATETextRangeSuite>(kATETextRangeSuite, kATETextRangeSuiteVersion);
  AIArtHandle frame = nullptr;
  ASSERT_EQ(frames->NewPointText(kPlaceAboveAll, nullptr, 0, {10, 10}, &frame), kNoErr);
  ATETextRangeRef range = nullptr;
  ASSERT_EQ(frames->GetATETextRange(frame, &range), kNoErr);
  const std::u16string text = u"Ag 你";
  // The count of 4 is the code units of the text: two letters, a space and one Chinese character,
  // which takes a single unit.
  ASSERT_EQ(ranges->InsertAfter(range, reinterpret_cast<const ATEUnicode*>(text.data()), 4), kATENoError);
  ranges->Release(range);

  AIRealRect area{5, 30, 45, 5};
  simhost::RasterImage r = Rasterize(simhost::ArtIdOf(frame), kRasterizeARGB, 144, 2, area);
  simhost::RenderOptions options;
  options.area = simhost::Rect{area.left, area.top, area.right, area.bottom};
  // Two pixels per point is the same scale as 144 ppi, so both pictures are 80 x 50 pixels and can
  // be compared pixel by pixel.
  options.pixelsPerPoint = 2;
  simhost::Surface png = simhost::RenderDocument(host().CurrentDocument(), options);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), r.width);
  ASSERT_EQ(cairo_image_surface_get_height(png.get()), r.height);
  const unsigned char* data = cairo_image_surface_get_data(png.get());
  int inked = 0, differ = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const uint8_t* p = &r.pixels[(static_cast<size_t>(y) * r.width + x) * 4];
      // The raster's black glyphs (alpha first) over white paper against the picture's blue byte.
      double onWhite = 255 - p[0] + p[3] * p[0] / 255.0;
      // Cairo pads rows to its own stride, so the row offset comes from that and not from the
      // width. The first byte of a pixel is blue on a little-endian machine.
      int shown = data[y * cairo_image_surface_get_stride(png.get()) + x * 4];
      inked += p[0] > 128;
      // Both values have been rounded to bytes along separate routes, so a difference of one step
      // is accepted and two steps are not.
      differ += std::abs(onWhite - shown) > 1.5;
    }
  // Two empty pictures would agree everywhere, so enough mostly opaque pixels must be found for
  // the comparison to mean anything.
  EXPECT_GT(inked, 200);
  EXPECT_EQ(differ, 0);
}

}  // namespace
