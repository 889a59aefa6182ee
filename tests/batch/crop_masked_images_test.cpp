// Crop Masked Images as the panel sends it: images under clipping masks cropped to what the
// masks show (the coverage drawn by the host), the new image verified and given the old one's
// note, overprint and selection, every temporary object gone, the images left alone with their
// reasons, and a failure after a change undone through the host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/pixel_geometry.h"
#include "sdk/suites/ai_raster.h"
#include "sdk/suites/ai_undo.h"
#include "simhost/document/attributes.h"
#include "simhost/io/base64.h"
#include "simhost/suites/placed_hooks.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;

// The code the tests make a suite function return. Replies quote it in decimal, so the expected
// failure texts carry "(SDK 1313820741)".
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741

// Byte i is 1 + (i * 29 + seed) % 250, so the values start 1, 30, 59 and stay within 1 to 250. No
// source byte is 0 or 255, which keeps copied colour distinct from cleared pixels and from full
// alpha.
std::string Pixels(size_t bytes, int seed = 0) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(1 + (i * 29 + seed) % 250);
  return simhost::EncodeBase64(out);
}

// A w x h image whose pixels are `size` points, its top-left corner at (x, top).
std::string Image(const std::string& name, int w, int h, double size, double x, double top, int space = 1,
                  int bits = 24, const std::string& extra = "") {
  // Whole-byte depths take bits / 8 bytes a pixel, so 48 bits give 6. One-bit rows are padded to
  // whole bytes instead: a row of 10 pixels takes 2 bytes, and 10 rows take 20.
  const int channels = bits == 1 ? 0 : bits / 8;
  const size_t bytes = bits == 1 ? static_cast<size_t>((w + 7) / 8) * h : static_cast<size_t>(w) * h * channels;
  // The fourth matrix entry is negative, so pixel rows run down the page from `top`. `extra` is
  // pasted in as raw JSON and must end with a comma when it is not empty.
  return R"({"kind": "raster", "name": ")" + name + R"(", )" + extra + R"("matrix": [)" + std::to_string(size) +
         ", 0, 0, " + std::to_string(-size) + ", " + std::to_string(x) + ", " + std::to_string(top) +
         R"(], "image": {"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
         R"(, "colorSpace": )" + std::to_string(space) + R"(, "bitsPerPixel": )" + std::to_string(bits) +
         R"(, "pixels": ")" + Pixels(bytes) + R"("}})";
}

// Draws the circle as four cubic curves, counterclockwise from the rightmost point; a handle
// length of 0.5522847498 of the radius is the usual approximation of a quarter arc. Replacing
// `extra` also drops the clip flag.
std::string Circle(double cx, double cy, double r, const std::string& extra = R"("clip": true, )") {
  const double k = 0.5522847498 * r;
  // Handles are absolute page positions, not offsets from the anchor.
  auto seg = [&](double x, double y, double ix, double iy, double ox, double oy) {
    return "{\"p\": [" + std::to_string(x) + ", " + std::to_string(y) + "], \"in\": [" + std::to_string(ix) + ", " +
           std::to_string(iy) + "], \"out\": [" + std::to_string(ox) + ", " + std::to_string(oy) + "]}";
  };
  return R"({"kind": "path", "name": "Mask", )" + extra + R"("closed": true, "segments": [)" +
         seg(cx + r, cy, cx + r, cy - k, cx + r, cy + k) + ", " + seg(cx, cy + r, cx + k, cy + r, cx - k, cy + r) +
         ", " + seg(cx - r, cy, cx - r, cy + k, cx - r, cy - k) + ", " + seg(cx, cy - r, cx - k, cy - r, cx + k, cy - r) +
         "]}";
}

// The order is left, bottom, right, top. The corners carry no handles, so the sides are straight.
// Passing another `extra` removes the clip flag and leaves an ordinary path, which the request
// checks use.
std::string Rect(double l, double b, double r, double t, const std::string& extra = R"("clip": true, )") {
  return R"({"kind": "path", "name": "Mask", )" + extra + R"("closed": true, "segments": [{"p": [)" +
         std::to_string(l) + ", " + std::to_string(b) + "]}, {\"p\": [" + std::to_string(r) + ", " +
         std::to_string(b) + "]}, {\"p\": [" + std::to_string(r) + ", " + std::to_string(t) + "]}, {\"p\": [" +
         std::to_string(l) + ", " + std::to_string(t) + "]}]}";
}

// The mask goes in as the first child, ahead of the content it clips. The group is selected unless
// `extra` says otherwise, so a nested group passes an empty string to be reached only through its
// selected parent.
std::string ClipGroup(const std::string& name, const std::string& mask, const std::string& content,
                      const std::string& extra = R"("selected": true, )") {
  return R"({"kind": "group", "name": ")" + name + R"(", "clipped": true, )" + extra + R"("children": [)" + mask +
         ", " + content + "]}";
}

// `extra` lands between the artboards and the layers, so it must hold complete top-level entries
// with a trailing comma, as the stories of the text mask case do.
std::string DocumentOf(const std::string& art, const std::string& extra = "") {
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],)" +
         extra + R"("layers": [{"name": "L1", "art": [)" + art + "]}]}";
}

// Failures of this command share one prefix, so callers pass just the part that follows it.
std::string Error(const std::string& text) { return R"({"type":"error","msg":"按蒙版裁切失败：)" + text + R"("})"; }

class CropMaskedImagesTest : public pexa_test::BatchHostTest {
 protected:
  // The reference points into the live document. A crop replaces the image's art, so look the id
  // up again after a request instead of keeping an earlier reference.
  const simhost::Art& ArtOf(ArtId id) { return *doc().art(id); }
  // Every raster of the document, in walk order.
  std::vector<ArtId> Rasters() {
    std::vector<ArtId> out;
    doc().ForEachArtAndLayerGroup([&](const simhost::Art& a) {
      if (a.kind() == ArtKind::Raster) out.push_back(a.id());
    });
    return out;
  }
  // Counts art of every kind. Swapping one image for one new image leaves the number as it was, so
  // a leftover temporary object shows up as a difference.
  size_t ArtCount() {
    size_t n = 0;
    doc().ForEachArtAndLayerGroup([&](const simhost::Art&) { ++n; });
    return n;
  }
};

TEST_F(CropMaskedImagesTest, ACircularMaskLeavesItsDiscOpaqueAndEverythingElseTransparent) {
  Open(DocumentOf(ClipGroup("Clip", Circle(50, 50, 40),
                            Image("Photo", 100, 100, 1, 0, 100, 1, 24, R"("note": "hero", "overprint": true, "selected": true, )"))));
  // Copied rather than referenced, because the crop removes the original image and its pixels are
  // still needed for the comparison below.
  const std::vector<uint8_t> source = ArtOf(Rasters()[0]).raster().pixels;
  const size_t before = ArtCount();
  // The disc spans 10 to 90 both ways, so 80 x 80 of the 100 x 100 pixels stay. The other 3600 are
  // 0.0036 megapixels, or 36 percent.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"),
            R"({"data":{"cropped":1,"embedded":0,"reasons":[],"removedMegapixels":0.0036,"removedPercent":36,)"
            R"("skipped":0,"total":1},"type":"success"})");
  ASSERT_EQ(Rasters().size(), 1u);
  const simhost::Art& made = ArtOf(Rasters()[0]);
  const simhost::RasterImage& r = made.raster();
  EXPECT_EQ(r.width, 80);
  EXPECT_EQ(r.height, 80);
  EXPECT_EQ(r.colorSpace, kAlphaRGBColorSpace);
  EXPECT_EQ(r.bitsPerPixel, 32);
  // The scale stays at one point a pixel and just the origin moves, to the window's top-left
  // corner at (10, 90), so the kept pixels are not resampled.
  EXPECT_EQ(r.matrix, (simhost::Matrix{1, 0, 0, -1, 10, 90}));
  EXPECT_EQ(made.note, "hero");
  EXPECT_TRUE(r.overprint);
  EXPECT_EQ(simhost::UserAttributes(doc(), made, kArtSelected), uint32_t{kArtSelected});
  EXPECT_EQ(ArtCount(), before);  // the original went, no temporary group, copy or raster stayed
  int inside = 0, outside = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      const double px = 10 + x, py = 90 - y;  // the pixel's top-left corner on the page
      double nearest = 0, farthest = 0;
      // Clamping the centre into the pixel's square gives the square's closest point. For x = 0, y
      // = 40 that is 39 points away while the farthest corner is about 40.01, so this edge pixel
      // fits neither test below and is left unchecked.
      const double nx = std::clamp(50.0, px, px + 1) - 50, ny = std::clamp(50.0, py - 1, py) - 50;
      nearest = std::hypot(nx, ny);
      for (double cx : {px, px + 1})
        for (double cy : {py - 1, py}) farthest = std::max(farthest, std::hypot(cx - 50, cy - 50));
      const uint8_t* p = &r.pixels[(static_cast<size_t>(y) * 80 + x) * 4];
      // The source has three bytes a pixel and the result four. The offset of 10 rows and 10
      // columns undoes the crop.
      const uint8_t* s = &source[(static_cast<size_t>(y + 10) * 100 + x + 10) * 3];
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      // When even the farthest corner is within the radius, the whole pixel lies in the disc. It
      // must be fully opaque, with alpha in the first byte and the source colour unchanged after
      // it.
      if (farthest < 40) {
        ++inside;
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(std::vector<uint8_t>(p + 1, p + 4), std::vector<uint8_t>(s, s + 3));
      } else if (nearest > 42) {  // past the footprint grown by a raster pixel and the antialiased edge
        ++outside;
        // Colour is cleared along with alpha, so hidden image content does not survive in the
        // transparent pixels.
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(4, 0));
      }
    }
  // Keeps the loop from passing with nothing checked. The disc covers about 5027 of the 6400
  // pixels, and the bounds leave room for the skipped edge.
  EXPECT_GT(inside, 4500);
  EXPECT_GT(outside, 800);
  EXPECT_NE(Log().find("crop contour pixels=80x80 readCalls=1 ms setup/render/read/map="), std::string::npos) << Log();
}

TEST_F(CropMaskedImagesTest, AMarginKeepsThePixelsWithinItOutsideTheMask) {
  // Quarter-point pixels: the mask is drawn at 288 ppi.
  Open(DocumentOf(ClipGroup("Clip", Rect(20, 20, 80, 80), Image("Photo", 400, 400, 0.25, 0, 100))));
  // The first 34 characters end just after the embedded count, so the removed figures are not
  // compared here.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":2})").substr(0, 34), R"({"data":{"cropped":1,"embedded":0,)");
  const simhost::RasterImage& r = ArtOf(Rasters()[0]).raster();
  // 2 mm is 5.669 points: the window runs from 14.25 to 85.75 points, pixels 57 to 343.
  EXPECT_EQ(r.width, 286);
  // The window is rounded outward to whole pixels: 14.331 / 0.25 = 57.3 goes down to 57, and
  // 85.669 / 0.25 = 342.7 goes up to 343, which leaves 286.
  EXPECT_EQ(r.height, 286);
  EXPECT_EQ(r.matrix, (simhost::Matrix{0.25, 0, 0, -0.25, 14.25, 85.75}));
  auto alpha = [&](double x, double y) {  // the pixel at that point of the page
    // Truncation picks the pixel holding the point. For (50, 85.1) it is column 143, row 2,
    // counted from the window's top-left corner.
    const auto px = static_cast<size_t>((x - 14.25) / 0.25), py = static_cast<size_t>((85.75 - y) / 0.25);
    return r.pixels[(py * 286 + px) * 4];
  };
  EXPECT_EQ(alpha(50, 85.1), 255);   // 5.1 points above the mask
  EXPECT_EQ(alpha(14.6, 50), 255);   // 5.4 points left of it
  EXPECT_EQ(alpha(50, 50), 255);
  // A square margin would keep this point. Measured from the mask's corner at (20, 80) it is about
  // 8.06 points away, more than the 5.669 allowed.
  EXPECT_EQ(alpha(14.3, 85.7), 0);   // the corner lies past the round stroke
  EXPECT_EQ(alpha(15.0, 85.0), 0);  // 6.7 points from the mask's corner
}

TEST_F(CropMaskedImagesTest, ResolutionFollowsTheImagesPixels) {
  struct Case {
    double size;
    int pixels;
    // The trailing space ends the height, so "40x40 " cannot match a longer number such as 40x400.
    std::string line;
  };
  // 0.1 point pixels at 720 ppi, 0.01 at 2400 (the cap), 100 at 1: the mask is a fifth of the
  // image wide, 4, 0.4 and 160 points.
  const std::vector<Case> cases = {{0.1, 100, "pixels=40x40 "}, {0.01, 100, "pixels=14x14 "}, {100, 4, "pixels=3x3 "}};
  // The mask's width in points times ppi / 72, rounded up, gives the contour size: 4 * 720 / 72 =
  // 40, 0.4 * 2400 / 72 = 13.3 becomes 14, and 160 * 1 / 72 = 2.2 becomes 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const double side = c.size * c.pixels;
    Open(DocumentOf(ClipGroup("Clip", Circle(side / 2, side / 2, side * 0.2), Image("Photo", c.pixels, c.pixels, c.size, 0, side))));
    EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})").substr(0, 34), R"({"data":{"cropped":1,"embedded":0,)");
    EXPECT_NE(Log().find("crop contour " + c.line), std::string::npos) << Log();
  }
}

TEST_F(CropMaskedImagesTest, ImagesThatCannotBeCroppedAreCountedByReason) {
  // One image for each cause, with two sharing the depth or colour mode reason. In "Disjoint" the
  // nested masks do not meet, and "Whole" has a mask larger than its image. "Gray" has 8-bit gray
  // pixels, a layout accepted elsewhere, so its colorize entry is what rules it out.
  const std::string art =
      ClipGroup("Disjoint", Rect(0, 0, 10, 10),
                ClipGroup("Inner", Rect(20, 20, 30, 30), Image("Far", 10, 10, 1, 0, 10), "")) + ", " +
      Image("Loose", 10, 10, 1, 0, 10, 1, 24, R"("selected": true, )") + ", " +
      ClipGroup("Text", R"({"kind": "text", "name": "Word", "story": 0, "clip": true})", Image("Behind", 10, 10, 1, 0, 10)) +
      ", " + ClipGroup("Tinted", Rect(2, 2, 8, 8), Image("Gray", 10, 10, 1, 0, 10, 0, 8, R"("colorize": {"rgb": [1, 0, 0]}, )")) +
      ", " + ClipGroup("Bits", Rect(2, 2, 8, 8), Image("Bitmap", 10, 10, 1, 0, 10, 0, 1)) + ", " +
      ClipGroup("Whole", Rect(-5, -5, 15, 15), Image("Covered", 10, 10, 1, 0, 10)) + ", " +
      ClipGroup("Linked", Rect(2, 2, 8, 8),
                R"({"kind": "placed", "name": "Link", "file": "photo.png", "matrix": [1, 0, 0, -1, 0, 10], )"
                R"("image": {"width": 10, "height": 10, "colorSpace": 1, "bitsPerPixel": 24, "pixels": ")" +
                    Pixels(300) + R"("}})");
  Open(DocumentOf(art, R"("stories": [{"text": "label"}],)"));
  const std::string before = Written();
  // The reply does not follow document order: the reason counted twice comes first, and those
  // counted once follow in the code point order of their text.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"),
            R"({"data":{"cropped":0,"embedded":0,"reasons":[)"
            R"({"count":2,"reason":"位深或颜色模式不支持"},)"
            R"({"count":1,"reason":"无需裁切"},)"
            R"({"count":1,"reason":"没有剪切蒙版"},)"
            R"({"count":1,"reason":"蒙版没有交集"},)"
            R"({"count":1,"reason":"蒙版结构不支持"},)"
            R"({"count":1,"reason":"链接图片未勾选"}],)"
            R"("removedMegapixels":0,"removedPercent":0,"skipped":7,"total":7},"type":"success"})");
  EXPECT_EQ(Written(), before);

  // With linked images asked for, one whose file holds several objects leaves no copy behind.
  host().Service<simhost::PlacedHooks>().multiObjectFiles.insert("photo.png");
  // The link now gets past the option check and fails later, at embedding. The document must still
  // be written out exactly as before, so a partial copy may not remain.
  const std::string reply = Ask("Crop Masked Images", R"({"marginMm":0,"includeLinked":true})");
  EXPECT_NE(reply.find(R"({"count":1,"reason":"链接图片含多层内容"})"), std::string::npos) << reply;
  EXPECT_EQ(Written(), before);
}

TEST_F(CropMaskedImagesTest, SixteenBitImagesAreLeftAloneWithTheirReason) {
  // RGB, gray and alpha RGB at 16 bits a channel, each masked to a part of itself.
  Open(DocumentOf(ClipGroup("Rgb16", Rect(2, 2, 8, 8), Image("Deep", 10, 10, 1, 0, 10, 1, 48)) + ", " +
                  ClipGroup("Gray16", Rect(2, 2, 8, 8), Image("DeepGray", 10, 10, 1, 0, 10, 0, 16)) + ", " +
                  ClipGroup("Argb16", Rect(2, 2, 8, 8), Image("DeepArgb", 10, 10, 1, 0, 10, 17, 64)) + ", " +
                  ClipGroup("Rgb8", Rect(2, 2, 8, 8), Image("Photo", 10, 10, 1, 0, 10))));
  // 10 x 10 pixels at 6 bytes each; this confirms that the fixture really holds 16-bit data before
  // the refusal is judged.
  ASSERT_EQ(ArtOf(Named("Deep")).raster().pixels.size(), 600u);
  // Only the 8-bit image shrinks, from 100 pixels to 36. The 64 percent is taken over that image
  // alone; counting the three skipped ones would make it 16.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"),
            R"({"data":{"cropped":1,"embedded":0,"reasons":[{"count":3,"reason":"位深或颜色模式不支持"}],)"
            R"("removedMegapixels":6.4e-05,"removedPercent":64,"skipped":3,"total":4},"type":"success"})");
  for (const char* name : {"Deep", "DeepGray", "DeepArgb"}) EXPECT_EQ(ArtOf(Named(name)).raster().width, 10) << name;
}

TEST_F(CropMaskedImagesTest, ALinkedImageIsCroppedThroughAnEmbeddedCopy) {
  Open(DocumentOf(ClipGroup("Linked", Rect(2, 2, 8, 8),
                            R"({"kind": "placed", "name": "Link", "file": "photo.png", "matrix": [1, 0, 0, -1, 0, 10], )"
                            R"("image": {"width": 10, "height": 10, "colorSpace": 1, "bitsPerPixel": 24, "pixels": ")" +
                                Pixels(300) + R"("}})")));
  // The same 6 x 6 window as for an embedded image, but the reply also counts the embedding.
  // Afterwards one raster is left and no placed art.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0,"includeLinked":true})"),
            R"({"data":{"cropped":1,"embedded":1,"reasons":[],"removedMegapixels":6.4e-05,"removedPercent":64,)"
            R"("skipped":0,"total":1},"type":"success"})");
  ASSERT_EQ(Rasters().size(), 1u);
  EXPECT_EQ(ArtOf(Rasters()[0]).raster().width, 6);
  size_t placed = 0;
  doc().ForEachArtAndLayerGroup([&](const simhost::Art& a) { placed += a.kind() == ArtKind::Placed ? 1 : 0; });
  EXPECT_EQ(placed, 0u);
}

TEST_F(CropMaskedImagesTest, SourcesHoldEightBitChannelsAndAtMostAHundredThousandPixelsASide) {
  struct Case {
    int16_t space, bits;
    int channels;
  };
  // A count of 0 means the layout is refused. Alpha is included in the count, so 32-bit alpha RGB
  // gives 4 where plain RGB gives 3.
  for (const Case& c : {Case{0, 8, 1}, Case{1, 24, 3}, Case{2, 32, 4}, Case{16, 16, 2}, Case{17, 32, 4},
                        Case{18, 40, 5}, Case{1, 48, 0}, Case{0, 16, 0}, Case{0, 1, 0}, Case{3, 24, 0}, Case{4, 8, 0}}) {
    AIRasterRecord r{};
    r.colorSpace = c.space;
    r.bitsPerPixel = c.bits;
    EXPECT_EQ(pexa::RasterChannelCount(r), c.channels) << c.space << " / " << c.bits;
  }
  for (int32_t width : {100000, 100001}) {
    SCOPED_TRACE(width);
    // The mask is taller than the one-pixel strip and covers 10 points of its length, so the crop
    // only shortens the image.
    Open(DocumentOf(ClipGroup("Clip", Rect(10, -5, 20, 5), Image("Strip", 1, 1, 1, 0, 0.5))));
    simhost::RasterImage& r = doc().art(Rasters()[0])->raster();
    // The image is widened in place, which avoids writing about 300,000 pixel bytes into the JSON.
    // Width and buffer must change together, at three bytes a pixel.
    r.width = width;
    r.pixels.assign(static_cast<size_t>(width) * 3, 7);
    const std::string reply = Ask("Crop Masked Images", R"({"marginMm":0})");
    // 100000 is the last accepted width; one pixel more is skipped with a reason instead of
    // failing the request.
    if (width == 100000)
      EXPECT_EQ(reply.substr(0, 34), R"({"data":{"cropped":1,"embedded":0,)");
    else
      EXPECT_NE(reply.find(R"({"count":1,"reason":"图片像素尺寸不支持"})"), std::string::npos) << reply;
  }
}

TEST_F(CropMaskedImagesTest, RequestsAndSelectionsAreCheckedFirst) {
  Open(DocumentOf(Rect(0, 0, 10, 10, R"("selected": true, )")));
  struct Case {
    std::string request, reply;
  };
  // A probe answers even with a margin that is out of range. Otherwise fields and range come
  // before the selection: 1000 is still valid, so that request gets as far as finding no image in
  // the selected path.
  const std::vector<Case> cases = {
      {R"({"probe":true})", R"({"type":"success","data":{"protocol":1}})"},
      {R"({"probe":true,"marginMm":-5})", R"({"type":"success","data":{"protocol":1}})"},
      {R"({"marginMm":1001})", Error("裁切保留值须为 0–1000 mm")},
      {R"({"marginMm":-0.5})", Error("裁切保留值须为 0–1000 mm")},
      {R"({"marginMm":1,"extra":1})", Error("Unknown field: extra")},
      {R"({"marginMm":"1"})", Error("Expected number")},
      {R"({"marginMm":1000})", Error("选区中没有图片")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Ask("Crop Masked Images", c.request), c.reply);
  }
  // With nothing selected the message differs from the one for a selection without images.
  doc().SetSelected(doc().FindByName("Mask").front(), false);
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"), Error("请选择带剪切蒙版的图片或编组"));
}

TEST_F(CropMaskedImagesTest, AFailureAfterTheFirstCropUndoesTheBatch) {
  const std::string art = ClipGroup("One", Rect(2, 2, 8, 8), Image("A", 10, 10, 1, 0, 10)) + ", " +
                          ClipGroup("Two", Rect(2, 2, 8, 8), Image("B", 10, 10, 1, 0, 10));
  Open(DocumentOf(art));
  const std::string before = Written();
  // The second image's band write fails: the first image was cropped already.
  suites().SetFunctionFailureAt(kAIRasterSuite, kAIRasterSuiteVersion, 9, kRefused, 2);
  // By the time "B" fails, "A" has already been replaced, so the equal documents below show that
  // finished crops are rolled back too.
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"),
            Error("写入裁切像素失败 (SDK 1313820741)；本批修改已撤销"));
  EXPECT_EQ(Written(), before);
  EXPECT_NE(Log().find("按蒙版裁切失败：写入裁切像素失败 (SDK 1313820741)；本批修改已撤销"), std::string::npos);

  // The write failure is armed again for a second request, and now the undo suite refuses as well.
  // The reply must then tell the user to undo by hand and inspect the document, not claim that the
  // batch was reverted.
  suites().SetFunctionFailureAt(kAIRasterSuite, kAIRasterSuiteVersion, 9, kRefused, 2);
  suites().SetFunctionFailure(kAIUndoSuite, kAIUndoSuiteVersion8, 1, kRefused);
  EXPECT_EQ(Ask("Crop Masked Images", R"({"marginMm":0})"),
            Error("写入裁切像素失败 (SDK 1313820741)；自动恢复失败，请立即撤销并检查文档"));
}

}  // namespace
