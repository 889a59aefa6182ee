// The older "Trap" selector driven as the panel drives it: its lenient options, the "bounds"
// and "vector" strokes in the layer "PexaTrap", and every refusal, host failure and time-out
// leaving nothing of the run behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "prepress/legacy/trap_selector.h"
#include "prepress/legacy/trap_selector_options.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_text_frame.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "tests/prepress/craft_host_test.h"

namespace {
using simhost::Json;

// Injected as the result of a failing host function; the replies expected after it carry the
// selector's own wording, not this code.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE'

// Returns a fragment that starts with a comma, so it can follow the "segments" array directly when
// a path object is put together.
std::string Fill(const std::string& color) { return R"(,"style":{"fill":)" + color + "}"; }
// The tests depend on the order of the densities. With the weights checked in
// DensitiesAndEqualColours, cyan gives 0.61, magenta 0.76, the light fill 0.2 * 0.61 = 0.122 and
// the dark one 1.7. Changing a fill can swap which box of a pair is the lighter one.
const std::string kCyan = Fill(R"({"cmyk":[1,0,0,0]})");
const std::string kMagenta = Fill(R"({"cmyk":[0,1,0,0]})");
const std::string kLight = Fill(R"({"cmyk":[0.2,0,0,0]})");
const std::string kDark = Fill(R"({"cmyk":[0,0,0,1]})");

// A selected path through the corners of [x0, x1] x [y0, y1], anticlockwise from (x0, y0).
std::string Box(const std::string& name, double x0, double y0, double x1, double y1, const std::string& style,
                bool closed = true) {
  // std::to_string writes six decimals, so 10.3 becomes 10.300000 and anything finer than a
  // millionth of a point is lost before the host reads it.
  auto p = [](double x, double y) { return R"({"p":[)" + std::to_string(x) + "," + std::to_string(y) + "]}"; };
  // The box is selected because the selector works on the selection. Its segments carry anchors
  // without handles, which makes the sides straight and lets the tests compare anchors exactly.
  return R"({"kind":"path","name":")" + name + R"(","selected":true,"closed":)" + (closed ? "true" : "false") +
         R"(,"segments":[)" + p(x0, y0) + "," + p(x1, y0) + "," + p(x1, y1) + "," + p(x0, y1) + "]" + style + "}";
}

// Wraps the art in a one-artboard document. `moreLayers` goes in front of "Art", so it may hold
// just one layer: the current layer index becomes 1 and must still point at "Art". The story table
// is added when the art contains a text object, because such an object refers to story 0; the
// search needs "kind":"text" spelled without spaces.
std::string Document(const std::string& art, const std::string& moreLayers = "") {
  return R"({"format":"pexa-document","version":1,"currentLayer":)" + std::string(moreLayers.empty() ? "0" : "1") +
         R"(,"artboards":[{"name":"A","bounds":[0,100,100,0]}],)" +
         (art.find(R"("kind":"text")") != std::string::npos ? R"("stories":[{"text":"Hi","chars":[{"length":2,"fontSize":20}]}],)" : "") +
         R"("layers":[)" + moreLayers +
         (moreLayers.empty() ? "" : ",") + R"({"name":"Art","art":[)" + art + "]}]}";
}

// Drives the selector with one document after another inside a single test, and reads results back
// from the written document JSON or directly from the host's document.
class LegacyTrapTest : public pexa_test::CraftHostTest {
 protected:
  // Replaces the current document. Start runs once per test, after the first document is open, so
  // a test may call Open as often as it likes without starting twice.
  void Open(const std::string& document) {
    host().OpenDocument(simhost::ReadDocumentJson(document));
    if (!started_) Start();
    started_ = true;
  }
  std::string Trap(const std::string& request) { return Ask("Trap", request); }
  // Goes through the real writer, so the checks see what would be saved. Values at their default
  // can be absent from that JSON, which is why some checks accept or expect a null Find.
  Json Written() { return Json::Parse(simhost::WriteDocumentJson(host().CurrentDocument())); }
  // The layers titled "PexaTrap", front to back.
  std::vector<Json> TrapLayers() {
    std::vector<Json> found;
    // The parsed tree needs a name of its own: the loop walks an array inside it, and a temporary
    // would be destroyed before the first pass.
    const Json written = Written();
    for (const Json& layer : written.Find("layers")->AsArray())
      if (layer.Find("name")->AsString() == "PexaTrap") found.push_back(layer);
    return found;
  }
  // The art of the one trap layer.
  std::vector<Json> Strokes() {
    // Expects exactly one trap layer, so calling this also checks that a run did not add a second
    // one. A layer without art gives an empty list; callers assert the size before they index. The
    // first entry is the frontmost stroke, the one drawn last.
    std::vector<Json> layers = TrapLayers();
    EXPECT_EQ(layers.size(), 1u);
    if (layers.empty() || layers[0].Find("art") == nullptr) return {};
    return layers[0].Find("art")->AsArray();
  }
  std::string CurrentLayerName() {
    const simhost::Document& doc = host().CurrentDocument();
    return doc.layer(doc.currentLayer())->name;
  }
  // Every path of the document, trap layer or not.
  size_t PathCount() {
    size_t n = 0;
    // The comparison adds 0 or 1 for each art object. Comparing this count before and after a run
    // reveals paths left outside the trap layer, such as outline copies or half-built strokes.
    host().CurrentDocument().ForEachArt([&](const simhost::Art& a) { n += a.kind() == simhost::ArtKind::Path; });
    return n;
  }
  simhost::SuiteRegistry& suites() { return host().Suites(); }

 private:
  bool started_ = false;
};

// Keeps the anchors alone and drops handles, in path order, so the expected lists also fix where a
// run starts and which way it goes.
std::vector<std::pair<double, double>> Anchors(const Json& path) {
  std::vector<std::pair<double, double>> out;
  for (const Json& s : path.Find("segments")->AsArray()) {
    const Json::Array& p = s.Find("p")->AsArray();
    out.emplace_back(p[0].AsNumber(), p[1].AsNumber());
  }
  return out;
}
// The key must be present, since the pointer from Find is dereferenced directly.
double Num(const Json& j, const char* key) { return j.Find(key)->AsNumber(); }

TEST(TrapSelectorOptions, TakesOnlySoundNumbersAndRoundsHalfAwayFromZero) {
  struct Case {
    const char* payload;
    double distance;
    int join;
    int position;
  };
  // Fractions are rounded before the range check: 1.6 becomes join 2 and -0.4 becomes join 0, both
  // accepted. A value out of range gives the default instead of the nearest limit, so join 3
  // yields 1, not 2. 4294967298 is 2^32 + 2 and would turn into a valid 2 if it were narrowed to
  // 32 bits before being checked. A number in quotes is ignored.
  const Case cases[] = {
      {"", 0.283465, 1, 0},
      {R"({"distancePt":0})", 0.283465, 1, 0},
      {R"({"distancePt":-1})", 0.283465, 1, 0},
      {R"({"distancePt":0.5,"joinType":1.6,"position":-1})", 0.5, 2, 0},
      {R"({"joinType":3,"position":1.5})", 0.283465, 1, 2},
      {R"({"joinType":-0.4,"position":0.6})", 0.283465, 0, 1},
      {R"({"distancePt":Infinity,"joinType":1e999,"position":nan})", 0.283465, 1, 0},
      {R"({"distancePt":1e300,"joinType":4294967298,"position":-1e300})", 0.283465, 1, 0},
      {R"({"distancePt":10000000,"joinType":"2"})", 1e7, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const pexa::TrapSelectorOptions o = pexa::ReadTrapSelectorOptions(c.payload);
    EXPECT_EQ(o.distancePt, c.distance);
    EXPECT_EQ(o.joinType, c.join);
    EXPECT_EQ(o.position, c.position);
  }
  const pexa::TrapSelectorOptions o = pexa::ReadTrapSelectorOptions(
      R"({"reverse":true,"overshootPt":2,"closeGap":true,"closeGapPt":-1,"rasterPpi":300,"trapToWhite":true})");
  EXPECT_TRUE(o.reverse && o.closeGap && o.trapToWhite);
  EXPECT_EQ(o.overshootPt, 2);
  // The negative gap in the request is refused and the default of 0.5 stays, while the sound
  // values beside it are still taken.
  EXPECT_EQ(o.closeGapPt, 0.5);
  EXPECT_EQ(o.rasterPpi, 300);
}

TEST(TrapSelectorGeometry, GapsBoxesAndPolygons) {
  using pexa::HostRect;
  const HostRect a{0, 10, 10, 0};  // left, top, right, bottom
  // The boxes are 3 apart across and 5 apart in height. The gap is 3, not the diagonal distance of
  // about 5.83, so corner neighbours count as closer or as close as they would by true distance.
  EXPECT_EQ(pexa::RectGap(a, HostRect{13, -5, 20, -20}), 3);
  EXPECT_EQ(pexa::RectGap(a, HostRect{12, 10, 20, 0}), 2);
  EXPECT_EQ(pexa::RectGap(a, HostRect{0, 30, 10, 14}), 4);
  EXPECT_EQ(pexa::RectGap(a, HostRect{5, 5, 20, -3}), 0);
  EXPECT_TRUE(pexa::RectsWithin(a, HostRect{10.2, 10, 20, 0}, 0.3));
  EXPECT_FALSE(pexa::RectsWithin(a, HostRect{10.4, 10, 20, 0}, 0.3));
  // A thin box crossed between two of the seven test points is missed.
  EXPECT_FALSE(pexa::SegmentNearRect({0, 0}, {12, 0}, HostRect{2.5, 1, 2.6, -1}, 0));
  // The seven points on this segment lie at x = 0, 2, 4 and so on up to 12. The box from 3.9 to
  // 4.1 holds the point at 4, whereas the one from 2.5 to 2.6 falls between 2 and 4.
  EXPECT_TRUE(pexa::SegmentNearRect({0, 0}, {12, 0}, HostRect{3.9, 1, 4.1, -1}, 0));
  const std::vector<pexa::TrapPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(pexa::PolygonContainsPoint(square, {5, 5}));
  EXPECT_FALSE(pexa::PolygonContainsPoint(square, {10.5, 5}));
  // Two points enclose nothing, so even a point lying on the line between them is outside.
  EXPECT_FALSE(pexa::PolygonContainsPoint({{0, 0}, {10, 0}}, {5, 0}));
}

TEST(TrapSelectorGeometry, DensitiesAndEqualColours) {
  AIColor cmyk{};
  cmyk.kind = kFourColor;
  cmyk.c.f = {0.5, 0.5, 0.5, 0.5};
  // The weights are for cyan, magenta, yellow and black in that order, giving 0.5 * 3.23 = 1.615.
  // Process colours need no host suite, hence the null first argument.
  EXPECT_NEAR(*pexa::ColorDensity(nullptr, cmyk), 0.5 * (0.61 + 0.76 + 0.16 + 1.7), 1e-12);
  AIColor close = cmyk;
  // The difference is first 0.003, which still counts as equal, and then 0.005 in total, which
  // does not.
  close.c.f.cyan += 0.003;
  EXPECT_TRUE(pexa::TrapColorsEqual(cmyk, close));
  close.c.f.cyan += 0.002;
  EXPECT_FALSE(pexa::TrapColorsEqual(cmyk, close));
  AIColor rgb{};
  rgb.kind = kThreeColor;
  rgb.c.rgb = {1, 1, 1};
  EXPECT_NEAR(*pexa::ColorDensity(nullptr, rgb), 0, 1e-12);
  AIColor gradient{};
  gradient.kind = kGradient;
  // A gradient has no single density, and it is not equal even to itself, so comparing two
  // gradients can never make an edge look like one between same colours.
  EXPECT_FALSE(pexa::ColorDensity(nullptr, gradient).has_value());
  EXPECT_FALSE(pexa::TrapColorsEqual(gradient, gradient));
}

TEST_F(LegacyTrapTest, BoundsStrokesTheLighterBoxAlongItsNeighbour) {
  Open(Document(Box("Cyan", 0, 0, 10, 10, kCyan) + "," + Box("Magenta", 10, 0, 20, 10, kMagenta)));
  // Cyan (0.61) is lighter than magenta (0.76), so its four edges are considered. The right edge
  // lies along the neighbour, and the bottom and top edges reach it with one end; the left edge,
  // 10 pt away, counts as paper. The three trapped edges follow one another and become one stroke.
  EXPECT_EQ(Trap(""),
            R"({"type":"success","msg":"ok","data":{"algorithm":"bounds","trapped":1,"candidates":2,)"
            R"("distancePt":0.283465,"position":0,"reverse":false,"edgesConsidered":4,"edgesTrapped":3,)"
            R"("edgesSkippedSame":0,"edgesSkippedPaper":1,"reversedPairs":0,"closedGaps":0}})");
  const std::vector<Json> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  const Json& s = strokes[0];
  // An open path may be written with "closed" false or without the key, so both are accepted.
  EXPECT_FALSE(s.Find("closed") != nullptr && s.Find("closed")->AsBool());
  EXPECT_EQ(Anchors(s), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  const Json& style = *s.Find("style");
  EXPECT_EQ(style.Find("fill"), nullptr);
  EXPECT_EQ(style.Find("stroke")->Dump(), R"({"cmyk":[1,0,0,0]})");
  // With position 0 the stroke is centred on the edge and twice the distance wide: 2 * 0.283465 =
  // 0.56693.
  EXPECT_NEAR(Num(style, "strokeWidth"), 0.56693, 1e-6);
  EXPECT_TRUE(style.Find("strokeOverprint")->AsBool());
  EXPECT_EQ(style.Find("cap")->AsString(), "round");
  EXPECT_EQ(style.Find("join")->AsString(), "round");
  // The trap layer is the frontmost, and the user's layer is current again.
  const Json written = Written();
  EXPECT_EQ(written.Find("layers")->AsArray()[0].Find("name")->AsString(), "PexaTrap");
  EXPECT_EQ(CurrentLayerName(), "Art");
}

TEST_F(LegacyTrapTest, BoundsWithReverseStrokesTheDarkerBoxInTheLighterColour) {
  Open(Document(Box("Cyan", 0, 0, 10, 10, kCyan) + "," + Box("Magenta", 10, 0, 20, 10, kMagenta)));
  EXPECT_EQ(Trap(R"({"reverse":true,"position":2,"joinType":0})"),
            R"({"type":"success","msg":"ok","data":{"algorithm":"bounds","trapped":2,"candidates":2,)"
            R"("distancePt":0.283465,"position":2,"reverse":true,"edgesConsidered":4,"edgesTrapped":3,)"
            R"("edgesSkippedSame":0,"edgesSkippedPaper":1,"reversedPairs":1,"closedGaps":0}})");
  const std::vector<Json> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 2u);
  // Newest in front: the run 2, 3, 0 lies above the run 0-1.
  EXPECT_EQ(Anchors(strokes[1]), (std::vector<std::pair<double, double>>{{10, 0}, {20, 0}}));
  EXPECT_EQ(Anchors(strokes[0]), (std::vector<std::pair<double, double>>{{20, 10}, {10, 10}, {10, 0}}));
  for (const Json& s : strokes) {
    EXPECT_EQ(s.Find("style")->Find("stroke")->Dump(), R"({"cmyk":[1,0,0,0]})");
    EXPECT_NEAR(Num(*s.Find("style"), "strokeWidth"), 0.283465, 1e-9);  // halved by "position"
    EXPECT_EQ(s.Find("style")->Find("join"), nullptr);                    // miter, the default
  }
}

TEST_F(LegacyTrapTest, BoundsClosesSmallGapsOnly) {
  struct Case {
    double gap;
    double width;
    int closed;
  };
  // A gap of 0.3 is below the default limit of 0.5 and is added to the width: 2 * 1 + 0.3 = 2.3. A
  // gap of 0.6 is over that limit but still within the trap distance of 1, so the edge is trapped
  // at the plain width of 2.
  for (const Case& c : {Case{0.3, 2.3, 1}, Case{0.6, 2, 0}}) {
    SCOPED_TRACE(c.gap);
    Open(Document(Box("Cyan", 0, 0, 10, 10, kCyan) + "," + Box("Magenta", 10 + c.gap, 0, 20, 10, kMagenta)));
    const Json reply = Json::Parse(Trap(R"({"distancePt":1,"closeGap":true})"));
    EXPECT_EQ(Num(*reply.Find("data"), "closedGaps"), c.closed);
    const std::vector<Json> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_NEAR(Num(*strokes[0].Find("style"), "strokeWidth"), c.width, 1e-9);
  }
}

TEST_F(LegacyTrapTest, BoundsClosedRunsAndOvershootOnOpenPaths) {
  // A light square inside a dark one: all four edges, one open path ending where it began.
  Open(Document(Box("Dark", 0, 0, 20, 20, kDark) + "," + Box("Light", 5, 5, 15, 15, kLight)));
  Trap("{}");
  std::vector<Json> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(Anchors(strokes[0]),
            (std::vector<std::pair<double, double>>{{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}}));

  // An open light path along a dark box: its run reaches 1 pt beyond both ends, cap projecting.
  Open(Document(Box("Dark", 0, 0, 20, 20, kDark) + "," + Box("Open", 5, 5, 15, 15, kLight, false)));
  Trap(R"({"overshootPt":1})");
  strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  // The side from (5,15) back to (5,5) is not part of an open path, so the run has two free ends.
  // Both lie on horizontal edges and move 1 pt to the left, from x = 5 to x = 4.
  EXPECT_EQ(Anchors(strokes[0]), (std::vector<std::pair<double, double>>{{4, 5}, {15, 5}, {15, 15}, {4, 15}}));
  EXPECT_EQ(strokes[0].Find("style")->Find("cap")->AsString(), "projecting");
}

TEST_F(LegacyTrapTest, VectorTrapsTheLightSquareOnTheDarkOne) {
  const std::string art = Box("Dark", 0, 0, 10, 10, kDark) + "," + Box("Light", 3, 3, 7, 7, kLight);
  Open(Document(art));
  // A usable "rasterPpi" selects the "vector" algorithm, whose reply has its own set of counters.
  // The other requests use a value of 1 for the same purpose.
  EXPECT_EQ(Trap(R"({"rasterPpi":300,"position":2})"),
            R"({"type":"success","msg":"ok","data":{"algorithm":"vector","trapped":1,"candidates":2,)"
            R"("textObjects":0,"images":0,"distancePt":0.283465,"reverse":false}})");
  std::vector<Json> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_TRUE(strokes[0].Find("closed")->AsBool());
  const auto anchors = Anchors(strokes[0]);
  ASSERT_EQ(anchors.size(), 4u);
  // The corner keeps half the width from both edges.
  EXPECT_NEAR(anchors[0].first, 3 - 0.1417325, 1e-6);
  EXPECT_NEAR(anchors[0].second, 3 - 0.1417325, 1e-6);
  EXPECT_EQ(strokes[0].Find("style")->Find("stroke")->Dump(), R"({"cmyk":[0.2,0,0,0]})");
  // The vector stroke is as wide as the distance, not twice as wide; "position" moves the path by
  // half that width instead, here outward to 3 - 0.1417325.
  EXPECT_NEAR(Num(*strokes[0].Find("style"), "strokeWidth"), 0.283465, 1e-9);

  // With "position" 1 the corner moves inside; with trapToWhite the dark square's edges trap too.
  Open(Document(art));
  Trap(R"({"rasterPpi":1,"position":1,"trapToWhite":true})");
  strokes = Strokes();
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_NEAR(Anchors(strokes[0])[0].first, 3 + 0.1417325, 1e-6);
  // The dark square is traced first and so lies behind the light one's stroke. Its outer edges
  // face paper, and position 1 moves its corner inward from 0 to 0.1417325.
  EXPECT_NEAR(Anchors(strokes[1])[0].first, 0.1417325, 1e-6);
  EXPECT_EQ(strokes[1].Find("style")->Find("stroke")->Dump(), R"({"cmyk":[0,0,0,1]})");

  // With reverse the light square faces a darker neighbour and the dark one faces nothing.
  Open(Document(art));
  EXPECT_EQ(Num(*Json::Parse(Trap(R"({"rasterPpi":1,"reverse":true})")).Find("data"), "trapped"), 0);
}

TEST_F(LegacyTrapTest, VectorDecidesTiesImagesAndOpenPaths) {
  // Equal densities (cyan 0.61, gray 0.61 / 1.7): only the earlier polygon traps its facing edge.
  const std::string gray = Fill(R"({"gray":0.358823529411765})");
  Open(Document(Box("First", 0, 0, 10, 10, kCyan) + "," + Box("Second", 10, 0, 20, 10, gray)));
  EXPECT_EQ(Num(*Json::Parse(Trap(R"({"rasterPpi":1})")).Find("data"), "trapped"), 1);
  std::vector<Json> strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  // Just the shared edge is stroked. Edges that touch the neighbour with one end, which the bounds
  // algorithm traps, are left out here. Position 0 keeps the anchors on the edge itself, so the
  // comparison can be exact.
  EXPECT_EQ(Anchors(strokes[0]), (std::vector<std::pair<double, double>>{{10, 0}, {10, 10}}));

  // An image box traps a lighter object below density 0.85 and never itself.
  const std::string image =
      R"({"kind":"raster","selected":true,"image":{"width":1,"height":1,"colorSpace":0,"bitsPerPixel":8,)"
      R"("pixels":"AA=="},"matrix":[10,0,0,-10,10,10]})";
  // The matrix places the image over x from 10 to 20 and y from 0 to 10, against the box's right
  // edge. Cyan's 0.61 is below 0.85 and traps; the dark fill's 1.7 further down does not. The
  // image is counted under "images", not among the candidates.
  Open(Document(Box("Cyan", 0, 0, 10, 10, kCyan) + "," + image));
  EXPECT_EQ(Trap(R"({"rasterPpi":1})"),
            R"({"type":"success","msg":"ok","data":{"algorithm":"vector","trapped":1,"candidates":1,)"
            R"("textObjects":0,"images":1,"distancePt":0.283465,"reverse":false}})");
  Open(Document(Box("Dark", 0, 0, 10, 10, kDark) + "," + image));
  EXPECT_EQ(Num(*Json::Parse(Trap(R"({"rasterPpi":1})")).Find("data"), "trapped"), 0);

  // A filled open triangle is a polygon of three anchors.
  const std::string triangle =
      R"({"kind":"path","selected":true,"segments":[{"p":[3,3]},{"p":[7,3]},{"p":[5,6]}])" + kLight + "}";
  // The triangle's JSON has no "closed" key, so the path is open. Its fill still closes the shape,
  // and the stroke comes out closed with no repeated anchor.
  Open(Document(Box("Dark", 0, 0, 10, 10, kDark) + "," + triangle));
  Trap(R"({"rasterPpi":1})");
  strokes = Strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(Anchors(strokes[0]).size(), 3u);
  EXPECT_TRUE(strokes[0].Find("closed")->AsBool());
}

TEST_F(LegacyTrapTest, VectorTrapsTextOutlinesAndDeletesEveryCopy) {
  const std::string text = R"({"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,2,2]})";
  // The glyphs are darker than the box below them: with reverse their edges trap.
  Open(Document(Box("Light", 0, 0, 40, 40, kLight) + "," + text));
  const size_t paths = PathCount();
  const Json reply = Json::Parse(Trap(R"({"rasterPpi":1,"reverse":true})"));
  EXPECT_EQ(Num(*reply.Find("data"), "textObjects"), 1);
  EXPECT_GT(Num(*reply.Find("data"), "trapped"), 0);
  // The new paths in the document must be exactly the strokes; a glyph outline copy left behind
  // would make the count larger.
  EXPECT_EQ(PathCount(), paths + Strokes().size());

  // An outline copy that fails still counts the frame.
  Open(Document(Box("Dark", 0, 0, 40, 40, kDark) + "," + text));
  // The run goes on without the outlines. The box is then the single candidate and has nothing but
  // paper around it, so no stroke is drawn and the reply is still a success.
  suites().SetFunctionFailure(kAITextFrameSuite, kAITextFrameSuiteVersion, 9, kRefused);
  EXPECT_EQ(Trap(R"({"rasterPpi":1})"),
            R"({"type":"success","msg":"ok","data":{"algorithm":"vector","trapped":0,"candidates":1,)"
            R"("textObjects":1,"images":0,"distancePt":0.283465,"reverse":false}})");
  suites().ClearFunctionFailures();

  // A copy the host will not delete ends the run with the host's code and no strokes.
  Open(Document(Box("Dark", 0, 0, 40, 40, kDark) + "," + text));
  suites().SetFunctionFailure(kAIArtSuite, kAIArtSuiteVersion19, 1, kRefused);
  const simhost::ScriptReply refused = host().Script("Trap", R"({"rasterPpi":1})");
  EXPECT_EQ(refused.reply, R"({"type":"error","msg":"Unable to trap"})");
  suites().ClearFunctionFailures();
  EXPECT_TRUE(TrapLayers().empty());
}

TEST_F(LegacyTrapTest, RefusalsTellThePanelWhy) {
  // Written by hand because Box always marks its path as selected.
  Open(Document(R"({"kind":"path","name":"Unselected","segments":[{"p":[0,0]},{"p":[5,5]}]})"));
  EXPECT_EQ(Trap("{}"), R"({"type":"error","msg":"Please select objects to trap"})");
  const std::string image =
      R"({"kind":"raster","selected":true,"image":{"width":1,"height":1,"colorSpace":0,"bitsPerPixel":8,)"
      R"("pixels":"AA=="},"matrix":[10,0,0,-10,10,10]})";
  // Something is selected this time, but neither a text frame nor an image counts as a filled
  // object, so the message differs from the one for an empty selection.
  Open(Document(R"({"kind":"text","story":0,"selected":true},)" + image));
  EXPECT_EQ(Trap("{}"), R"({"type":"error","msg":"Need at least one filled object to trap"})");
  EXPECT_TRUE(TrapLayers().empty());
}

TEST_F(LegacyTrapTest, AMissingSuiteGivesEverySuiteBack) {
  Open(Document(Box("Cyan", 0, 0, 10, 10, kCyan)));
  for (const char* name : {kAIArtSuite, kAIMdMemorySuite, kAILayerSuite}) {
    SCOPED_TRACE(name);
    suites().SetMissingAll(name);
    // Taken after the suite is hidden and before the run, so suites already held are part of the
    // baseline and the check sees what the failed run itself kept. Each suite is restored before
    // the next one is hidden.
    const int before = suites().Outstanding();
    const simhost::ScriptReply reply = host().Script("Trap", "{}");
    EXPECT_EQ(reply.reply, R"({"type":"error","msg":"Unable to trap"})");
    EXPECT_EQ(suites().Outstanding(), before);
    suites().SetMissingAll(name, false);
  }
  EXPECT_TRUE(TrapLayers().empty());
}

TEST_F(LegacyTrapTest, TheTrapLayerIsFoundByItsExactTitle) {
  const std::string art = Box("Cyan", 0, 0, 10, 10, kCyan) + "," + Box("Magenta", 10, 0, 20, 10, kMagenta);
  Open(Document(art));
  Trap("{}");
  // The second run must add its stroke to the layer the first one made. Strokes would fail if
  // there were two such layers.
  Trap("{}");
  EXPECT_EQ(Strokes().size(), 2u);
  // Renamed, it is not the trap layer any more.
  simhost::Document& doc = host().CurrentDocument();
  for (const simhost::Layer& layer : doc.layers())
    if (layer.name == "PexaTrap") doc.layer(layer.id)->name = "pexatrap";
  Trap("{}");
  EXPECT_EQ(Strokes().size(), 1u);

  // Hidden, it is written to; locked, it is refused and nothing is written.
  Open(Document(art, R"({"name":"PexaTrap","hidden":true,"art":[]})"));
  Trap("{}");
  EXPECT_EQ(Strokes().size(), 1u);
  Open(Document(art, R"({"name":"PexaTrap","locked":true,"art":[]})"));
  const size_t paths = PathCount();
  EXPECT_EQ(Trap("{}"), R"({"type":"error","msg":"Please unlock the PexaTrap layer"})");
  EXPECT_EQ(PathCount(), paths);
  EXPECT_EQ(CurrentLayerName(), "Art");
}

TEST_F(LegacyTrapTest, HostFailuresLeaveNoStrayPath) {
  const std::string art = Box("Dark", 0, 0, 10, 10, kDark) + "," + Box("Light", 3, 3, 7, 7, kLight);
  struct Case {
    const char* what;
    const char* suite;
    int version;
    // Index of the function in the suite's table.
    size_t position;
    const char* request;
    // Null when the run is expected to succeed with no strokes; otherwise the exact error reply.
    const char* reply;
  };
  const Case cases[] = {
      {"segments, bounds", kAIPathSuite, 12, 3, "{}", nullptr},
      {"segments, vector", kAIPathSuite, 12, 3, R"({"rasterPpi":1})", nullptr},
      {"style, bounds", kAIPathStyleSuite, 13, 24, "{}", nullptr},
      {"style, vector", kAIPathStyleSuite, 13, 24, R"({"rasterPpi":1})", nullptr},
      {"current layer, vector", kAILayerSuite, 13, 3, R"({"rasterPpi":1})", R"({"type":"error","msg":"Unable to trap"})"},
      {"layer title", kAILayerSuite, 13, 9, "{}", R"({"type":"error","msg":"Unable to trap"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Document(art));
    const size_t paths = PathCount();
    suites().SetFunctionFailure(c.suite, c.version, c.position, kRefused);
    const std::string reply = host().Script("Trap", c.request).reply;
    // Failures are lifted before the document is inspected and before the next case opens its own.
    suites().ClearFunctionFailures();
    if (c.reply != nullptr) {
      EXPECT_EQ(reply, c.reply);
      EXPECT_TRUE(TrapLayers().empty());
    } else {
      EXPECT_NE(reply.find(R"("trapped":0,)"), std::string::npos) << reply;
      // A failure while one stroke is being built removes that path and lets the run finish, so
      // the empty trap layer remains. A failure around the layer itself refuses the run, and then
      // no trap layer may be found.
      EXPECT_TRUE(Strokes().empty());
    }
    EXPECT_EQ(PathCount(), paths);
    EXPECT_EQ(CurrentLayerName(), "Art");
  }
}

// The run's deadline, moved into the past by the host when the first stroke is closed (a path
// left open shows the same trap, so nothing else changes).
pexa::TrapDeadline gDeadline = 0;
// Stands in for the host function that closes a path. The deadline has to be a global because a
// plain function in a suite table cannot carry test state. Returning kNoErr makes the call look
// successful, so the run is ended by the clock and not by a host failure.
ASErr SetPathClosedThenExpire(AIArtHandle, ASBoolean) {
  gDeadline = 0;
  return kNoErr;
}

TEST_F(LegacyTrapTest, ADeadlinePassingMidRunLeavesNothingOfTheRun) {
  // Two flagged squares: the time-out comes before the second one's stroke.
  const std::string art = Box("Dark", 0, 0, 30, 10, kDark) + "," + Box("A", 3, 3, 7, 7, kLight) + "," +
                          Box("B", 13, 3, 17, 7, Fill(R"({"cmyk":[0,0.2,0,0]})"));
  for (const char* request : {"{}", R"({"rasterPpi":1})"}) {
    SCOPED_TRACE(request);
    Open(Document(art));
    const size_t paths = PathCount();
    const SPSuiteFn setClosed = suites().Slot(kAIPathSuite, 12, 7);
    suites().SetSlot(kAIPathSuite, 12, 7, reinterpret_cast<SPSuiteFn>(&SetPathClosedThenExpire));
    // Set afresh for each request, since the previous pass left it expired.
    gDeadline = pexa::TrapDeadlineFrom(pexa::TrapClockNow());
    std::string text;
    // Starts as true so that the check below proves the selector cleared it.
    bool success = true;
    // Called directly, not through the panel, so the test can hand in its own deadline. The
    // time-out is reported in `success` and `text`, while the returned code stays kNoErr.
    EXPECT_EQ(pexa::RunTrapSelector(host().Basic(), request, text, success, &gDeadline), kNoErr);
    suites().SetSlot(kAIPathSuite, 12, 7, setClosed);
    EXPECT_FALSE(success);
    EXPECT_EQ(text, "Trap took too long; select fewer objects and try again");
    // The first square's stroke was already being drawn when time ran out, so this requires the
    // run to take back its own work as well as to stop.
    EXPECT_TRUE(TrapLayers().empty());
    EXPECT_EQ(PathCount(), paths);
    EXPECT_EQ(CurrentLayerName(), "Art");
  }
}

}  // namespace
