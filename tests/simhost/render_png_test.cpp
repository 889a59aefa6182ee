/*
 * Renders a small page on which each piece of art exercises one painting rule, and samples one
 * pixel for each rule. Page builds the document with Box and Filled; the first test exports it to
 * a PNG file, loads that file again and reads colours with At. The expected colours depend on
 * stacking order, so the sequence of Filled calls in Page is part of the test. The second test
 * passes the same page to RenderDocument with areas and scales that must be refused by an
 * exception.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simhost/render/renderer.h"
#include "tests/support/test_env.h"

namespace {
using namespace simhost;

std::vector<Segment> Box(double l, double b, double r, double t) {
  return {Segment::Corner({l, b}), Segment::Corner({r, b}), Segment::Corner({r, t}), Segment::Corner({l, t})};
}

// New art goes to the bottom of its container, so each call paints behind the ones before it.
ArtId Filled(Document& doc, ArtId container, std::vector<Segment> outline, Color fill) {
  ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom, container);
  Art& a = *doc.art(id);
  a.segments = std::move(outline);
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = fill;
  return id;
}

// A 100 x 100 point page; the first art of each container is the topmost.
std::unique_ptr<Document> Page() {
  auto doc = std::make_unique<Document>();
  doc->artboards().push_back({"Page", {0, 100, 100, 0}});
  // The second argument is the layer's place in the stack, with 0 in front: the blue square in
  // this layer must cover the red one at (4, 4).
  LayerId top = doc->AddLayer("Top", 0);
  LayerId main = doc->AddLayer("Main", 1);
  LayerId hidden = doc->AddLayer("Hidden", 2);
  doc->layer(hidden)->hidden = true;
  ArtId m = doc->layer(main)->group;
  Filled(*doc, doc->layer(top)->group, Box(0, 0, 8, 8), Color::Rgb(0, 0, 1));
  Filled(*doc, m, Box(0, 0, 30, 30), Color::Cmyk(0, 1, 1, 0));
  // This gray square overlaps the red one between 20 and 30, where red has to win because it was
  // added first.
  Filled(*doc, m, Box(20, 20, 40, 40), Color::Gray(0.5));
  CustomColorId spot = doc->AddCustomColor({"Spot", CustomColor::Model::Cmyk, {1, 0, 0, 0}});
  Filled(*doc, m, Box(50, 0, 70, 20), Color::Custom(spot, 0.5));

  // The clipping path is the group's first child and so its frontmost. Its black fill must not be
  // painted, or it would hide the green at (55, 55). Green reaches from 40 to 90 but may show only
  // from 50 to 60.
  ArtId window = doc->NewArt(ArtKind::Group, Place::InsideBottom, m);
  doc->art(window)->clipped = true;
  doc->art(Filled(*doc, window, Box(50, 50, 60, 60), Color::Cmyk(0, 0, 0, 1)))->clip = true;
  Filled(*doc, window, Box(40, 40, 90, 90), Color::Rgb(0, 1, 0));

  doc->art(Filled(*doc, m, Box(0, 80, 20, 100), Color::Gray(1)))->opacity = 0.5;
  doc->art(Filled(*doc, m, Box(80, 0, 100, 20), Color::Rgb(1, 0, 0)))->hidden = true;
  double nan = std::numeric_limits<double>::quiet_NaN();
  // One coordinate is not a number. The whole path is to be left out, so the sample at (95, 40)
  // stays white.
  Filled(*doc, m, {Segment::Corner({80, 30}), Segment::Corner({nan, 40}), Segment::Corner({100, 45})}, Color::Gray(1));

  // A dashed stroke that Cairo would refuse draws solid, and the art in front still shows.
  ArtId line = doc->NewArt(ArtKind::Path, Place::InsideBottom, m);
  Art& l = *doc->art(line);
  l.segments = {Segment::Corner({0, 50}), Segment::Corner({40, 50})};
  l.style().strokePaint = true;
  l.style().stroke = Color::Cmyk(0, 0, 0, 1);
  l.style().strokeWidth = 4;
  // Cairo puts a context into an error state on a negative dash length and then ignores further
  // drawing. The line is painted before the art in front of it, so such an error would also blank
  // that later art.
  l.style().dash = {{-1, 2}, 0};

  // This red would fill the page, so a renderer that ignored the layer's hidden flag would fail at
  // the points expected to be white.
  Filled(*doc, doc->layer(hidden)->group, Box(0, 0, 100, 100), Color::Rgb(1, 0, 0));
  return doc;
}

struct Pixel {
  int r, g, b;
};

// Flips page y into a row counted from the top: y = 51.5 gives floor(48.5) = row 48, the topmost
// row of the 4 point stroke centred on y = 50. The 100 is the page height, so this fits only a
// whole page at one pixel per point.
Pixel At(cairo_surface_t* image, double x, double y) {
  int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(100 - y));
  const unsigned char* row = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
  uint32_t argb = reinterpret_cast<const uint32_t*>(row)[px];
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255), static_cast<int>(argb & 255)};
}

TEST(RenderPng, PaintsVisibleArtInStackingOrder) {
  pexa_test::TestFolder folder;
  std::string path = (folder.path() / "page.png").string();
  ExportPng(*Page(), path);
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(image), 100);
  ASSERT_EQ(cairo_image_surface_get_height(image), 100);

  const struct {
    const char* what;
    double x, y;
    Pixel want;
  } points[] = {
      {"front layer over the next", 4, 4, {0, 0, 255}},
      // Inks, and gray as black ink alone, are shown through the print profile: a press red, a
      // press cyan, a press black.
      {"magenta and yellow inks", 15, 15, {228, 11, 23}},
      {"first child over the second", 25, 25, {228, 11, 23}},
      {"gray half black", 35, 35, {157, 158, 158}},
      {"spot cyan at half tint", 60, 10, {130, 208, 245}},
      {"inside the clipping path", 55, 55, {0, 255, 0}},
      {"clipped away", 80, 80, {255, 255, 255}},
      {"black at half opacity", 10, 90, {143, 143, 143}},
      {"hidden art", 90, 10, {255, 255, 255}},
      {"non-finite path skipped", 95, 40, {255, 255, 255}},
      {"solid stroke", 20, 51.5, {32, 31, 30}},
      {"beside the stroke", 20, 53, {255, 255, 255}},
  };
  // A margin of 2 per channel absorbs rounding in the colour conversion and blending. Black at
  // half opacity, for one, is (32 + 255) / 2 = 143.5 in red, against the 143 in the table.
  for (const auto& p : points) {
    Pixel got = At(image, p.x, p.y);
    EXPECT_NEAR(got.r, p.want.r, 2) << p.what;
    EXPECT_NEAR(got.g, p.want.g, 2) << p.what;
    EXPECT_NEAR(got.b, p.want.b, 2) << p.what;
  }
  cairo_surface_destroy(image);
}

TEST(RenderPng, RefusesAreasItCannotRender) {
  auto doc = Page();
  // A valid small area at scale 3 has to succeed first, so the failures below are due to their
  // options and not to the page.
  EXPECT_NO_THROW(RenderDocument(*doc, {Rect{0, 10, 10, 0}, 3}));
  // In turn: an area with no height, a scale of zero, a scale that is not a number, sides far too
  // long, and 10,000 x 10,000. The last has sides within Cairo's limit of 32,767 pixels, so it
  // must be refused for its total of 100 million pixels.
  const RenderOptions bad[] = {
      {Rect{0, 0, 10, 0}, 1},
      {Rect{0, 10, 10, 0}, 0},
      {Rect{0, 10, 10, 0}, std::numeric_limits<double>::quiet_NaN()},
      {Rect{0, 1e9, 1e9, 0}, 1},
      {Rect{0, 10000, 10000, 0}, 1},
  };
  for (const auto& o : bad) EXPECT_THROW(RenderDocument(*doc, o), std::runtime_error);
  // With no area given, the artboard supplies it, and a document without one leaves nothing to
  // render.
  Document bare;
  EXPECT_THROW(RenderDocument(bare), std::runtime_error);
}

}  // namespace
