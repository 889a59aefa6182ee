// VD Fill Batch's native barcodes against an independent codec: ZXing-C++ encodes a version-1 QR
// code, an EAN-13 and a Code 128, their module grids go to the panel's "barcodeGeom", the drawn
// modules must give each grid back exactly, and the rendered document must decode to each
// payload again.
#define ZX_USE_UTF8
#include <BitMatrix.h>
#include <MultiFormatWriter.h>
#include <ReadBarcode.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simhost/render/renderer.h"
#include "tests/batch/batch_host_test.h"

namespace {

using simhost::ArtId;
using simhost::ArtKind;
using Grid = std::vector<std::vector<int>>;

// The placeholder "Code" is 100 x 50 with no fill, so the modules are drawn black.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Code", "closed": true, "style": {"fill": "none"},
     "segments": [{"p": [0, 0]}, {"p": [100, 0]}, {"p": [100, 50]}, {"p": [0, 50]}]}]}]})";

struct Symbol {
  const char* name;
  ZXing::BarcodeFormat format;
  std::string payload;
  bool qr;
  int quietModules;  // the quiet zone the symbology asks for on each side
};

const Symbol kSymbols[] = {
    {"QR version 1", ZXing::BarcodeFormat::QRCode, "PEXA-0042", true, 4},
    {"EAN-13", ZXing::BarcodeFormat::EAN13, "4006381333931", false, 11},
    {"Code 128", ZXing::BarcodeFormat::Code128, "Pexa-128/x", false, 10},
};

// The symbol's modules, rows top down, without a margin.
Grid Encode(const Symbol& s) {
  const ZXing::BitMatrix m = ZXing::MultiFormatWriter(s.format).setMargin(0).encode(s.payload, 0, 0);
  Grid grid(static_cast<size_t>(m.height()), std::vector<int>(static_cast<size_t>(m.width()), 0));
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = m.get(x, y);
  return grid;
}

// {"w":W,"h":H,"rects":[[x,y,w,1],...]}, a rectangle per run of dark modules in a row.
std::string GeometryJson(const Grid& grid) {
  std::string rects;
  for (size_t r = 0; r < grid.size(); ++r)
    for (size_t c = 0; c < grid[r].size();) {
      if (!grid[r][c]) {
        ++c;
        continue;
      }
      size_t end = c;
      while (end < grid[r].size() && grid[r][end]) ++end;
      if (!rects.empty()) rects += ',';
      rects += '[';
      for (size_t v : {c, r, end - c}) rects += std::to_string(v) + ',';
      rects += "1]";
      c = end;
    }
  return R"({"w":)" + std::to_string(grid.front().size()) + R"(,"h":)" + std::to_string(grid.size()) +
         R"(,"rects":[)" + rects + "]}";
}

// Where module (0, 0)'s top-left corner lands and how large a module is: a QR code square and
// centred in the placeholder, a 1-D code stretched over it.
struct Placement {
  double ox, oy, sx, sy;
};
Placement PlacementOf(const Symbol& s, const Grid& grid) {
  if (s.qr) {
    const double m = 50.0 / static_cast<double>(grid.size());
    return {25, 50, m, m};
  }
  return {0, 50, 100.0 / static_cast<double>(grid.front().size()), 50.0 / static_cast<double>(grid.size())};
}

class VdFillDecodeTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }

  // Fills one row binding the symbol's grid to "Code"; answers the drawn compound path.
  ArtId Draw(const Symbol& s, const Grid& grid) {
    const std::string reply =
        Ask("VD Fill Batch", std::string(R"({"bindings":[{"type":")") + (s.qr ? "qrcode" : "barcode") +
                                 R"(","objectName":"Code","colIndex":0}],"rows":[{"values":[")" + s.payload +
                                 R"("],"barcodeGeom":{"0":)" + GeometryJson(grid) + R"(}}],"rowOffsets":[[0,0]]})");
    EXPECT_EQ(reply, R"({"type":"success","msg":"ok","data":{"rows":1,"duplicated":0,"textFilled":0,)"
                     R"("placeholders":{},"barcodesDrawn":["0:0"],"durationMs":D}})");
    const simhost::Document& d = doc();
    std::vector<ArtId> compounds;
    for (ArtId id : d.art(d.layers().front().group)->children())
      if (d.art(id)->kind() == ArtKind::CompoundPath) compounds.push_back(id);
    EXPECT_EQ(compounds.size(), 1u);
    return compounds.empty() ? ArtId::None : compounds.front();
  }

  // The drawn modules mapped back through the placement into a grid of the symbol's size.
  Grid GridBack(ArtId compound, const Placement& p, size_t rows, size_t cols) {
    const simhost::Document& d = doc();
    Grid grid(rows, std::vector<int>(cols, 0));
    for (ArtId id : d.art(compound)->children()) {
      const simhost::Art& path = *d.art(id);
      EXPECT_EQ(path.segments.size(), 4u);
      if (path.segments.size() != 4) continue;
      const double x0 = (path.segments[0].p.x - p.ox) / p.sx, y0 = (p.oy - path.segments[0].p.y) / p.sy;
      const double x1 = (path.segments[2].p.x - p.ox) / p.sx, y1 = (p.oy - path.segments[2].p.y) / p.sy;
      const long c0 = std::lround(x0), r0 = std::lround(y0), c1 = std::lround(x1), r1 = std::lround(y1);
      EXPECT_NEAR(x0, c0, 1e-9);
      EXPECT_NEAR(y0, r0, 1e-9);
      EXPECT_NEAR(x1, c1, 1e-9);
      EXPECT_NEAR(y1, r1, 1e-9);
      for (long r = std::min(r0, r1); r < std::max(r0, r1); ++r)
        for (long c = std::min(c0, c1); c < std::max(c0, c1); ++c) {
          if (r < 0 || c < 0 || r >= static_cast<long>(rows) || c >= static_cast<long>(cols)) {
            ADD_FAILURE() << "module outside the grid";
            continue;
          }
          grid[static_cast<size_t>(r)][static_cast<size_t>(c)] += 1;
        }
    }
    return grid;
  }
};

TEST_F(VdFillDecodeTest, EncodedGridsAreDrawnModuleForModule) {
  for (const Symbol& s : kSymbols) {
    SCOPED_TRACE(s.name);
    Open(kDocument);
    const Grid grid = Encode(s);
    if (s.qr) {
      ASSERT_EQ(grid.size(), 21u) << "version 1";
      ASSERT_EQ(grid.front().size(), 21u);
    }
    const ArtId compound = Draw(s, grid);
    const Placement p = PlacementOf(s, grid);
    const Grid back = GridBack(compound, p, grid.size(), grid.front().size());
    EXPECT_EQ(back, grid) << "each dark module drawn once, nothing else";
    if (s.qr) {
      // Read with the page's y axis the wrong way round, the modules no longer match.
      const Grid flipped = GridBack(compound, {p.ox, 0, p.sx, -p.sy}, grid.size(), grid.front().size());
      EXPECT_NE(flipped, grid);
    }
  }
}

TEST_F(VdFillDecodeTest, TheRenderedDocumentDecodesToEachPayload) {
  for (const Symbol& s : kSymbols) {
    SCOPED_TRACE(s.name);
    Open(kDocument);
    const Grid grid = Encode(s);
    (void)Draw(s, grid);
    const Placement p = PlacementOf(s, grid);
    // Four pixels a module, the symbol and its quiet zone on white.
    const double width = p.sx * static_cast<double>(grid.front().size());
    const double height = s.qr ? width : 50;
    const double quiet = p.sx * s.quietModules;
    simhost::RenderOptions options;
    options.pixelsPerPoint = 4 / p.sx;
    options.area = simhost::Rect{p.ox - quiet, p.oy + quiet, p.ox + width + quiet, p.oy - height - quiet};
    simhost::Surface surface = simhost::RenderDocument(doc(), options);
    cairo_surface_t* image = surface.get();
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    EXPECT_NEAR(w, (grid.front().size() + 2.0 * s.quietModules) * 4, 1);
    // Cairo's ARGB32 is native-endian: blue, green, red, alpha in memory here.
    const ZXing::ImageView view(cairo_image_surface_get_data(image), w, h, ZXing::ImageFormat::BGRX,
                                cairo_image_surface_get_stride(image));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(s.format));
    ASSERT_TRUE(result.isValid()) << "nothing decoded from " << w << " x " << h << " pixels";
    EXPECT_EQ(result.format(), s.format);
    EXPECT_EQ(result.text(), s.payload);
  }
}

}  // namespace
