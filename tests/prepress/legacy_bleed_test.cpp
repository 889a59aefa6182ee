// The older "Bleed" selector driven as the panel drives it, and its stages one by one: the
// lenient request, the cut lines and their hidden state, the band's width and colours, the
// buckets, and the traced paths in the layer "PexaBleed".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "prepress/legacy/bleed_band.h"
#include "prepress/legacy/bleed_request.h"
#include "prepress/legacy/bleed_trace.h"
#include "sdk/suites/ai_path_style.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/suites/raster_channels.h"
#include "simhost/suites/raster_hooks.h"
#include "tests/prepress/craft_host_test.h"

namespace {
using simhost::Json;

// Injected as the host's refusal in the trace tests; those checks look at paths, skip counts and
// layers, and none looks for this value itself.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'
// Points per millimetre, 72 / 25.4, so the default bleed of 2 mm is 5.669 pt.
constexpr double kMm = 2.834645669291339;

// One anchor without handles. std::to_string keeps six decimals, so finer coordinates are rounded.
std::string P(double x, double y) { return R"({"p":[)" + std::to_string(x) + "," + std::to_string(y) + "]}"; }
// Walks the four corners in order without repeating the first; the path's "closed" flag supplies
// the last edge.
std::string Square(double x0, double y0, double side) {
  return P(x0, y0) + "," + P(x0 + side, y0) + "," + P(x0 + side, y0 + side) + "," + P(x0, y0 + side);
}

// The art: a square of `side` at (x0, y0) filled with `fill`, and the cut line over it stroked
// with the spot `spot`; both selected, on the current layer "Art" above the layer "Below".
std::string Sticker(double side = 100, const std::string& fill = R"({"cmyk":[0,1,1,0]})",
                    const std::string& spot = "pexa_cut", const std::string& cutSegments = "",
                    bool cutHidden = false) {
  const double x0 = 100, y0 = 100;
  // Without segments of its own the cut line follows the art's square exactly.
  const std::string cut = cutSegments.empty() ? Square(x0, y0, side) : cutSegments;
  // Layers are listed front first and currentLayer counts from 0, so 1 is "Art". Bounds run left,
  // top, right, bottom with y growing upwards.
  return R"({"format":"pexa-document","version":1,"currentLayer":1,
    "artboards":[{"name":"A","bounds":[0,400,400,0]}],
    "customColors":[{"name":")" + spot + R"(","cmyk":[0,1,0,0],"spot":true}],
    "layers":[{"name":"Top","art":[]},{"name":"Art","art":[
      {"kind":"path","name":"Cut","selected":true,"hidden":)" + (cutHidden ? "true" : "false") +
         R"(,"closed":true,"segments":[)" + cut + R"(],"style":{"stroke":{"custom":")" + spot + R"("}}},
      {"kind":"path","name":"Art","selected":true,"closed":true,"segments":[)" + Square(x0, y0, side) +
         R"(],"style":{"fill":)" + fill + R"(}}]},
      {"name":"Below","art":[]}]})";
}

class LegacyBleedTest : public pexa_test::CraftHostTest {
 protected:
  // The document goes in before the first Start, and later calls in the same test only swap the
  // document, because started_ keeps Start from running twice.
  void Open(const std::string& document) {
    host().OpenDocument(simhost::ReadDocumentJson(document));
    if (!started_) Start();
    started_ = true;
  }
  std::string Bleed(const std::string& request) { return Ask("Bleed", request); }
  // Goes through the saved form of the document, so the checks see what a written file would hold.
  Json Written() { return Json::Parse(simhost::WriteDocumentJson(host().CurrentDocument())); }
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    // The parsed tree needs a name of its own: the loop walks a reference into it, which would
    // dangle if it came from a temporary.
    const Json written = Written();
    for (const Json& layer : written.Find("layers")->AsArray()) names.push_back(layer.Find("name")->AsString());
    return names;
  }
  // The groups of the layer "PexaBleed", front first.
  std::vector<Json> BleedGroups() {
    const Json written = Written();
    for (const Json& layer : written.Find("layers")->AsArray())
      if (layer.Find("name")->AsString() == "PexaBleed" && layer.Find("art") != nullptr)
        return layer.Find("art")->AsArray();
    // Reached when there is no such layer or it has no art list. Only the first layer of that name
    // with art is read.
    return {};
  }
  // Each group, compound path and path counts as one, which the sum in the default run relies on.
  size_t ArtCount() {
    size_t n = 0;
    host().CurrentDocument().ForEachArt([&](const simhost::Art&) { ++n; });
    return n;
  }
  // Reads the live document. It needs an art object named "Cut", which Sticker always makes, since
  // front() on an empty result is undefined.
  bool CutHidden() { return host().CurrentDocument().art(host().CurrentDocument().FindByName("Cut").front())->hidden; }
  simhost::SuiteRegistry& suites() { return host().Suites(); }

 private:
  bool started_ = false;
};

// Even-odd over every member path of a group's compound paths (anchors only: the traced paths
// have straight edges).
bool Covers(const Json& group, double x, double y) {
  // One parity runs over the whole group. For the middle of the sticker, a ray to the right
  // crosses the band's inner and outer edge, two flips, and ends outside.
  bool inside = false;
  for (const Json& compound : group.Find("children")->AsArray())
    for (const Json& path : compound.Find("children")->AsArray()) {
      const Json::Array& s = path.Find("segments")->AsArray();
      // j trails i and starts at the last anchor, so the closing edge is tested too. With no
      // anchors the wrapped start value is never used, as the loop does not run.
      for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++) {
        const double xi = s[i].Find("p")->AsArray()[0].AsNumber(), yi = s[i].Find("p")->AsArray()[1].AsNumber();
        const double xj = s[j].Find("p")->AsArray()[0].AsNumber(), yj = s[j].Find("p")->AsArray()[1].AsNumber();
        // Comparing with > on both ends counts a shared corner once and passes over horizontal
        // edges, so the division never meets yj == yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
      }
    }
  return inside;
}

TEST(BleedRequest, ClampsEveryLimitAndKeepsUnsoundWidths) {
  struct Case {
    const char* payload;
    double bleedPt, innerPt, ppi;
    int32_t maxPixels, bucketShift, maxBuckets, maxPaths;
    const char* spot;
  };
  const double b = 2 * kMm, in = 0.5 * kMm;
  // Values out of range either clamp or fall back to the default. A ppi of 5000 becomes 1200 and
  // maxPixels of 4e7 becomes 25,000,000, but maxPixels of 500,000 and maxPaths of -3 give the
  // defaults. A rasterPpi of 0 still hides ppi, a bleedPt of 0 yields to bleedMm, and an innerPt
  // of 0 is kept.
  const Case cases[] = {
      {"{}", b, in, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"rasterPpi":0,"ppi":600})", b, in, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"ppi":5000})", b, in, 1200, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"ppi":10})", b, in, 72, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"maxPixels":500000})", b, in, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"maxPixels":4e7,"bucketShift":2.5,"maxBuckets":10,"maxPaths":50})", b, in, 300, 25000000, 3, 64, 100,
       "pexa_cut"},
      {R"({"maxPixels":1234567.9,"bucketShift":9,"maxBuckets":1e300,"maxPaths":-3})", b, in, 300, 1234567, 7, 2000,
       3000, "pexa_cut"},
      {R"({"bleedPt":0,"bleedMm":3,"innerMm":1})", 8.503937007874017, kMm, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"bleedPt":4,"bleedMm":3,"innerPt":0,"innerMm":2})", 4, 0, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"bleedPt":1e300,"innerPt":Infinity,"spotName":""})", b, in, 300, 9000000, 4, 640, 3000, "pexa_cut"},
      {R"({"bleedPt":nan,"bleedMm":1e999,"spotName":"Die"})", b, in, 300, 9000000, 4, 640, 3000, "Die"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const pexa::BleedRequest r = pexa::ReadBleedRequest(c.payload);
    // Widths may come from a millimetre conversion, so they are compared within a few rounding
    // steps; the limits below must match exactly.
    EXPECT_DOUBLE_EQ(r.bleedPt, c.bleedPt);
    EXPECT_DOUBLE_EQ(r.innerPt, c.innerPt);
    EXPECT_EQ(r.ppi, c.ppi);
    EXPECT_EQ(r.maxPixels, c.maxPixels);
    EXPECT_EQ(r.bucketShift, c.bucketShift);
    EXPECT_EQ(r.maxBuckets, c.maxBuckets);
    EXPECT_EQ(r.maxPaths, c.maxPaths);
    EXPECT_EQ(r.spotName, c.spot);
  }
}

TEST_F(LegacyBleedTest, DefaultRunTracesTheBandBelowTheCurrentLayer) {
  Open(Sticker());
  // Counted before the run, so that helper art left behind would show in the sum further down.
  const size_t before = ArtCount();
  const std::string reply = Bleed("{}");
  // rfind with position 0 can match only at the start, so this checks the head of the reply
  // without fixing the rest.
  EXPECT_EQ(reply.rfind(R"({"type":"success","msg":"ok","data":{"algorithm":"rur-raster-vector","sourceMode":"cmyk",)", 0),
            0u)
      << reply;
  // The width follows from the geometry: 100 pt plus 5.669 pt on either side is 111.34 pt, which
  // at 300 ppi is 463.9, so 464 pixels. The two paths are the outer and the inner edge of the
  // band.
  for (const char* part : {R"("ppi":300,)", R"("buckets":1,)", R"("bucketShift":4,)", R"("truncated":false})",
                           R"("width":464,)", R"("bleedPaths":2,)"})
    EXPECT_NE(reply.find(part), std::string::npos) << part;
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Top", "Art", "PexaBleed", "Below"}));
  // Making the new layer must not move the user's current layer.
  EXPECT_EQ(host().CurrentDocument().layer(host().CurrentDocument().currentLayer())->name, "Art");
  const std::vector<Json> groups = BleedGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Find("name")->AsString(), "PexaBleed");
  for (const Json& compound : groups[0].Find("children")->AsArray())
    for (const Json& path : compound.Find("children")->AsArray()) {
      const Json::Array& cmyk = path.Find("style")->Find("fill")->Find("cmyk")->AsArray();
      const double expected[4] = {0, 1, 1, 0};
      // Colours pass through 8-bit channels, so one step of 1/255 is allowed.
      for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(cmyk[k].AsNumber(), expected[k], 1.0 / 255);
      // Without even-odd filling the inner outline might be painted over instead of leaving a
      // hole.
      EXPECT_TRUE(path.Find("style")->Find("evenOdd")->AsBool());
    }
  // The band reaches 2 mm out along the edges and round the corners, and leaves the inside open.
  const Json& g = groups[0];
  // Points 1.9 mm out must be covered and points 2.2 mm out must not, which brackets the 2 mm edge
  // without depending on the exact pixel outline.
  EXPECT_TRUE(Covers(g, 150, 100 - 1.9 * kMm));
  EXPECT_TRUE(Covers(g, 100 - 1.9 * kMm, 150));
  // Dividing by the square root of 2 on each axis puts the point 1.9 mm from the corner along the
  // diagonal.
  EXPECT_TRUE(Covers(g, 200 + 1.9 * kMm / std::sqrt(2), 200 + 1.9 * kMm / std::sqrt(2)));
  EXPECT_FALSE(Covers(g, 150, 100 - 2.2 * kMm));
  // This point is only 1.56 mm out on each axis, so a band with square corners would cover it; a
  // rounded one does not.
  EXPECT_FALSE(Covers(g, 200 + 2.2 * kMm / std::sqrt(2), 100 - 2.2 * kMm / std::sqrt(2)));
  EXPECT_FALSE(Covers(g, 150, 150));
  // Nothing made for reading stays: one group more, the cut line shown again.
  EXPECT_EQ(ArtCount(), before + 1 + groups[0].Find("children")->AsArray().size() + 2);
  EXPECT_FALSE(CutHidden());
  // P is 464 x 464. The inside is 416 x 416, as 100 pt at 300 ppi is 416.7 pixels.
  EXPECT_NE(Log().find("bleed diag P=215296 inside=173056 "), std::string::npos);
  EXPECT_NE(Log().find("bleed raster mask type=AGray split_error=0 split=2 maps=2 size=464x464"), std::string::npos);

  // A second run adds a group above the first.
  Bleed("{}");
  // BleedGroups reads a single layer, so finding both groups there shows that the second run used
  // the existing layer again.
  ASSERT_EQ(BleedGroups().size(), 2u);
}

TEST_F(LegacyBleedTest, TheLayerTitleMatchesByteForByte) {
  std::string doc = Sticker();
  // A replace of length 0 inserts, placing the lower-case layer just in front of "Below". Were
  // case ignored, that layer would be reused and no fifth one would appear.
  doc.replace(doc.find(R"({"name":"Below")"), 0, R"({"name":"pexableed","art":[]},)");
  Open(doc);
  Bleed("{}");
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Top", "Art", "PexaBleed", "pexableed", "Below"}));
}

TEST_F(LegacyBleedTest, ThePixelCapLowersTheResolutionAndTheAreaCapRefuses) {
  // With the bleed the side is 1000 pt, or 4167 pixels at 300 ppi, about 17.4 million in all. At
  // 216 ppi it is 3000 x 3000, exactly the default cap of 9,000,000.
  Open(Sticker(988.661));
  const std::string reply = Bleed("{}");
  EXPECT_NE(reply.find(R"("ppi":216,)"), std::string::npos) << reply;

  // Even at 72 ppi, the lowest a request can ask for, this area would hold about 81 million
  // pixels.
  Open(Sticker(9000));
  const size_t before = ArtCount();
  EXPECT_EQ(Bleed("{}"), R"({"type":"error","msg":"bleed area too large"})");
  EXPECT_EQ(ArtCount(), before);
  // Still the three layers of the sticker, so the refusal came without leaving a "PexaBleed"
  // layer.
  EXPECT_EQ(LayerNames().size(), 3u);
  EXPECT_NE(Log().find("bleed fail: bleed area too large"), std::string::npos);
}

TEST_F(LegacyBleedTest, FailuresTellThePanelAndLeaveTheCutLineAsItWas) {
  struct Case {
    const char* what;
    std::string document;
    const char* request;
    const char* reply;
  };
  // Two points enclose no area even though Sticker marks the path closed, so the mask has no
  // inside.
  const std::string line = P(100, 100) + "," + P(200, 200);
  const Case cases[] = {
      {"no cut spot", Sticker(100, R"({"cmyk":[0,1,1,0]})", "Other"), "{}",
       R"({"type":"error","msg":"pexa_cut spot path not found"})"},
      {"another spot asked", Sticker(), R"({"spotName":"Die"})",
       R"({"type":"error","msg":"pexa_cut spot path not found"})"},
      {"an open straight cut", Sticker(100, R"({"cmyk":[0,1,1,0]})", "pexa_cut", line), "{}",
       R"({"type":"error","msg":"cut mask is empty or not closed"})"},
      {"white inside", Sticker(100, R"({"cmyk":[0,0,0,0]})"), "{}",
       R"({"type":"error","msg":"no usable source color inside cut mask"})"},
      {"a hidden cut line, whose mask copy shows nothing", Sticker(100, R"({"cmyk":[0,1,1,0]})", "pexa_cut", "", true),
       "{}", R"({"type":"error","msg":"cut mask is empty or not closed"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.document);
    // Remembered for each case because the last one starts hidden: the run must restore the
    // earlier state, not simply show the line.
    const bool hidden = CutHidden();
    const size_t before = ArtCount();
    EXPECT_EQ(Bleed(c.request), c.reply);
    EXPECT_EQ(CutHidden(), hidden);
    EXPECT_EQ(ArtCount(), before);
    EXPECT_EQ(LayerNames().size(), 3u);
  }
  Open(Sticker());
  // The document is sound here and only the selection is missing, so the failure comes from the
  // selection check.
  host().CurrentDocument().DeselectAll();
  EXPECT_EQ(Bleed(""), R"({"type":"error","msg":"please select artwork and pexa_cut line"})");
  EXPECT_NE(Log().find("bleed fail: please select artwork and pexa_cut line"), std::string::npos);
}

TEST_F(LegacyBleedTest, AFailingCmykRenderingFallsBackToRgb) {
  Open(Sticker());
  // Only this colour type is refused, so the mask and the RGB rendering still work.
  host().Service<simhost::RasterizeHooks>().refuseType = kRasterizeACMYK;
  const std::string reply = Bleed("{}");
  EXPECT_NE(reply.find(R"("sourceMode":"rgb",)"), std::string::npos) << reply;
  // The text spans two log lines, which also pins that the fallback follows directly on the failed
  // rendering.
  EXPECT_NE(Log().find("bleed raster source-cmyk type=ACMYK rasterize_error=1346458189 raster=0\r\n"
                       "bleed source cmyk unavailable err=1346458189 maps=0 size=0x0, fallback rgb"),
            std::string::npos);
  // The band still carries the red of the artwork, through RGB.
  const std::vector<Json> groups = BleedGroups();
  ASSERT_EQ(groups.size(), 1u);
  const Json::Array& cmyk =
      groups[0].Find("children")->AsArray()[0].Find("children")->AsArray()[0].Find("style")->Find("fill")->Find("cmyk")->AsArray();
  // The colour goes to RGB and back, so this asks only for a clearly red fill instead of the 1/255
  // match used for CMYK.
  EXPECT_GT(cmyk[1].AsNumber(), 0.5);
  EXPECT_FALSE(CutHidden());
}

TEST_F(LegacyBleedTest, AMissingSuiteGivesEverySuiteBack) {
  Open(Sticker());
  for (const char* name : {kAIArtSuite, kAIRasterizeSuite, kAIRasterSuite, kAILayerSuite, kSPBlocksSuite}) {
    SCOPED_TRACE(name);
    suites().SetMissingAll(name);
    // Taken after the suite is marked missing and before the run, so any suite acquired ahead of
    // the failing one must be released to get back to this count.
    const int before = suites().Outstanding();
    EXPECT_EQ(host().Script("Bleed", "{}").reply, R"({"type":"error","msg":"Unable to generate bleed"})");
    EXPECT_EQ(suites().Outstanding(), before);
    // Restored before the next name, so that exactly one suite is missing at a time.
    suites().SetMissingAll(name, false);
  }
  EXPECT_EQ(LayerNames().size(), 3u);
}

TEST(BleedBand, MasksAreRefusedWhenAllInOrAllOut) {
  std::vector<uint8_t> bits;
  int64_t inside = 0;
  // A 2 x 2 plane of one value, so a mask made only of these has no edge from which a band could
  // grow.
  auto plane = [](uint8_t v) { return pexa::RasterPlane{std::vector<uint8_t>(4, v), 2, 2}; };
  EXPECT_FALSE(pexa::ReadCutMask({plane(0), plane(128)}, 2, 2, bits, &inside));
  EXPECT_FALSE(pexa::ReadCutMask({plane(255), plane(127)}, 2, 2, bits, &inside));
  pexa::RasterPlane some = plane(0);
  some.pixels[3] = 200;
  // The first plane is 255 throughout, yet only the pixel with 200 in the second counts as inside:
  // the second plane decides.
  EXPECT_TRUE(pexa::ReadCutMask({plane(255), some}, 2, 2, bits, &inside));
  EXPECT_EQ(inside, 1);
  EXPECT_FALSE(pexa::ReadCutMask({}, 2, 2, bits, &inside));
}

TEST(BleedBand, SourceColoursFromRgbAndCmyk) {
  auto planes = [](std::vector<uint8_t> bytes) {
    std::vector<pexa::RasterPlane> out;
    for (uint8_t b : bytes) out.push_back({{b}, 1, 1});
    return out;
  };
  struct Case {
    std::vector<uint8_t> bytes;
    bool rgb;
    bool coloured;
    uint32_t colour;
  };
  // Colours are packed as C, M, Y, K from the top byte down. RGB red gives full magenta and
  // yellow, 0x00FFFF00, and grey 128 becomes black ink alone, 255 - 128 = 127 or 0x7F. In the CMYK
  // rows a fifth byte is the coverage; the last row has none and is still accepted.
  const Case cases[] = {
      {{255, 0, 0}, true, true, 0x00FFFF00},
      {{128, 128, 128}, true, true, 0x0000007F},
      {{0, 0, 0}, true, true, 0x000000FF},
      {{255, 255, 255}, true, false, 0},
      {{2, 2, 2, 1, 255}, false, false, 0},      // paper white: the inks sum below 8
      {{255, 255, 255, 255, 23}, false, false, 0},  // coverage 23
      {{4, 2, 1, 1, 24}, false, true, 0x04020101},  // coverage 24, inks summing to 8
      {{255, 255, 255, 255}, false, true, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    uint32_t colour = 0;
    EXPECT_EQ(pexa::SourcePixelColour(planes(c.bytes), c.rgb, 0, &colour), c.coloured);
    // The colour is compared only for accepted pixels, since a refused one has no result to rely
    // on.
    if (c.coloured) {
      EXPECT_EQ(colour, c.colour);
    }
  }
  uint32_t colour = 0;
  // Pixel 1 of a plane holding one pixel must be refused, not read past its end.
  EXPECT_FALSE(pexa::SourcePixelColour(planes({255, 0, 0}), true, 1, &colour));  // beyond a short plane
}

TEST(BleedBand, TheBandIsEuclideanAndColoursRetryAtTheCutLine) {
  // A 40 x 40 area with an inside square of 10 at (15, 15).
  const int32_t w = 40, h = 40;
  std::vector<uint8_t> bits(w * h, 0);
  for (int y = 15; y < 25; ++y)
    for (int x = 15; x < 25; ++x) bits[y * w + x] = 1;
  std::vector<int32_t> outside;
  // The distance is measured between pixel centres, less one half, rounded up, and kept up to 6.
  // Straight left of the square, column 9 is 6 away: 5.5 gives 6. Column 8 is 7 away: 6.5 gives 7,
  // beyond the limit, so -1.
  pexa::ComputeOutsideDistance(bits, w, h, 6, outside);
  EXPECT_EQ(outside[15 * w + 14], 1);
  EXPECT_EQ(outside[15 * w + 9], 6);
  EXPECT_EQ(outside[15 * w + 8], -1);
  EXPECT_EQ(outside[14 * w + 14], 1);   // diagonal: sqrt 2 - 1/2 rounded up
  EXPECT_EQ(outside[11 * w + 11], 6);   // 4, 4 from the corner pixel: sqrt 32 = 5.66
  EXPECT_EQ(outside[10 * w + 10], -1);  // sqrt 50 = 7.07
  // -1 stands both for inside and for out of reach; only bits tells the two apart.
  EXPECT_EQ(outside[20 * w + 20], -1);  // inside
  std::vector<int32_t> inside;
  // Counted from 0 at the pixels touching the outside, so (19, 19), the fifth pixel in from the
  // edge, gets 4.
  pexa::ComputeInsideDistance(bits, w, h, inside);
  EXPECT_EQ(inside[15 * w + 15], 0);
  EXPECT_EQ(inside[19 * w + 19], 4);
  EXPECT_EQ(inside[0], -1);

  // Colour only in the two rows next to the cut line: innerPx 2 seeds nothing, 0 seeds them.
  std::vector<pexa::RasterPlane> source(4, pexa::RasterPlane{std::vector<uint8_t>(w * h, 0), w, h});
  // Row 15 is at inside distance 0 and row 16 at most 1, so asking for a distance of 2 finds no
  // colour, while 0 finds all 2 x 10 pixels.
  for (int x = 15; x < 25; ++x) source[0].pixels[15 * w + x] = source[0].pixels[16 * w + x] = 200;
  pexa::BandColours colours;
  pexa::SpreadSourceColours(source, false, bits, inside, w, h, 2, 11, colours);
  EXPECT_EQ(colours.seeds, 0);
  // The caller makes the second attempt: the function reports no seeds and does not lower the
  // inner distance by itself.
  pexa::SpreadSourceColours(source, false, bits, inside, w, h, 0, 11, colours);
  EXPECT_EQ(colours.seeds, 20);
  EXPECT_EQ(colours.colour[10 * w + 20], 200u << 24);
  // Row 10 lies five rows above the nearest seed in row 15, and takes that seed's cyan of 200.
  EXPECT_EQ(colours.distance[10 * w + 20], 5);
}

TEST(BleedBand, BucketKeysAndMerging) {
  // Each channel is shifted right on its own: 55 >> 4 and 63 >> 4 are both 3, 18 >> 4 and 31 >> 4
  // both 1. At shift 3 the cyans part as 6 and 7.
  EXPECT_EQ(pexa::QuantiseColourKey(55u << 24 | 18u << 16, 4), 0x03010000);
  EXPECT_EQ(pexa::QuantiseColourKey(63u << 24 | 31u << 16, 4), 0x03010000);
  EXPECT_NE(pexa::QuantiseColourKey(55u << 24 | 18u << 16, 3), pexa::QuantiseColourKey(63u << 24 | 31u << 16, 3));

  // 700 band pixels of 700 colours at shift 4 end at most 640 buckets, at shift 5 or more.
  const int32_t w = 701, h = 2;
  std::vector<uint8_t> bits(w * h, 0);
  std::vector<int32_t> outside(w * h, -1);
  pexa::BandColours colours;
  colours.colour.assign(w * h, 0);
  colours.distance.assign(w * h, -1);
  // The second row is the inside; the last column of the first row keeps -1 and so stays out of
  // the band.
  for (int32_t x = 0; x < w; ++x) bits[w + x] = 1;
  for (int32_t x = 0; x < 700; ++x) {
    outside[x] = 1;
    colours.distance[x] = 1;
    // Each channel steps by 16, so at shift 4 every x has its own key, 700 in all. At shift 5
    // neighbouring steps fall together and 112 keys remain.
    colours.colour[x] = uint32_t(x % 16) << 28 | uint32_t(x / 16 % 16) << 20 | uint32_t(x / 256) << 12;
  }
  pexa::BleedRequest request = pexa::ReadBleedRequest("{}");
  pexa::ColourBucketMap buckets;
  int64_t band = 0;
  // The request is changed by the call: bucketShift comes back as the shift that was really used.
  pexa::BuildColourBuckets(bits, outside, colours, 3, 10, w, h, request, buckets, &band);
  EXPECT_EQ(band, 700);
  EXPECT_LE(buckets.size(), 640u);
  EXPECT_GE(request.bucketShift, 5);
  // Merging must move pixels between buckets without losing or doubling one.
  size_t pixels = 0;
  for (const auto& [key, b] : buckets) pixels += b.pixels.size();
  EXPECT_EQ(pixels, 700u);
}

TEST(BleedBand, BucketSumsDoNotWrap) {
  // 17,000,000 band pixels of full cyan: a 32-bit sum would wrap past 16,843,009.
  const int32_t w = 17000, h = 1001;
  std::vector<uint8_t> bits(static_cast<size_t>(w) * h, 0);
  // Only the last row is inside, which leaves 1000 rows of 17,000 for the band although outside is
  // 1 everywhere.
  for (int32_t x = 0; x < w; ++x) bits[static_cast<size_t>(1000) * w + x] = 1;
  std::vector<int32_t> outside(bits.size(), 1);
  pexa::BandColours colours;
  colours.colour.assign(bits.size(), 0xFF000000u);
  colours.distance.assign(bits.size(), 1);
  pexa::BleedRequest request = pexa::ReadBleedRequest("{}");
  pexa::ColourBucketMap buckets;
  int64_t band = 0;
  pexa::BuildColourBuckets(bits, outside, colours, 3, 10, w, h, request, buckets, &band);
  ASSERT_EQ(buckets.size(), 1u);
  const pexa::ColourBucket& b = buckets.begin()->second;
  EXPECT_EQ(b.pixels.size(), 17000000u);
  // The sum is 17,000,000 x 255 = 4,335,000,000, above the 32-bit limit of 4,294,967,295. Wrapped,
  // the mean would be about 0.009 instead of 1. A double holds both numbers exactly.
  EXPECT_EQ(static_cast<double>(b.sumC) / (static_cast<double>(b.pixels.size()) * 255), 1.0);
}

TEST(BleedTrace, BucketPixelsSitOnTheRasterArea) {
  // One pixel is 72 / 300 = 0.24 pt. Column 10 starts at 100 + 2.4, and row 20 at 500 - 4.8,
  // because rows run down while y grows up.
  const pexa::BucketFrame f = pexa::BucketFrameOf(pexa::HostRect{100, 500, 300, 200}, 300, 10, 20);
  EXPECT_DOUBLE_EQ(f.scale, 0.24);
  EXPECT_DOUBLE_EQ(f.x0, 102.4);
  EXPECT_DOUBLE_EQ(f.y0, 495.2);
}

TEST(BleedTrace, TheHostTracesOutlinesAndHoles) {
  // A ring of 3 x 3 with a hole, and a pixel touching it only at a corner.
  const std::vector<uint8_t> mask = {1, 1, 1, 0,  //
                                     1, 0, 1, 0,  //
                                     1, 1, 1, 0,  //
                                     0, 0, 0, 1};
  const auto outlines = simhost::TraceMaskOutlines(mask, 4, 4);
  // The outer edge, the hole and the lone pixel. Were pixels joined across a corner, the lone one
  // would merge with the ring and leave two.
  ASSERT_EQ(outlines.size(), 3u);
  // Straight runs are reduced to their corners, so the edge three pixels long adds no points
  // between.
  EXPECT_EQ(outlines[0].size(), 4u);
  EXPECT_EQ(outlines[1].size(), 4u);
  EXPECT_EQ(outlines[2].size(), 4u);
  EXPECT_EQ(outlines[0][0].h, 0);
  EXPECT_EQ(outlines[0][0].v, 0);
}

// The stage on its own, through the host's suites, with buckets made by hand.
class BleedTraceTest : public LegacyBleedTest {
 protected:
  void SetUp() override {
    // Comes first because it starts the host whose suites are acquired next.
    Open(Sticker());
    Acquire(kAIArtSuite, 19, &s_.art);
    Acquire(kAIPathSuite, 12, &s_.path);
    Acquire(kAIPathStyleSuite, 13, &s_.style);
    Acquire(kAIRasterSuite, 10, &s_.raster);
    Acquire(kAILayerSuite, 13, &s_.layer);
  }
  void TearDown() override {
    // Gives back each acquired name and version once, matching held_.
    for (const auto& [name, version] : held_) host().Basic()->ReleaseSuite(name, version);
  }
  template <class Suite>
  void Acquire(const char* name, int32_t version, const Suite** out) {
    const void* table = nullptr;
    ASSERT_EQ(host().Basic()->AcquireSuite(name, version, &table), kNoErr);
    *out = static_cast<const Suite*>(table);
    // Recorded only after the check above has passed, so a failed acquire is not released later.
    held_.emplace_back(name, version);
  }
  // Adds pixel (x, y) of a `width`-wide area to a bucket.
  static void Add(pexa::ColourBucket& b, int32_t x, int32_t y, int32_t width) {
    // The first pixel sets the box, as there is nothing yet to compare with. The commas keep all
    // four assignments under the if.
    if (b.pixels.empty()) b.minX = b.maxX = x, b.minY = b.maxY = y;
    // The index holds only for this width, so Trace must be given the same one.
    b.pixels.push_back(y * width + x);
    b.sumC += 255;
    b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
  }
  pexa::BleedTraceResult Trace(const pexa::ColourBucketMap& buckets, int32_t width, int32_t maxPaths = 100) {
    pexa::BleedRequest request = pexa::ReadBleedRequest("{}");
    // Set after parsing, so the test chooses the limit directly.
    request.maxPaths = maxPaths;
    pexa::BleedTraceResult result;
    // At 72 ppi one pixel is one point. The call must succeed even in tests where outlines or
    // buckets are skipped.
    EXPECT_EQ(pexa::TraceBucketsToPaths(s_, buckets, pexa::HostRect{0, 400, 400, 0}, width, 72, request, result),
              kNoErr);
    return result;
  }
  pexa::BleedSuites s_;
  std::vector<std::pair<const char*, int32_t>> held_;
};

TEST_F(BleedTraceTest, MaxPathsCutsTheWritingShort) {
  // Isolated pixels, one outline each.
  for (const auto& [outlines, truncated] : std::vector<std::pair<int, bool>>{{150, true}, {100, false}}) {
    SCOPED_TRACE(outlines);
    pexa::ColourBucketMap buckets;
    // Pixels alternate between two buckets and stand two apart, so no two touch. With 150 outlines
    // each bucket has 75, so the limit of 100 is counted across buckets. Exactly 100 must not be
    // reported as truncated.
    for (int i = 0; i < outlines; ++i) Add(buckets[i % 2], (i / 2) * 2, (i % 2) * 2, 400);
    const pexa::BleedTraceResult r = Trace(buckets, 400);
    EXPECT_EQ(r.bleedPaths, 100);
    EXPECT_EQ(r.truncated, truncated);
  }
}

TEST_F(BleedTraceTest, OversizedOutlinesAndFailingBucketsAreSkipped) {
  pexa::ColourBucketMap buckets;
  // A comb of 10,000 teeth: one outline of more than 40,000 corners, then three squares below it.
  const int32_t width = 20002;
  for (int32_t x = 0; x < 20000; ++x) {
    // Teeth at the even columns stand on the full row below. The outline has 40,002 corners: four
    // for each tooth but the first, which has three, and three for the rest of the base.
    if (x % 2 == 0) Add(buckets[0], x, 0, width);
    Add(buckets[0], x, 1, width);
  }
  // These share the comb's bucket, so they show that one skipped outline does not cost the bucket
  // its others.
  for (int32_t i = 0; i < 3; ++i) Add(buckets[0], i * 3, 4, width);
  Add(buckets[1], 0, 8, width);
  Add(buckets[2], 0, 10, width);
  // The second trace call fails and takes one single-pixel bucket with it. That leaves the three
  // squares and the other pixel, four paths.
  host().Service<simhost::RasterTraceHooks>().failCall = 2;
  host().Service<simhost::RasterTraceHooks>().code = kRefused;
  const pexa::BleedTraceResult r = Trace(buckets, width, 1000);
  EXPECT_EQ(r.bleedPaths, 4);
  EXPECT_EQ(r.skippedOutlines, 1);
  EXPECT_EQ(r.skippedBuckets, 1);
  EXPECT_NE(Log().find("bleed paths=4 skippedOutlines=1 skippedBuckets=1 truncated=0"), std::string::npos);
  // No bucket raster stays behind.
  size_t rasters = 0;
  host().CurrentDocument().ForEachArt([&](const simhost::Art& a) { rasters += a.kind() == simhost::ArtKind::Raster; });
  EXPECT_EQ(rasters, 0u);
}

TEST_F(BleedTraceTest, RefusedStylesLeaveNothing) {
  pexa::ColourBucketMap buckets;
  Add(buckets[0], 1, 1, 400);
  // Taken before the run, so a layer made for the traced paths and then not removed would show.
  const std::vector<std::string> before = LayerNames();
  suites().SetFunctionFailure(kAIPathStyleSuite, 13, 24, kRefused);
  const pexa::BleedTraceResult r = Trace(buckets, 400);
  // Cleared before the checks, so that the failure touches nothing but the traced run.
  suites().ClearFunctionFailures();
  EXPECT_EQ(r.bleedPaths, 0);
  EXPECT_EQ(r.skippedOutlines, 1);
  // Without a path the group and the layer this run made go again.
  EXPECT_EQ(LayerNames(), before);
}

}  // namespace
