// Drop shadows and outer glows in what the renderer paints: the shadow where its offset puts it,
// the glow in a ring around the art, at screen and at print resolution, and nothing once gone.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "simhost/render/renderer.h"

namespace {
using namespace simhost;

ArtId Box(Document& doc, ArtId container, double l, double b, double r, double t) {
  ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom, container);
  Art& a = *doc.art(id);
  a.segments = {Segment::Corner({l, b}), Segment::Corner({r, b}), Segment::Corner({r, t}), Segment::Corner({l, t})};
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = Color::Rgb(0, 0, 1);
  return id;
}

// Whether the pixel at page point (x, y) of a 200 x 200 page (y up) is painted at all.
bool Covered(cairo_surface_t* image, double x, double y, double ppp) {
  const int px = static_cast<int>(x * ppp), py = static_cast<int>((200 - y) * ppp);
  const unsigned char* row = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[px] & 0xFFFFFF;
  return argb != 0xFFFFFF;
}

TEST(RenderLiveEffects, ShadowsAndGlowsShowWhereTheyReachAndGoWithTheirEffects) {
  auto doc = std::make_unique<Document>();
  doc->artboards().push_back({"Page", {0, 200, 200, 0}});
  const ArtId group = doc->layer(doc->AddLayer("Main", 0))->group;
  const ArtId shadowed = Box(*doc, group, 20, 60, 70, 110);
  doc->art(shadowed)->appearance.second = {LiveEffect::DropShadow(7, -7, 5, 1)};
  const ArtId glowing = Box(*doc, group, 120, 120, 170, 170);
  doc->art(glowing)->appearance.second = {LiveEffect::OuterGlow(10, 1)};

  for (double ppp : {1.0, 300.0 / 72}) {
    SCOPED_TRACE(ppp);
    RenderOptions options;
    options.pixelsPerPoint = ppp;
    Surface image = RenderDocument(*doc, options);
    EXPECT_TRUE(Covered(image.get(), 74, 56, ppp));   // right of and below the square, in its shadow
    EXPECT_FALSE(Covered(image.get(), 15, 115, ppp));  // up and left: no shadow
    EXPECT_TRUE(Covered(image.get(), 173, 145, ppp));  // the glow's ring
    EXPECT_TRUE(Covered(image.get(), 145, 117, ppp));
    EXPECT_FALSE(Covered(image.get(), 190, 145, ppp));
  }
  doc->art(shadowed)->appearance = {};
  doc->art(glowing)->appearance = {};
  Surface plain = RenderDocument(*doc);
  EXPECT_FALSE(Covered(plain.get(), 74, 56, 1));
  EXPECT_FALSE(Covered(plain.get(), 173, 145, 1));
  EXPECT_TRUE(Covered(plain.get(), 45, 85, 1));
}

}  // namespace
