// Overprint preview: a yellow square set to overprint a cyan one shows green where they meet
// with the option, and its own yellow without it; the inks themselves come through the profile.
#include <gtest/gtest.h>

#include <cairo.h>

#include "simhost/render/cmyk_profile.h"
#include "simhost/render/display_color.h"
#include "simhost/render/renderer.h"

namespace {

using namespace simhost;

TEST(RenderOverprint, OverprintingInksMixOnlyInThePreview) {
  Document doc;
  doc.artboards().push_back({"Page", {0, 20, 30, 0}});
  ArtId group = doc.layer(doc.AddLayer("Layer", 0))->group;
  auto square = [&](double left, Color c, bool overprint) {
    ArtId id = doc.NewArt(ArtKind::Path, Place::InsideTop, group);
    Art& p = *doc.art(id);
    for (Point q : {Point{left, 20}, {left + 20, 20}, {left + 20, 0}, {left, 0}}) p.segments.push_back(Segment::Corner(q));
    p.closed = true;
    p.style().fillPaint = true;
    p.style().fill = c;
    p.style().fillOverprint = overprint;
  };
  square(0, Color::Cmyk(1, 0, 0, 0), false);
  square(10, Color::Cmyk(0, 0, 1, 0), true);  // in front

  auto pixel = [&](bool preview, int x) {
    RenderOptions options;
    options.overprintPreview = preview;
    Surface s = RenderDocument(doc, options);
    uint32_t v = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.get()) +
                                                   10 * cairo_image_surface_get_stride(s.get()))[x];
    return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
  };
  Rgb yellow = CmykToScreen(0, 0, 1, 0), cyan = CmykToScreen(1, 0, 0, 0);
  Rgb knocked = pixel(false, 15), mixed = pixel(true, 15), alone = pixel(true, 25);
  EXPECT_NEAR(knocked.r, yellow.r, 0.01);
  EXPECT_NEAR(knocked.b, yellow.b, 0.01);
  EXPECT_NEAR(alone.b, yellow.b, 0.01);
  // Both inks: the product of the two screen colours, a green.
  EXPECT_NEAR(mixed.r, yellow.r * cyan.r, 0.01);
  EXPECT_NEAR(mixed.g, yellow.g * cyan.g, 0.01);
  EXPECT_NEAR(mixed.b, yellow.b * cyan.b, 0.01);
  EXPECT_GT(mixed.g, mixed.r + 0.3);
}

}  // namespace
