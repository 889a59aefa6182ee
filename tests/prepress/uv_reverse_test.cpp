// Reverse UV through Underbase Workflow: the frame found among the copies, checked and cut out
// of, and each way a selection is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/prepress/outline_workflow_host_test.h"

namespace {
using pexa_test::CraftError;
using pexa_test::OneLayerDocument;
using pexa_test::Polygon;
using pexa_test::Rectangle;
using pexa_test::WithMembers;
using simhost::ArtId;

// Points in a millimetre, 72 / 25.4. The host works in points, so areas in square millimetres are
// multiplied by this twice.
constexpr double kMm = 2.834645669291339;

std::string ReverseInput(const std::string& more = "") {
  // A full request for the uv craft with the outer path reversed. `more` begins with a comma and
  // adds members such as uvQuality.
  return WithMembers(
      R"({"name":"UV","spot":"UV","offset":0,"join":0,"miter":4,"overprint":true,"dpi":600,"whiteVector":false,)"
      R"("whiteImage":false,"tone":false,"filter":"none","tolerance":2,"ink":[0,0,0,100],"craft":"uv",)"
      R"("uvEffects":"ignore-shadow-glow","reverse":"outer-path"})",
      more);
}

std::string Filled(const std::string& more = "") {
  // Members for a selected shape with a light cyan fill. Extra members start with a comma because
  // they follow the style directly.
  return R"("selected":true,"style":{"fill":{"cmyk":[0.2,0,0,0]}})" + more;
}

// The 100 x 60 mm frame at (10, 10) mm, with `more` members.
std::string Frame(const std::string& more = "") { return Rectangle(10 * kMm, 10 * kMm, 100 * kMm, 60 * kMm, Filled(more)); }
// A 10 mm square inside the frame at (x, y) mm.
std::string Shape(double x, double y) { return Rectangle(x * kMm, y * kMm, 10 * kMm, 10 * kMm, Filled()); }

// Runs one request per opened document and measures the resulting plate by its area in square
// points.
class UvReverseTest : public pexa_test::WorkflowHostTest {
 protected:
  std::string Reverse(const std::string& more = "") { return Generate("Underbase Workflow", "r1", ReverseInput(more)); }
  std::string Error(const std::string& msg) { return CraftError(msg, "1"); }
  // The sessions are cleared because Reverse uses the id r1 every time, and a document opened
  // afresh needs to be able to use it again.
  void Reopen(const std::string& json) {
    Stop();
    pexa::ClearPrepressSessions();
    Open(json);
  }
  // The run puts its layer on top, and it must hold a single object. With no art the result is 0,
  // so the caller's area check fails instead of reading the front of an empty list.
  double Plate() {
    const std::vector<ArtId> art = LayerArt(*doc().layer(TopLayers().front()));
    EXPECT_EQ(art.size(), 1u);
    return art.empty() ? 0 : AbsArea(art.front());
  }
};

// Run twice on the same art, without and with uvQuality. The reply's revision differs, 6 against
// 7, but the plate must have the same area.
TEST_F(UvReverseTest, TheFrameLessItsInnerShapesIsThePlate) {
  const std::string art = Frame() + "," + Shape(20, 20) + "," + Shape(50, 30) + "," + Shape(90, 50);
  Open(OneLayerDocument(art));
  std::string reply = Reverse();
  EXPECT_NE(reply.find(R"("reverse":"outer-path","revision":6)"), std::string::npos) << reply;
  // 6000 - 300 = 5700 square mm, about 45,801 square points. The tolerance of 0.2 % is then about
  // 92.
  const double expected = (100 * 60 - 3 * 100) * kMm * kMm;
  EXPECT_NEAR(Plate(), expected, expected * 0.002);

  Reopen(OneLayerDocument(art));
  reply = Reverse(R"(,"uvQuality":{"opacityThreshold":100,"smoothing":0.05,"minArea":0.01})");
  EXPECT_NE(reply.find(R"("revision":7)"), std::string::npos) << reply;
  EXPECT_NEAR(Plate(), expected, expected * 0.002);
}

TEST_F(UvReverseTest, EachSelectionThatNamesNoSingleFrameIsRefused) {
  // A circle of radius 30 mm around (50, 50) mm, and a square through its edge at 45 degrees that
  // stays inside the circle's box.
  std::vector<std::pair<double, double>> circle;
  // With 256 corners the polygon lies at most about 0.002 mm inside the true circle, so it does
  // not blur the 1 mm overhang tested below.
  for (int i = 0; i < 256; ++i) {
    const double a = 2 * std::numbers::pi * i / 256;
    circle.push_back({(50 + 30 * std::cos(a)) * kMm, (50 + 30 * std::sin(a)) * kMm});
  }
  // About 71.2 mm, so the square runs from 66.2 to 72.2 mm while the circle's box reaches 80. A
  // check of boxes alone would accept it; the frame's real outline has to be compared.
  const double edge = 50 + 30 / std::numbers::sqrt2;  // the circle at 45 degrees
  const std::string poking =
      Rectangle((edge - 5) * kMm, (edge - 5) * kMm, 6 * kMm, 6 * kMm, Filled());  // 1 mm past the edge
  // The cases run from selections that name no single frame, through frames whose true outline
  // does not hold or cannot be taken as drawn, to one where two 50 x 60 mm halves leave nothing of
  // the frame.
  struct Case {
    const char* name;
    std::string art;
    const char* msg;
  } cases[] = {
      {"the frame alone", Frame(), "请同时选中一个闭合外框和内部 UV 图形"},
      {"two equal frames", Frame() + "," + Frame() + "," + Shape(20, 20), "无法确定唯一外框，请只选中一个包围内部 UV 的闭合外框"},
      {"a rectangle with a shape 1 mm over its edge", Frame() + "," + Shape(105, 30),
       "无法确定唯一外框，请只选中一个包围内部 UV 的闭合外框"},
      {"a round frame with a shape 1 mm over its edge", Polygon(circle, Filled()) + "," + poking,
       "选中的 UV 超出了外框实际形状，请调整外框或选区"},
      {"a feathered frame", Frame(R"(,"effects":{"first":[{"name":"Adobe Feather","radius":3}]})") + "," + Shape(20, 20),
       "外框或其编组带有实时效果或透明蒙版，请先将外框扩展为闭合路径"},
      {"a frame with an enabled opacity mask",
       Frame(R"(,"mask":{"art":[)" + Rectangle(0, 0, 400, 400, R"("style":{"fill":{"gray":0}})") + "]}") + "," +
           Shape(20, 20),
       "外框或其编组带有实时效果或透明蒙版，请先将外框扩展为闭合路径"},
      {"inner shapes covering the frame",
       Frame() + "," + Rectangle(10 * kMm, 10 * kMm, 50 * kMm, 60 * kMm, Filled()) + "," +
           Rectangle(60 * kMm, 10 * kMm, 50 * kMm, 60 * kMm, Filled()),
       "内部 UV 已覆盖整个外框，没有可生成的逆向区域"},
  };
  // The first case has no host to stop yet, so it opens the document directly; later ones stop the
  // old host first.
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = OneLayerDocument(c.art);
    if (first) Open(json);
    else Reopen(json);
    first = false;
    const std::string before = Written();
    EXPECT_EQ(Reverse(), Error(c.msg));
    // A refusal must leave the written document exactly as it was, with no leftover layer or copy.
    EXPECT_EQ(Written(), before);
  }
}

// The counterpart to the feathered frame: a shadow on the frame is dropped and counted in
// excludedEffects, and the plain outline is used.
TEST_F(UvReverseTest, AShadowedFrameAndAFrameAloneInAGroupPass) {
  Open(OneLayerDocument(Frame(R"(,"effects":{"first":[{"name":"Adobe Drop Shadow","dx":5,"dy":-5,"radius":2}]})") + "," +
                        Shape(20, 20)));
  std::string reply = Reverse();
  EXPECT_NE(reply.find(R"("excludedEffects":1)"), std::string::npos) << reply;
  // One inner shape this time: 6000 - 100 = 5900 square mm, about 47,408 square points.
  const double expected = (100 * 60 - 100) * kMm * kMm;
  EXPECT_NEAR(Plate(), expected, expected * 0.002);

  // The frame is the group's sole child and the inner shape lies outside the group, so the group
  // as a whole can stand for the frame.
  Reopen(OneLayerDocument(R"({"kind":"group","selected":true,"children":[)" + Frame() + "]}," + Shape(20, 20)));
  reply = Reverse();
  EXPECT_NE(reply.find("success"), std::string::npos) << reply;
  EXPECT_NEAR(Plate(), expected, expected * 0.002);
}

TEST_F(UvReverseTest, WithUvQualityAnImageFlushWithTheFramePasses) {
  // Plain points here, without kMm: the frame covers 100 to 200 across and 100 to 160 up.
  Open(OneLayerDocument(Rectangle(100, 100, 100, 60, Filled())));
  // A 20 x 20 pt photo in the frame's lower left corner, one pixel a point, dark throughout.
  const ArtId photo = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideBottom, doc().layers().front().group);
  simhost::RasterImage& r = doc().art(photo)->raster();
  r.width = r.height = 20;
  r.colorSpace = 1;
  r.bitsPerPixel = 24;
  // The negative vertical scale puts pixel row 0 at y = 120 and the end of row 20 at y = 100, so
  // the photo's left and bottom edges lie exactly on the frame's.
  r.matrix = {1, 0, 0, -1, 100, 120};
  // Three bytes for each of the 400 pixels, matching 24 bits per pixel.
  r.pixels.assign(20 * 20 * 3, 40);
  doc().SetSelected(photo, true);
  const std::string reply = Reverse(R"(,"uvQuality":{"opacityThreshold":100,"smoothing":0.05,"minArea":0.01})");
  EXPECT_NE(reply.find(R"("revision":7)"), std::string::npos) << reply;
  // The photo is cut from the corner as a 20 x 20 square: 6000 - 400 = 5600 square points, with 28
  // allowed either way.
  EXPECT_NEAR(Plate(), 100 * 60 - 20 * 20, (100 * 60 - 20 * 20) * 0.005);
}

}  // namespace
