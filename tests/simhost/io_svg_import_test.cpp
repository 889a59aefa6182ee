// SVG files opened as documents: shapes, groups and their transforms, gradients and text land
// where the file puts them; a Debian icon opens, draws and round-trips through the document format.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>

#include "simhost/document/bounds.h"
#include "simhost/io/base64.h"
#include "simhost/io/document_json.h"
#include "simhost/io/svg_import.h"
#include "simhost/render/renderer.h"
#include "tests/support/thrown_message.h"

namespace {

using namespace simhost;

// Imports SVG text and files and checks the resulting documents against page coordinates worked
// out by hand, because y runs down in the file and up on the page. Art is looked up by its SVG id,
// which the importer keeps as the name, and a null result shows that an element was left out. Two
// tests also write the document as JSON, read it back and write it again, expecting the same text,
// and the icon test compares the renderings before and after as well. The pointers the helpers
// return belong to the document, which has to outlive them.
std::vector<const Art*> All(const Document& doc) {
  std::vector<const Art*> out;
  doc.ForEachArt([&](const Art& a) { out.push_back(&a); });
  return out;
}

const Art* Named(const Document& doc, const std::string& name) {
  // An absent name gives null instead of a failure, because the tests also use this to show that
  // an element was not imported. If several pieces of art share the name, the first id wins.
  auto ids = doc.FindByName(name);
  return ids.empty() ? nullptr : doc.art(ids[0]);
}

TEST(SvgImport, ShapesGroupsGradientsAndTextLandWhereTheFilePutsThem) {
  // The raw string needs its own delimiter: url(#fade) and translate(50,0) are each followed by a
  // quote, which would end a plain raw string early.
  auto doc = ImportSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 50">
    <defs>
      <linearGradient id="fade" x1="0" y1="0" x2="1" y2="0">
        <stop offset="0" stop-color="#ff0000"/><stop offset="100%" style="stop-color:blue;stop-opacity:0.5"/>
      </linearGradient>
    </defs>
    <rect id="box" x="10" y="5" width="20" height="10" fill="url(#fade)" stroke="black" stroke-width="2"/>
    <g transform="translate(50,0)" style="fill:#00ff00">
      <circle id="dot" cx="10" cy="25" r="5"/>
      <path id="arc" d="M0,40 a10,10 0 0 1 20,0 z" fill-rule="evenodd" opacity="0.5"/>
    </g>
    <text id="label" x="5" y="45" font-family="DejaVu Sans" font-size="8">Hi 你</text>
    <rect id="gone" width="5" height="5" display="none"/>
  </svg>)svg");
  // The viewBox doubles everything; y turns upward from the page's bottom.
  ASSERT_EQ(doc->artboards().size(), 1u);
  // The scale is 200 / 100 = 2, so a file point (x, y) lands at (2x, 100 - 2y). Rect is left, top,
  // right, bottom, with the top as the larger y.
  EXPECT_EQ(doc->artboards()[0].bounds, (Rect{0, 100, 200, 0}));
  const Art* box = Named(*doc, "box");
  ASSERT_NE(box, nullptr);
  // Left 2*10 = 20, right 2*30 = 60, top 100 - 2*5 = 90, bottom 100 - 2*15 = 70.
  EXPECT_EQ(ArtBounds(*doc, box->id()), (Rect{20, 90, 60, 70}));
  EXPECT_EQ(box->style().strokeWidth, 4);
  ASSERT_EQ(box->style().fill.kind, Color::Kind::Gradient);
  const Gradient* g = doc->gradient(box->style().fill.gradient);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->stops.size(), 2u);
  // This stop gives its colour and opacity in a style attribute and its offset as a percentage,
  // while the first uses plain attributes, so both spellings are covered.
  EXPECT_EQ(g->stops[1].color, Color::Rgb(0, 0, 1));
  EXPECT_EQ(g->stops[1].opacity, 0.5);
  EXPECT_EQ(g->stops[1].rampPoint, 100);
  // The ramp runs across the box, left to right, on the page.
  Point from = box->style().fill.matrix.Apply(box->style().fill.origin);
  EXPECT_NEAR(from.x, 20, 1e-9);
  EXPECT_NEAR(box->style().fill.matrix.Apply({1, 0}).x, 60, 1e-9);

  const Art* dot = Named(*doc, "dot");
  ASSERT_NE(dot, nullptr);
  auto circle = ArtBounds(*doc, dot->id());
  ASSERT_TRUE(circle);
  // The group's translation applies before the doubling: the centre is at x 50 + 10 = 60, so the
  // edges 55 and 65 land at 110 and 130. The top edge, y 20 in the file, lands at 100 - 40 = 60.
  EXPECT_NEAR(circle->left, 110, 1e-9);
  EXPECT_NEAR(circle->right, 130, 1e-9);
  EXPECT_NEAR(circle->top, 60, 1e-9);
  EXPECT_EQ(dot->style().fill, Color::Rgb(0, 1, 0));  // inherited from the group
  const Art* arc = Named(*doc, "arc");
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(arc->style().evenOdd);
  EXPECT_EQ(arc->opacity, 0.5);
  EXPECT_NEAR(ArtBounds(*doc, arc->id())->top, 40, 1e-9);  // the half circle's top, 10 up from y 40

  const Art* label = Named(*doc, "label");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->kind(), ArtKind::TextFrame);
  EXPECT_EQ(doc->story(label->text().story)->text, u"Hi 你");
  EXPECT_EQ(label->text().matrix.Apply({0, 0}), (Point{10, 10}));
  // Unlike the stroke width, the font size stays in the file's units: 8, not 16.
  EXPECT_EQ(*doc->story(label->text().story)->chars[0].fontSize, 8);
  EXPECT_EQ(Named(*doc, "gone"), nullptr);

  std::string text = WriteDocumentJson(*doc);
  EXPECT_EQ(WriteDocumentJson(*ReadDocumentJson(text)), text);
}

TEST(SvgImport, ADebianIconOpensDrawsAndRoundTrips) {
  const std::string icon = "/usr/share/icons/Tango/scalable/apps/accessories-calculator.svg";
  // An absent icon fails the test instead of skipping it, so the theme package is a requirement of
  // the suite.
  ASSERT_TRUE(std::filesystem::exists(icon)) << "scripts/install-deps installs tango-icon-theme";
  auto doc = ImportSvgFile(icon);
  size_t paths = 0, gradients = 0;
  for (const Art* a : All(*doc)) {
    paths += a->kind() == ArtKind::Path;
    gradients += a->kind() == ArtKind::Path && a->style().fill.kind == Color::Kind::Gradient;
  }
  EXPECT_GT(paths, 20u);
  EXPECT_GT(gradients, 5u);

  Surface image = RenderDocument(*doc);
  int w = cairo_image_surface_get_width(image.get()), h = cairo_image_surface_get_height(image.get());
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 48);
  int inked = 0;
  const unsigned char* data = cairo_image_surface_get_data(image.get());
  // Counts the pixels that are not pure white. The mask drops the alpha byte, so only the colour
  // decides.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      inked += (*reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image.get()) + x * 4) &
                0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(inked, w * h / 3);  // the calculator covers most of its square

  std::string text = WriteDocumentJson(*doc);
  auto back = ReadDocumentJson(text);
  EXPECT_EQ(WriteDocumentJson(*back), text);
  Surface again = RenderDocument(*back);
  // The JSON comparison cannot notice something the writer leaves out, since both texts would lack
  // it. Comparing the pixels catches such a loss wherever it shows. The data pointer belongs to
  // the first surface, which must still be alive here.
  EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(again.get()), data,
                           static_cast<size_t>(h * cairo_image_surface_get_stride(image.get()))));
}

// A 2 by 1 PNG: an opaque red pixel, then a half-transparent blue one.
std::vector<uint8_t> TwoPixelPng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo keeps each pixel as one native-endian word with alpha in the top byte.
  row[0] = 0xFFFF0000;
  // Full blue at alpha 0x80 is stored as 0x80, and writing the PNG divides the alpha out again,
  // giving 255.
  row[1] = 0x80000080;  // premultiplied
  cairo_surface_mark_dirty(s);
  std::vector<uint8_t> png;
  // Cairo may deliver the PNG in several pieces, so the callback appends to the vector it gets
  // through the closure pointer.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto& out = *static_cast<std::vector<uint8_t>*>(closure);
        out.insert(out.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

TEST(SvgImport, AnEmbeddedPngBecomesRasterArtAndABrokenOneIsLeftOut) {
  std::vector<uint8_t> png = TwoPixelPng();
  // Half the bytes still make valid base64, so the fault lies in the PNG data and not in its
  // encoding.
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  auto doc = ImportSvg(R"(<svg width="10" height="10"><image id="whole" width="4" height="2" href="data:image/png;base64,)" +
                       EncodeBase64(png) + R"("/><image id="cut" href="data:image/png;base64,)" + EncodeBase64(cut) +
                       R"("/></svg>)");
  const Art* whole = Named(*doc, "whole");
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->kind(), ArtKind::Raster);
  // The raster keeps the PNG's own 2 by 1 pixels; the element's 4 by 2 is only its size on the
  // page.
  EXPECT_EQ(whole->raster().width, 2);
  EXPECT_EQ(whole->raster().height, 1);
  // Colours are not premultiplied here: the second pixel is alpha 128 with blue at 255.
  EXPECT_EQ(whole->raster().pixels, (std::vector<uint8_t>{255, 255, 0, 0, 128, 0, 0, 255}));  // alpha first
  EXPECT_EQ(Named(*doc, "cut"), nullptr);
}

TEST(SvgImport, BoundingBoxGradientsRunDownFromTheTopEdge) {
  // In the file's y-down space the box's top edge is its smallest y; on the page it is the largest.
  auto doc = ImportSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
    <defs><linearGradient id="down" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient></defs>
    <rect id="box" x="10" y="5" width="20" height="10" fill="url(#down)"/>
  </svg>)svg");
  const Art* box = Named(*doc, "box");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->style().fill.kind, Color::Kind::Gradient);
  // The matrix takes the box's unit square to the page: (0, 0) becomes (10, 50 - 5) = (10, 45),
  // and (0, 1) becomes (10, 50 - 15) = (10, 35). A missing flip would swap the two ends.
  const Point from = box->style().fill.matrix.Apply(box->style().fill.origin);
  const Point to = box->style().fill.matrix.Apply({0, 1});
  EXPECT_NEAR(from.x, 10, 1e-9);
  EXPECT_NEAR(from.y, 45, 1e-9);
  EXPECT_NEAR(to.x, 10, 1e-9);
  EXPECT_NEAR(to.y, 35, 1e-9);
}

TEST(SvgImport, WhatIsNoSvgIsRefused) {
  // Well-formed XML with the wrong root and XML that does not parse give different messages, so
  // each is checked for its own wording.
  EXPECT_NE(pexa_test::ThrownMessage([] { ImportSvg("<html/>"); }).find("its root is no <svg> element"),
            std::string::npos);
  EXPECT_NE(pexa_test::ThrownMessage([] { ImportSvg("<svg"); }).find("not an SVG file"), std::string::npos);
  // A path whose data breaks off keeps what came before the fault.
  auto doc = ImportSvg(R"(<svg width="10" height="10"><path id="p" d="M0,0 L5,0 L5,5 Q oops"/></svg>)");
  // One segment for the M and one for each L; the broken Q adds none and does not make the import
  // throw.
  EXPECT_EQ(Named(*doc, "p")->segments.size(), 3u);
}

}  // namespace
