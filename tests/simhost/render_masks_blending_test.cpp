#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "simhost/render/renderer.h"

namespace {
using namespace simhost;

ArtId Box(Document& doc, ArtId container, double l, double b, double r, double t, Color fill) {
  ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom, container);
  Art& a = *doc.art(id);
  a.segments = {Segment::Corner({l, b}), Segment::Corner({r, b}), Segment::Corner({r, t}), Segment::Corner({l, t})};
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = fill;
  return id;
}

// Red, green and blue at a point of a 100 x 100 page (y up).
std::array<int, 3> At(cairo_surface_t* image, double x, double y) {
  int px = static_cast<int>(x), py = static_cast<int>(100 - y);
  const unsigned char* row = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
  uint32_t argb = reinterpret_cast<const uint32_t*>(row)[px];
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255), static_cast<int>(argb & 255)};
}

TEST(RenderMasksBlending, MasksShowByLuminosityBlendingModesMixAndHiddenSublayersAndGuidesStayUnpainted) {
  auto doc = std::make_unique<Document>();
  doc->artboards().push_back({"Page", {0, 100, 100, 0}});
  LayerId layer = doc->AddLayer("Main", 0);
  ArtId group = doc->layer(layer)->group;
  // A red square masked by a white left half: only the left half shows.
  ArtId masked = Box(*doc, group, 0, 0, 40, 40, Color::Rgb(1, 0, 0));
  doc->CreateMask(masked);
  Box(*doc, doc->art(masked)->mask->art, 0, 0, 20, 40, Color::Gray(0));
  // The same, inverted: only the right half shows.
  ArtId inverted = Box(*doc, group, 50, 0, 90, 40, Color::Rgb(0, 0, 1));
  doc->CreateMask(inverted);
  doc->art(inverted)->mask->inverted = true;
  Box(*doc, doc->art(inverted)->mask->art, 50, 0, 70, 40, Color::Gray(0));
  // Multiply over yellow: a cyan square gives green.
  ArtId cyan = Box(*doc, group, 0, 60, 30, 90, Color::Rgb(0, 1, 1));
  doc->art(cyan)->blendMode = 1;
  Box(*doc, group, 0, 60, 30, 90, Color::Rgb(1, 1, 0));
  // A hidden sublayer and a guide paint nothing.
  LayerId sub = doc->AddLayer("Sub", 0, layer);
  doc->layer(sub)->hidden = true;
  Box(*doc, doc->layer(sub)->group, 60, 60, 90, 90, Color::Rgb(0, 0, 0));
  ArtId guide = Box(*doc, group, 60, 60, 90, 90, Color::Rgb(0, 0, 0));
  doc->art(guide)->guide = true;

  Surface image = RenderDocument(*doc);
  using RGB = std::array<int, 3>;
  EXPECT_EQ(At(image.get(), 10, 20), (RGB{255, 0, 0}));
  EXPECT_EQ(At(image.get(), 30, 20), (RGB{255, 255, 255}));
  EXPECT_EQ(At(image.get(), 60, 20), (RGB{255, 255, 255}));
  EXPECT_EQ(At(image.get(), 80, 20), (RGB{0, 0, 255}));
  EXPECT_EQ(At(image.get(), 15, 75), (RGB{0, 255, 0}));
  EXPECT_EQ(At(image.get(), 75, 75), (RGB{255, 255, 255}));

  // A disabled mask masks nothing.
  doc->art(masked)->mask->disabled = true;
  Surface unmasked = RenderDocument(*doc);
  EXPECT_EQ(At(unmasked.get(), 30, 20), (RGB{255, 0, 0}));
}

}  // namespace
