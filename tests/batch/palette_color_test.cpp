// Palette Color as the panel sends it: the walk of the selection with its skipped and
// unsupported objects, the probe, the stroke switched on for stroke-less paths and checked,
// and the fixed-order replies.
#include <gtest/gtest.h>

#include <string>

#include <cairo.h>

#include "simhost/render/renderer.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::Color;

// Injected as a host function's result. The failure replies print the same value in decimal after
// "SDK", which ties the reply to this very refusal.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741

// On loading only "Bare" and "Group" are selected. "Stroked" and "Locked" are reached through the
// group, which gives two targets and one skipped object. The text, the images and the placed file
// wait for a test to select them.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "customColors": [{"name": "Gold", "cmyk": [0, 0.2, 1, 0]}],
  "gradients": [{"name": "Fade", "stops": [{"ramp": 0, "color": {"gray": 0}}, {"ramp": 100, "color": {"gray": 1}}]}],
  "stories": [{"text": "label"}],
  "layers": [{"name": "L1", "art": [
    {"kind": "path", "name": "Bare", "selected": true, "style": {"fill": {"gray": 0.5}},
     "segments": [{"p": [0, 0]}, {"p": [10, 10]}]},
    {"kind": "group", "name": "Group", "selected": true, "children": [
      {"kind": "path", "name": "Stroked", "style": {"stroke": {"gray": 1}, "strokeWidth": 3},
       "segments": [{"p": [20, 0]}, {"p": [30, 10]}]},
      {"kind": "path", "name": "Locked", "locked": true, "segments": [{"p": [40, 0]}, {"p": [50, 10]}]}]},
    {"kind": "text", "name": "Label", "story": 0},
    {"kind": "raster", "name": "Gray", "matrix": [10, 0, 0, -10, 100, 200],
     "image": {"width": 1, "height": 1, "colorSpace": 0, "bitsPerPixel": 8, "pixels": "AA=="}},
    {"kind": "raster", "name": "Colour", "image": {"width": 1, "height": 1, "colorSpace": 1, "bitsPerPixel": 24, "pixels": "AAAA"}},
    {"kind": "placed", "name": "Photo", "file": "photo.png",
     "image": {"width": 1, "height": 1, "colorSpace": 1, "bitsPerPixel": 24, "pixels": "AAAA"}}]}]})";

// Tint 100 in the request is full strength; the document's colour is expected with 0 as the second
// argument of Color::Custom.
constexpr char kGold[] = R"({"typename":"SpotColor","name":"Gold","tint":100})";

// Both strings go in as raw JSON: color must be a complete value, and extra follows it directly,
// so it has to bring its own leading comma.
std::string Paint(bool stroke, const std::string& color = kGold, const std::string& extra = "") {
  return std::string(R"({"protocol":1,"stroke":)") + (stroke ? "true" : "false") + R"(,"color":)" + color + extra + "}";
}

// Replies are compared as whole strings, so the order of the fields here is part of what is
// tested. D stands where the reply carries its measured duration.
std::string Success(bool supported, int count, int applied, int skipped) {
  return std::string(R"({"type":"success","data":{"backend":"rur","protocol":1,"strokeActivation":1,"supported":)") +
         (supported ? "true" : "false") + R"(,"count":)" + std::to_string(count) + R"(,"applied":)" +
         std::to_string(applied) + R"(,"skipped":)" + std::to_string(skipped) + R"(,"durationMs":D}})";
}

// The text is inserted unescaped and must hold no quotes or backslashes. applied tells how many
// objects were already painted when the request failed.
std::string Error(const std::string& text, int applied) {
  return R"({"type":"error","msg":"RUR填色失败：)" + text + R"(","data":{"backend":"rur","applied":)" +
         std::to_string(applied) + "}}";
}

class PaletteColorTest : public pexa_test::BatchHostTest {
 protected:
  void SetUp() override { Open(kDocument); }
  // Clears the old selection first, so the result is exactly the named objects whatever the
  // document or an earlier step had selected. An empty list deselects everything.
  void Select(std::initializer_list<const char*> names) {
    doc().DeselectAll();
    for (const char* name : names) doc().art(Named(name))->selected = true;
  }
  const simhost::Art& Art(const char* name) { return *doc().art(Named(name)); }
  // Looked up in the open document at each call, because the custom colour belongs to that
  // document.
  Color Gold() { return Color::Custom(doc().FindCustomColor("Gold"), 0); }
};

TEST_F(PaletteColorTest, AProbeCountsTargetsAndSkippedObjectsWithoutPainting) {
  // The whole document as text is the yardstick: a probe or a stale count that changed anything at
  // all would show up in the last line.
  const std::string before = Written();
  // "Bare" and "Stroked" are the two targets and "Locked" is the skipped one; the group itself
  // counts as neither.
  EXPECT_EQ(Ask("Palette Color", R"({"protocol":1,"probe":true})"), Success(true, 2, 0, 1));
  EXPECT_EQ(Ask("Palette Color", R"({"protocol":1,"probe":true,"selectionCount":2})"), Success(true, 2, 0, 1));
  // A count that disagrees with the selection is no error: the reply is a success with supported
  // false and every number at zero.
  EXPECT_EQ(Ask("Palette Color", R"({"protocol":1,"probe":true,"selectionCount":3})"), Success(false, 0, 0, 0));
  // A stale count needs no colour.
  EXPECT_EQ(Ask("Palette Color", R"({"protocol":1,"selectionCount":1})"), Success(false, 0, 0, 0));
  EXPECT_EQ(Written(), before);
}

TEST_F(PaletteColorTest, AStrokeLessPathGetsAOnePointStrokeAndAStrokedOneKeepsItsWidth) {
  // Three paths are met: two are painted, and the locked one is skipped without failing the
  // request.
  EXPECT_EQ(Ask("Palette Color", Paint(true)), Success(true, 2, 2, 1));
  EXPECT_TRUE(Art("Bare").style().strokePaint);
  EXPECT_EQ(Art("Bare").style().stroke, Gold());
  // The document gives "Bare" no stroke, so the width of 1 comes from switching the stroke on.
  // "Stroked" already has one and must keep its 3.
  EXPECT_EQ(Art("Bare").style().strokeWidth, 1);
  EXPECT_EQ(Art("Bare").style().fill, Color::Gray(0.5));
  EXPECT_EQ(Art("Stroked").style().stroke, Gold());
  EXPECT_EQ(Art("Stroked").style().strokeWidth, 3);
  EXPECT_FALSE(Art("Locked").style().strokePaint);
}

TEST_F(PaletteColorTest, NoColorNeverSwitchesAStrokeOn) {
  // "Bare" still counts as applied although it ends without a stroke, so applied means objects
  // handled, not objects that look different.
  EXPECT_EQ(Ask("Palette Color", Paint(true, R"({"typename":"NoColor"})")), Success(true, 2, 2, 1));
  EXPECT_EQ(Art("Bare").style().stroke, Color::None());
  EXPECT_FALSE(Art("Bare").style().Strokes());
}

TEST_F(PaletteColorTest, TextFramesAndGrayImagesArePaintedNeverStroked) {
  Select({"Label", "Gray", "Colour"});
  // Channels arrive as 0 to 255 and are stored as 0 to 1, so red 255 becomes 1. All three objects
  // count as applied, the colour image too, though it stays as it was.
  EXPECT_EQ(Ask("Palette Color", Paint(false, R"({"typename":"RGBColor","red":255,"green":0,"blue":0})")),
            Success(true, 3, 3, 0));
  // Each character carries its own features, so the fill is checked on all of them, and the stroke
  // must remain unset rather than become an explicit none.
  for (const simhost::CharFeatures& f : doc().story(Art("Label").text().story)->chars) {
    EXPECT_EQ(f.fillColor, Color::Rgb(1, 0, 0));
    EXPECT_EQ(f.stroke, std::nullopt);
  }
  EXPECT_EQ(Art("Gray").raster().colorize, Color::Rgb(1, 0, 0));
  // Its black pixel shows red, the other image as it was.
  Select({});
  simhost::Surface image = simhost::RenderDocument(doc());
  const unsigned char* pixels = cairo_image_surface_get_data(image.get());
  const auto at = [&](int x, int y) {
    // A row may be longer than its pixels, so the offset uses the stride: y * stride + x * 4. The
    // four bytes are read as one native 32-bit word with alpha on top, which makes 0xFFFF0000
    // opaque red.
    return *reinterpret_cast<const uint32_t*>(pixels + y * cairo_image_surface_get_stride(image.get()) + x * 4);
  };
  // The matrix puts the image over x 100 to 110 and y 200 down to 190. With the artboard's top at
  // 300 and one pixel per point, pixel (105, 105) is document point (105, 195), the middle of the
  // image.
  EXPECT_EQ(at(105, 105), 0xFFFF0000u);
  EXPECT_EQ(Art("Colour").raster().colorize, std::nullopt);
  // A gradient fills by name.
  Select({"Bare"});
  EXPECT_EQ(Ask("Palette Color", Paint(false, R"({"typename":"GradientColor","name":"Fade"})")), Success(true, 1, 1, 0));
  EXPECT_EQ(Art("Bare").style().fill.kind, Color::Kind::Gradient);
}

TEST_F(PaletteColorTest, APlacedImageMakesTheSelectionUnsupported) {
  Select({"Bare", "Photo"});
  const std::string before = Written();
  // "Bare" is counted as a target, yet it stays unpainted: one placed image refuses the whole
  // selection instead of being skipped.
  EXPECT_EQ(Ask("Palette Color", Paint(false)), Success(false, 1, 0, 0));
  EXPECT_EQ(Written(), before);
}

TEST_F(PaletteColorTest, AFailureAtTheThirdTargetReportsTheTwoPainted) {
  Select({"Bare", "Stroked", "Label", "Gray"});
  // The last argument picks the call that fails, here the third, so two paints go through first.
  suites().SetFunctionFailureAt("AI Path Style Suite", 13, 6, kRefused, 3);
  EXPECT_EQ(Ask("Palette Color", Paint(false)), Error("对象填色失败，请撤销本次操作后重试 (SDK 1313820741)", 2));
  // Painted objects are not rolled back; the message asks the user to undo, and applied 2 says how
  // much was done.
  EXPECT_EQ(Art("Stroked").style().fill, Gold());
  // The stroke switched on is read back.
  suites().SetFunctionFailureAt("AI Path Style Suite", 13, 23, kRefused, 2);
  // The failed check comes before any object is counted, so applied is 0 here.
  EXPECT_EQ(Ask("Palette Color", Paint(true)), Error("校验描边状态失败 (SDK 1313820741)", 0));
}

TEST_F(PaletteColorTest, RefusalsAnswerTheirTexts) {
  struct Case {
    std::string request;
    std::string reply;
  };
  // The cases also pin the order of the checks: with "stroke" 1 and an empty colour the reply
  // names the boolean, so stroke is read before colour. A protocol sent as the string "1" is not
  // converted to a number.
  const Case cases[] = {
      {R"({"protocol":"1"})", Error("Expected number", 0)},
      {R"({"protocol":2})", Error("不支持的填色协议", 0)},
      {R"([1])", Error("填色参数必须是对象", 0)},
      {"", Error("Missing JSON value", 0)},
      {R"({"protocol":1,"selectionCount":2.5})", Error("选区数量无效", 0)},
      {R"({"protocol":1,"selectionCount":-1})", Error("选区数量无效", 0)},
      {R"({"protocol":1,"color":{"typename":"GrayColor","gray":1}})", Error("Missing field: stroke", 0)},
      {R"({"protocol":1,"stroke":1,"color":{}})", Error("Expected boolean", 0)},
      {R"({"protocol":1,"stroke":false})", Error("Missing field: color", 0)},
      {Paint(false, R"({"typename":"Spot"})"), Error("不支持的颜色类型", 0)},
  };
  // Taken once before the loop: no refused request may leave a trace, so one comparison at the end
  // covers them all.
  const std::string before = Written();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(Ask("Palette Color", c.request), c.reply);
  }
  EXPECT_EQ(Written(), before);
}

TEST_F(PaletteColorTest, ASelectionNestedTooDeepIsRefused) {
  doc().DeselectAll();
  ArtId outer = doc().NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
  ArtId at = outer;
  // Each new group becomes the parent of the next, which puts 129 groups inside the outer one and
  // the path below all 130.
  for (int level = 0; level < 129; ++level) at = doc().NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop, at);
  ArtId path = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop, at);
  doc().art(path)->segments = {simhost::Segment::Corner({0, 0}), simhost::Segment::Corner({1, 1})};
  // Just the outermost group is marked, so the path can be reached only by walking down through
  // every level.
  doc().art(outer)->selected = true;
  EXPECT_EQ(Ask("Palette Color", Paint(false)), Error("选区过于复杂，请分批填色", 0));
}

}  // namespace
