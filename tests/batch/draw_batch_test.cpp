// Draw Batch as the panel sends it: paths drawn into the one tagged empty group, read back and
// compared; on a failure every path of the request removed; the target search's refusals; and
// the colour JSON the strokes are given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simhost/json.h"
#include "tests/batch/batch_host_test.h"

namespace {
using simhost::ArtId;
using simhost::Color;

// Returned by the suite functions that the tests make fail; it appears in decimal in the expected
// messages.
constexpr ASErr kRefused = 0x4E4F5045;  // 'NOPE', 1313820741

// "Model" (selected) sets the current style: a dashed, round-capped, bevel-joined stroke.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "A", "bounds": [0, 300, 300, 0]}],
  "customColors": [{"name": "Gold", "cmyk": [0, 0.2, 1, 0]}, {"name": "Silver", "cmyk": [0, 0, 0, 0.3]},
                   {"name": "Red", "rgb": [1, 0, 0]}],
  "gradients": [{"name": "Fade", "stops": [{"ramp": 0, "color": {"gray": 0}}, {"ramp": 100, "color": {"gray": 1}}]}],
  "layers": [
    {"name": "L1", "art": [
      {"kind": "path", "name": "Model", "selected": true, "closed": true,
       "style": {"fill": {"gray": 0.2}, "stroke": {"gray": 1}, "strokeWidth": 3, "cap": "round", "join": "bevel",
                 "miterLimit": 7, "dash": [4, 2], "dashOffset": 1},
       "segments": [{"p": [10, 10], "selection": 1}, {"p": [60.25, 10], "in": [40, 12.5], "out": [70, 8.125]},
                    {"p": [60, 40.0625]}]},
      {"kind": "group", "name": "Target", "tags": {"pexaBatch_demo": "tok", "pexaBatch_other": "x"}, "children": []},
      {"kind": "group", "name": "Full", "tags": {"pexaBatch_demo": "full"}, "children": [
        {"kind": "path", "segments": [{"p": [0, 0]}, {"p": [1, 1]}]}]},
      {"kind": "group", "name": "Twin1", "tags": {"pexaBatch_demo": "twin"}, "children": []},
      {"kind": "group", "name": "Twin2", "tags": {"pexaBatch_demo": "twin"}, "children": []},
      {"kind": "group", "name": "Short", "tags": {"pexaBatch_": "ten"}, "children": []},
      {"kind": "group", "name": "Long", "tags": {"pexaBatch_abcdefghijklmnopqrst": "thirty"}, "children": []},
      {"kind": "group", "locked": true, "children": [
        {"kind": "group", "name": "InLocked", "tags": {"pexaBatch_demo": "locked"}, "children": []}]}]},
    {"name": "Hidden", "hidden": true, "art": [
      {"kind": "layer", "name": "Sub", "art": [
        {"kind": "group", "name": "OnHidden", "tags": {"pexaBatch_demo": "hidden"}, "children": []}]}]}]})";

// `paths` is a comma-separated run of path objects without the brackets. The default tag and token
// together name the empty group "Target".
std::string Draw(const std::string& paths, const std::string& token = "tok", const std::string& tag = "pexaBatch_demo") {
  return R"({"protocol":1,"targetTag":")" + tag + R"(","targetToken":")" + token + R"(","paths":[)" + paths + "]}";
}

// The smallest path accepted, with two points. `extra` follows the colour, so it must begin with a
// comma, as in ,"strokeWidth":0.
std::string Line(const std::string& color = R"({"typename":"GrayColor","gray":100})", const char* extra = "") {
  return std::string(R"({"points":[{"anchor":[0,0]},{"anchor":[5,5]}],"strokeColor":)") + color + extra + "}";
}

// The two flags tell the panel what state the artwork is in. Not attempted means refused before
// any drawing; attempted and cleaned means drawn and removed again; attempted but not cleaned
// means paths may remain. The token is echoed so the reply can be matched to its request.
std::string Failed(const std::string& msg, bool attempted, bool cleaned, const std::string& token = "tok") {
  return std::string(R"({"data":{"cleaned":)") + (cleaned ? "true" : "false") + R"(,"protocol":1,"targetToken":")" +
         token + R"(","writeAttempted":)" + (attempted ? "true" : "false") + R"(},"msg":")" + msg +
         R"(","type":"error"})";
}

// A success carries `applied` and the number of paths, neither of which a failure has.
std::string Drawn(int created, const std::string& token = "tok") {
  return R"({"data":{"applied":true,"cleaned":false,"created":)" + std::to_string(created) +
         R"(,"protocol":1,"targetToken":")" + token + R"(","writeAttempted":false},"type":"success"})";
}

class DrawBatchTest : public pexa_test::BatchHostTest {
 protected:
  // Each test starts from a freshly opened document, so paths drawn by one test cannot fill the
  // target of another.
  void SetUp() override { Open(kDocument); }
  const simhost::Art& Target() { return *doc().art(Named("Target")); }
  void EmptyTarget() {
    // The list is copied first, since deleting a child changes the group's own list while the loop
    // is running.
    const std::vector<ArtId> children = Target().children();
    for (ArtId c : children) ASSERT_TRUE(doc().Delete(c));
  }
};

TEST_F(DrawBatchTest, AnExactSnapshotRedrawnKeepsItsGeometryAndTheCurrentStroke) {
  // The model's bounds as the host gives them, through Query Art.
  const std::string query = Ask("Query Art", R"({"name":"Model"})");
  const size_t at = query.find("\"bounds\":");
  ASSERT_NE(at, std::string::npos) << query;
  // The key and its colon take 9 characters, and the closing bracket is kept. With the key at 100
  // and the bracket at 130, this takes the 22 characters from 109 to 130.
  const std::string bounds = query.substr(at + 9, query.find(']', at) - at - 8);
  // The path is found by its bounds, point count and closed state. The bounds are passed on as the
  // text the host wrote, so no parsing or rounding comes between the two requests.
  const std::string snapshot = Ask("Path Snapshot", R"({"protocol":1,"exact":true,"items":[{"bounds":)" + bounds +
                                                        R"(,"pointCount":3,"closed":true}]})");
  const simhost::Json parsed = simhost::Json::Parse(snapshot);
  const simhost::Json* found = parsed.Find("data")->Find("paths");
  ASSERT_NE(found, nullptr) << snapshot;
  // `found` points into `parsed`; from here on the test works on its own copy.
  simhost::Json paths = *found;
  ASSERT_EQ(paths.AsArray().size(), 1u) << snapshot;
  // The snapshot's points go back as they came, "selected" left out.
  simhost::Json points = simhost::Json::MakeArray();
  for (const simhost::Json& p : paths.AsArray()[0].Find("points")->AsArray()) {
    simhost::Json point = simhost::Json::MakeObject();
    // Only the keys listed are carried over, so anything else a snapshot point holds stays out of
    // the request.
    for (const char* key : {"anchor", "leftDirection", "rightDirection", "corner"}) point.Set(key, *p.Find(key));
    points.Push(point);
  }
  const std::string request =
      Draw(R"({"closed":true,"strokeWidth":2.5,"strokeColor":{"typename":"SpotColor","name":"Gold","tint":100},"points":)" +
           points.Dump() + "}");
  // A successful draw reports that writing was attempted, so the 22 characters of the false flag
  // in the expected text are swapped for the true one.
  EXPECT_EQ(Ask("Draw Batch", request), Drawn(1).replace(Drawn(1).find(R"("writeAttempted":false)"), 22,
                                                          R"("writeAttempted":true)"));
  ASSERT_EQ(Target().children().size(), 1u);
  const simhost::Art& drawn = *doc().art(Target().children()[0]);
  const simhost::Art& model = *doc().art(Named("Model"));
  ASSERT_EQ(drawn.segments.size(), model.segments.size());
  for (size_t i = 0; i < drawn.segments.size(); ++i) {
    SCOPED_TRACE(i);
    // Compared without a tolerance. The model's coordinates, such as 60.25, 8.125 and 40.0625, are
    // exact in binary, so any rounding on the way through the snapshot and the draw would show.
    EXPECT_EQ(drawn.segments[i].p, model.segments[i].p);
    EXPECT_EQ(drawn.segments[i].in, model.segments[i].in);
    EXPECT_EQ(drawn.segments[i].out, model.segments[i].out);
    EXPECT_EQ(drawn.segments[i].corner, model.segments[i].corner);
  }
  EXPECT_TRUE(drawn.closed);
  // Drawn paths are stroked only, even though the current style taken from the model has a fill.
  EXPECT_FALSE(drawn.style().fillPaint);
  EXPECT_TRUE(drawn.style().strokePaint);
  // The stored amount runs opposite to the requested tint: a tint of 100 is stored as 0.
  EXPECT_EQ(drawn.style().stroke, Color::Custom(doc().FindCustomColor("Gold"), 0));
  // The requested width replaces the model's 3, while dash, cap, join and miter limit, which the
  // request cannot name, come from the current style.
  EXPECT_EQ(drawn.style().strokeWidth, 2.5);
  EXPECT_EQ(drawn.style().dash, model.style().dash);
  EXPECT_EQ(drawn.style().cap, model.style().cap);
  EXPECT_EQ(drawn.style().join, model.style().join);
  EXPECT_EQ(drawn.style().miterLimit, 7);
  // The model and its first point are selected, so this shows that selection is not inherited
  // along with the stroke.
  EXPECT_FALSE(drawn.selected);
  EXPECT_EQ(std::count_if(drawn.segments.begin(), drawn.segments.end(), [](auto& s) { return s.selection != 0; }), 0);
}

TEST_F(DrawBatchTest, AFailureRemovesEveryPathOfTheRequest) {
  // With five paths and failures at the third or second, some paths are already drawn and others
  // not yet started when the batch stops.
  const std::string five = Line() + "," + Line() + "," + Line() + "," + Line() + "," + Line();
  const std::string before = Written();
  // The third path's points cannot be written.
  suites().SetFunctionFailureAt("AI Path Suite", 13, 3, kRefused, 3);
  // The first two paths were complete by then, and they must go as well as the one that failed.
  EXPECT_EQ(Ask("Draw Batch", Draw(five)), Failed("Write path points (SDK 1313820741)", true, true));
  EXPECT_EQ(Written(), before);
  // The read-back of the second path disagrees.
  suites().SetFunctionFailureAt("AI Path Suite", 13, 6, kRefused, 2);
  // Drawing without an error is not enough: a path that cannot be read back as requested fails the
  // whole batch too.
  EXPECT_EQ(Ask("Draw Batch", Draw(five)), Failed("Verify drawn path closure (SDK 1313820741)", true, true));
  EXPECT_EQ(Written(), before);
  // A disposal fails too: the user is told to undo.
  suites().SetFunctionFailureAt("AI Path Suite", 13, 3, kRefused, 3);
  // Just one disposal fails, so the cleanup is seen to carry on with the remaining paths.
  suites().SetFunctionFailureAt("AI Art Suite", 21, 1, kRefused, 1);
  // The cleanup message takes the place of the original cause, because leftover artwork is what
  // the user has to deal with.
  EXPECT_EQ(Ask("Draw Batch", Draw(five)), Failed("Batch draw cleanup failed; inspect artwork and undo", true, false));
  // Stopping at the first failed disposal would leave more than this one path behind.
  EXPECT_EQ(Target().children().size(), 1u);
}

TEST_F(DrawBatchTest, TargetsAreOneUniqueEmptyEditableTaggedGroup) {
  struct Case {
    std::string tag;
    std::string token;
    const char* msg;  // null: drawn
  };
  // The tag must start with the ten-character prefix and have at most 30 characters, so the
  // 20-letter suffix passes and the 21-letter one does not. "locked" and "hidden" have nothing
  // wrong with the group itself; the state comes from its locked parent group and from the hidden
  // layer above its sublayer.
  const Case cases[] = {
      {"pexaBatch_", "ten", nullptr},
      {"pexaBatch_abcdefghijklmnopqrst", "thirty", nullptr},
      {"pexaBatch_abcdefghijklmnopqrstu", "thirty", "Invalid draw target marker"},
      {"pexaBatch_de-mo", "tok", "Invalid draw target marker"},
      {"xpexaBatch_demo", "tok", "Invalid draw target marker"},
      {"pexaBatch_demo", "", "Invalid draw target marker"},
      {"pexaBatch_demo", std::string(101, 't'), "Invalid draw target marker"},
      {"pexaBatch_demo", "twin", "Ambiguous draw container"},
      {"pexaBatch_demo", "none", "Draw container is missing"},
      {"pexaBatch_other", "tok2", "Draw container is missing"},
      {"pexaBatch_demo", "full", "Draw container must be newly created and empty"},
      {"pexaBatch_demo", "locked", "Draw container is hidden or locked"},
      {"pexaBatch_demo", "hidden", "Draw layer is hidden or locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag + " " + c.token);
    // Taken anew for each case, since the first two cases draw and so change the document.
    const std::string before = Written();
    const std::string reply = Ask("Draw Batch", Draw(Line(), c.token, c.tag));
    if (c.msg == nullptr) {
      EXPECT_NE(reply.find(R"("created":1)"), std::string::npos) << reply;
    } else {
      // A refused target must report that nothing was attempted, so there is nothing to clean up.
      EXPECT_EQ(reply, Failed(c.msg, false, false, c.token));
      EXPECT_EQ(Written(), before);
    }
  }
}

TEST_F(DrawBatchTest, PathsAreCheckedBeforeTheTargetIsSought) {
  // Two of these paths hold exactly the 30000 points allowed. Adding one two-point line makes
  // 30002 and goes over.
  std::string points15k = R"({"strokeColor":{"typename":"GrayColor","gray":50},"points":[)";
  // The x position wraps at 300, so the points stay within the artboard's width however many there
  // are.
  for (int i = 0; i < 15000; ++i) points15k += std::string(i ? "," : "") + R"({"anchor":[)" + std::to_string(i % 300) + ",1]}";
  points15k += "]}";
  struct Case {
    std::string request;
    std::string reply;
  };
  // The first request has no target tag, yet it is the empty path list that gets reported, which
  // shows the order of the checks. A path of a single point gets the same message as a batch with
  // too many.
  const Case cases[] = {
      {R"({"protocol":1,"targetToken":"tok","paths":[]})", Failed("Invalid draw path batch", false, false)},
      {Draw(Line(R"({"typename":"NoColor"})")), Failed("Draw stroke requires a color", false, false)},
      {Draw(Line(R"({"typename":"GrayColor","gray":1})", R"(,"strokeWidth":-0.1)")), Failed("Invalid stroke width", false, false)},
      {Draw(Line(R"({"typename":"GrayColor","gray":1})", R"(,"strokeWidth":1000.5)")), Failed("Invalid stroke width", false, false)},
      {Draw(Line(R"({"typename":"GrayColor","gray":1})", R"(,"dash":1)")), Failed("Unknown field: dash", false, false)},
      {Draw(R"({"strokeColor":{"typename":"GrayColor","gray":1},"points":[{"anchor":[0,0]}]})"),
       Failed("Draw batch exceeds 30000 points", false, false)},
      {Draw(R"({"strokeColor":{"typename":"GrayColor","gray":1},"points":[{"anchor":[0,0]},{"anchor":[1]}]})"),
       Failed("Expected path coordinate pair", false, false)},
      {Draw(R"({"strokeColor":{"typename":"GrayColor","gray":1},"points":[{"anchor":[0,0]},{"anchor":[1e7,0]}]})"),
       Failed("Invalid path coordinate", false, false)},
      {Draw(points15k + "," + points15k + "," + Line()), Failed("Draw batch exceeds 30000 points", false, false)},
  };
  const std::string before = Written();
  for (const Case& c : cases) {
    // Shortened because the largest requests run to hundreds of thousands of characters.
    SCOPED_TRACE(c.request.substr(0, 200));
    std::string reply = Ask("Draw Batch", c.request);
    EXPECT_EQ(reply, c.reply);
  }
  EXPECT_EQ(Written(), before);
  // Width 0, and two paths of 15,000 points, are drawn; handles default to the anchor, corners on.
  EXPECT_NE(Ask("Draw Batch", Draw(Line(R"({"typename":"GrayColor","gray":1})", R"(,"strokeWidth":0)")))
                .find(R"("created":1)"),
            std::string::npos);
  // The draw just before left a path in the target, and a group that is not empty would be
  // refused.
  EmptyTarget();
  EXPECT_NE(Ask("Draw Batch", Draw(points15k + "," + points15k)).find(R"("created":2)"), std::string::npos);
  const simhost::Art& first = *doc().art(Target().children()[0]);
  // The second point was sent with an anchor alone.
  EXPECT_EQ(first.segments[1].in, first.segments[1].p);
  EXPECT_TRUE(first.segments[1].corner);
}

TEST_F(DrawBatchTest, ColoursAreReadByTheirExactTypename) {
  struct Case {
    std::string color;
    Color expected;
    std::string msg;  // empty: drawn with `expected`
  };
  const simhost::CustomColorId gold = doc().FindCustomColor("Gold");
  // Components are scaled to the range 0 to 1: blue 51 / 255 gives 0.2 and cyan 100 gives 1. Alpha
  // is accepted but has no effect on the stroke. For spot colours the tint is inverted, so 25 is
  // stored as 0.75.
  const Case cases[] = {
      {R"({"typename":"RGBColor","red":255,"green":0,"blue":51,"alpha":0.5})", Color::Rgb(1, 0, 0.2), ""},
      {R"({"typename":"CMYKColor","cyan":100,"magenta":50,"yellow":0,"black":25})", Color::Cmyk(1, 0.5, 0, 0.25), ""},
      {R"({"typename":"GrayColor","gray":40})", Color::Gray(0.4), ""},
      {R"({"typename":"SpotColor","name":"Gold","tint":100})", Color::Custom(gold, 0), ""},
      {R"({"typename":"SpotColor","name":"Gold","tint":0})", Color::Custom(gold, 1), ""},
      {R"({"typename":"SpotColor","name":"Gold","tint":25})", Color::Custom(gold, 0.75), ""},
      {R"({"typename":"rgbcolor","red":1,"green":1,"blue":1})", {}, "不支持的颜色类型"},
      {R"({"typename":"RGBColor","red":255.5,"green":0,"blue":0})", {}, "颜色分量超出范围：red"},
      {R"({"typename":"RGBColor","red":-1,"green":0,"blue":0})", {}, "颜色分量超出范围：red"},
      {R"({"typename":"RGBColor","red":1,"blue":0})", {}, "Missing field: green"},
      {R"({"typename":"RGBColor","red":1,"green":"0","blue":0})", {}, "Expected number"},
      {R"({"red":1})", {}, "Missing field: typename"},
      {R"({"typename":"SpotColor","name":"Nope","tint":100})", {}, "未找到专色 (SDK 1312902463)"},
      {R"({"typename":"SpotColor","name":"Gold","tint":101})", {}, "颜色分量超出范围：tint"},
      {R"({"typename":"GradientColor","name":"Nope"})", {}, "未找到渐变 (SDK 1312902463)"},
      {R"({"typename":"GradientColor"})", {}, "Missing field: name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    // Needed for every case, because an earlier one may have drawn into the group.
    EmptyTarget();
    const std::string reply = Ask("Draw Batch", Draw(Line(c.color)));
    if (!c.msg.empty()) {
      // Colours are resolved before any path is created, so a bad one leaves nothing to remove.
      EXPECT_EQ(reply, Failed(c.msg, false, false));
      continue;
    }
    ASSERT_EQ(Target().children().size(), 1u) << reply;
    EXPECT_EQ(doc().art(Target().children()[0])->style().stroke, c.expected);
  }
}

TEST_F(DrawBatchTest, ABatchAcquiresTheCustomColorSuiteOnce) {
  // Only the change is compared, so acquisitions made before this request do not matter.
  const int before = suites().Acquisitions("AI Custom Color Suite", 8);
  // Three different spot colours, so a suite fetched once per colour or per path would raise the
  // count by three.
  const std::string spots = Line(R"({"typename":"SpotColor","name":"Gold","tint":100})") + "," +
                            Line(R"({"typename":"SpotColor","name":"Silver","tint":50})") + "," +
                            Line(R"({"typename":"SpotColor","name":"Red","tint":0})");
  EXPECT_NE(Ask("Draw Batch", Draw(spots)).find(R"("created":3)"), std::string::npos);
  EXPECT_EQ(suites().Acquisitions("AI Custom Color Suite", 8), before + 1);
  // The releases rise by the same one, so the request gives back what it acquired.
  EXPECT_EQ(suites().Releases("AI Custom Color Suite", 8), before + 1);
}

}  // namespace
