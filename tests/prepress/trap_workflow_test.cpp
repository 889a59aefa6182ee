// Trap Workflow driven as the panel drives it: "generate" on simulated CMYK documents traps the
// selection into a new top layer as one undo step and reports it; the refusals before anything
// changes; the layer's name and state; what is reported when nothing needs trapping; the sampled
// mode's members; and the rollback of a run that fails after it began, which leaves nothing it
// made and keeps the id used. The demo through pexa-host gives the recorded replies, the band
// and its picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/json/json_parser.h"
#include "prepress/dispatch/craft_sessions.h"
#include "prepress/trap/trap_workflow.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_undo.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/suites/duplicate_faults.h"
#include "simhost/suites/text_selection.h"
#include "tests/prepress/craft_host_test.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
namespace fs = std::filesystem;
using pexa_test::CraftError;
using simhost::ArtId;
using simhost::Json;

// The reply to a session id that is already recorded: the request was handled, so check the canvas
// and generate again. A run that succeeded and a run that failed after it began both get it when
// their id is sent a second time.
constexpr char kUsed[] = "本次陷印请求已处理，请检查画布后重新生成";

// A rectangle path named `name`, y up, filled with `fill`, selected when asked.
std::string Card(const std::string& name, double l, double b, double r, double t, const std::string& fill,
                 bool selected = true) {
  // Each segment has an anchor and no handles, so a card has straight sides.
  auto p = [](double x, double y) { return "{\"p\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}"; };
  // Corners run counterclockwise from the lower left. The fill is pasted in as JSON text, so a
  // gradient object works as well as a plain colour.
  return R"({"kind": "path", "name": ")" + name + R"(", "closed": true, "selected": )" +
         (selected ? "true" : "false") + R"(, "segments": [)" + p(l, b) + ", " + p(r, b) + ", " + p(r, t) + ", " +
         p(l, t) + R"(], "style": {"fill": )" + fill + "}}";
}
constexpr char kCyan[] = R"({"cmyk": [1, 0, 0, 0]})";
constexpr char kMagenta[] = R"({"cmyk": [0, 1, 0, 0]})";

// A document of one layer "Artwork" holding `art`, after `layers` (written before it); `top`
// adds members of the document (stories, gradients).
std::string Document(const std::string& art, const std::string& layers = "", int colorModel = 2,
                     const std::string& top = "") {
  // Both extra pieces are pasted in as they are, so a non-empty `layers` or `top` must end with
  // its own ", " or the text is no longer valid JSON. What `layers` holds comes first in the list
  // and so lies above "Artwork".
  return R"({"format": "pexa-document", "version": 1, )" + top + R"("colorModel": )" + std::to_string(colorModel) +
         R"(, "artboards": [{"name": "Cards", "bounds": [0, 200, 260, 0]}], "layers": [)" + layers +
         R"({"name": "Artwork", "art": [)" + art + "]}]}";
}
// The cards overlap from x 100 to 160 and y 80 to 120. The cyan card, listed first, lies on top,
// so the border to trap is its right and upper edge inside the magenta card.
std::string Cards(int colorModel = 2, const std::string& layers = "") {
  return Document(Card("Cyan Card", 40, 40, 160, 120, kCyan) + ", " + Card("Magenta Card", 100, 80, 220, 160, kMagenta),
                  layers, colorModel);
}

// The demo's input, images on or off, with `more` members added.
std::string Input(const std::string& more = "", bool images = false) {
  // `more` is pasted right after the last member, so it must begin with a comma, as in
  // ,"sampled":true.
  return R"({"name":"陷印","distance":2,"blackDistance":0.4,"spotDistance":0.3,"horizontal":100,"vertical":100,)"
         R"("corner":2,"miter":-1,"threshold":5,"reverse":false,"toWhite":false,"images":)" +
         std::string(images ? "true" : "false") + R"(,"cms":false,)"
         R"("minDeltaE":3,"pullback":false,"pullbackDistance":0.2,"blackThreshold":85,"pullbackMaxDeltaE":10,)"
         R"("pullbackLightness":10)" + more + "}";
}
// Give each run that should start an id of its own: the id is recorded once a run begins, and from
// then on it is refused.
std::string Generate(const std::string& session, const std::string& input = Input()) {
  return R"({"protocol":2,"session":")" + session + R"(","action":"generate","input":)" + input + "}";
}

// Shoelace sum over the anchors. Handles are not read, so the result is right only for straight
// sides. The absolute value makes the winding irrelevant, and an empty list gives 0 because the
// loop with the modulo never runs. A card from (40, 40) to (160, 120) gives 120 * 80 = 9600.
double PolygonArea(const std::vector<simhost::Segment>& segments) {
  double a = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    const simhost::Point& p = segments[i].p;
    const simhost::Point& q = segments[(i + 1) % segments.size()].p;
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

class TrapWorkflowTest : public pexa_test::CraftHostTest {
 protected:
  // The first call opens its document before Start, and Start runs once per test. Later calls in
  // the same test only open another document, which the helpers below then read as the current
  // one.
  void Open(const std::string& json) {
    host().OpenDocument(simhost::ReadDocumentJson(json));
    if (!started_) {
      Start();
      started_ = true;
    }
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string Written() { return simhost::WriteDocumentJson(doc()); }
  // The data of a successful generate; fails the test otherwise.
  Json Data(const std::string& request) {
    // The checks below do not stop the test: a refusal is reported together with the whole reply,
    // and the caller carries on with whatever is returned.
    const simhost::ScriptReply reply = host().Script("Trap Workflow", request);
    EXPECT_EQ(reply.code, kNoErr);
    const Json parsed = Json::Parse(reply.reply);
    const Json* type = parsed.Find("type");
    EXPECT_TRUE(type != nullptr && type->AsString() == "success") << reply.reply;
    const Json* data = parsed.Find("data");
    // Returned by value, since `data` points into `parsed`, which ends with this call.
    return data != nullptr ? *data : Json();
  }
  // A missing or non-numeric member fails the test and yields -999. That value is kept apart from
  // -1, which is a real reply value for the delta E members.
  static double Number(const Json& data, const char* key) {
    const Json* v = data.Find(key);
    EXPECT_TRUE(v != nullptr && v->IsNumber()) << key;
    return v != nullptr && v->IsNumber() ? v->AsNumber() : -999;
  }
  static std::string Text(const Json& data, const char* key) {
    const Json* v = data.Find(key);
    return v != nullptr && v->IsString() ? v->AsString() : "<none>";
  }
  // Top-level layers from the top down; nested layers are not listed.
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (simhost::LayerId id : doc().Sublayers(simhost::LayerId::None)) names.push_back(doc().layer(id)->name);
    return names;
  }
  // Needs a document with at least one top-level layer, as front() on an empty list is undefined.
  const simhost::Layer& TopLayer() { return *doc().layer(doc().Sublayers(simhost::LayerId::None).front()); }
  std::vector<std::string> Selected() {
    std::vector<std::string> names;
    doc().ForEachArt([&](const simhost::Art& a) {
      if (a.selected) names.push_back(a.name);
    });
    return names;
  }
  size_t GroupsInDocument() {
    size_t n = 0;
    // The comparison adds 1 for a group and 0 for other art.
    doc().ForEachArt([&](const simhost::Art& a) { n += a.kind() == simhost::ArtKind::Group; });
    return n;
  }

  bool started_ = false;
};

TEST_F(TrapWorkflowTest, TheCardsAreTrappedIntoANewTopLayerAsOneUndoStep) {
  Open(Cards());
  // The whole document as text, so that the comparison after undo also catches changes no other
  // check looks for.
  const std::string before = Written();
  const simhost::LayerId current = doc().currentLayer();
  const Json data = Data(Generate("g1"));
  // One border between two flat colours makes one pair, one run and one written object, while
  // "selected" counts both cards.
  EXPECT_EQ(Number(data, "count"), 1);
  EXPECT_EQ(Number(data, "pairs"), 1);
  EXPECT_EQ(Number(data, "runs"), 1);
  EXPECT_EQ(Number(data, "selected"), 2);
  EXPECT_EQ(Number(data, "revision"), 2);
  // With "cms" false no colour conversion takes place and both delta E results are -1. The
  // request's own "minDeltaE" of 3 is a setting and comes back only under "input".
  EXPECT_EQ(Number(data, "minDeltaE"), -1);
  EXPECT_EQ(Number(data, "maxDeltaE"), -1);
  EXPECT_EQ(Number(data, "cmsConversions"), 0);
  EXPECT_EQ(Text(data, "layerName"), "陷印");
  EXPECT_EQ(Text(data, "reason"), "");
  EXPECT_EQ(Text(data, "mode"), "trapping");
  // The sampled mode's members must be absent here, not zero.
  EXPECT_EQ(data.Find("samplePpi"), nullptr);
  EXPECT_EQ(data.Find("gradients"), nullptr);
  // The request's input, given back whole.
  ASSERT_NE(data.Find("input"), nullptr);
  EXPECT_EQ(data.Find("input")->AsObject().size(), Json::Parse(Input()).AsObject().size());
  EXPECT_EQ(Number(*data.Find("input"), "distance"), 2);
  EXPECT_EQ(Text(*data.Find("input"), "name"), "陷印");

  // The layer on top holds the band and nothing else; selection and current layer are back.
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"陷印", "Artwork"}));
  const simhost::Layer& trap = TopLayer();
  EXPECT_TRUE(trap.printable);
  const std::vector<ArtId>& art = doc().art(trap.group)->children();
  ASSERT_EQ(art.size(), 1u);
  const simhost::Art& band = *doc().art(art[0]);
  EXPECT_EQ(band.kind(), simhost::ArtKind::CompoundPath);
  ASSERT_EQ(band.children().size(), 1u);
  const simhost::Art& member = *doc().art(band.children()[0]);
  EXPECT_TRUE(member.style().fillOverprint);
  EXPECT_EQ(member.style().fill, simhost::Color::Cmyk(1, 0, 0, 0));
  // Distance 2 is 2 mm, or 5.669291 points. The band is an L along 40 points of the cyan card's
  // right edge and 60 of its upper edge, with a square corner: (60 + 40) * 5.669291 + 5.669291² =
  // 566.929 + 32.141 = 599.070. A rounded or cut corner would give less.
  EXPECT_NEAR(PolygonArea(member.segments), 599.070, 0.01);
  EXPECT_EQ(doc().currentLayer(), current);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Cyan Card", "Magenta Card"}));

  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "生成陷印");
  const std::string after = Written();
  // A single undo has to reach the starting text; a run split over several undo steps would leave
  // part of its work behind here.
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(Written(), before);
  ASSERT_NE(doc().history().RedoText(), nullptr);
  EXPECT_EQ(*doc().history().RedoText(), "重做陷印");
  ASSERT_TRUE(host().Redo());
  EXPECT_EQ(Written(), after);
  // The id is used now.
  EXPECT_EQ(Ask("Trap Workflow", Generate("g1")), CraftError(kUsed, "2"));
}

TEST_F(TrapWorkflowTest, RefusalsBeforeTheRunChangeNothingAndLeaveTheIdFree) {
  // Model 1 is refused and model 2 runs, with the same cards in both cases.
  Open(Cards(1));
  const std::string before = Written();
  EXPECT_EQ(Ask("Trap Workflow", Generate("r1")), CraftError("请将文档颜色模式设为 CMYK 后生成陷印", "2"));
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(pexa_test::Lines(Log()).back(), "请将文档颜色模式设为 CMYK 后生成陷印");
  // The model is changed in place and the same id sent again. Had the refusal recorded "r1", this
  // call would get kUsed instead of a trap.
  doc().settings().colorModel = 2;
  EXPECT_EQ(Number(Data(Generate("r1")), "count"), 1);

  // While text is edited.
  Open(Document(Card("Cyan Card", 40, 40, 160, 120, kCyan) +
                    R"(, {"kind": "text", "name": "Word", "story": 0, "matrix": [1, 0, 0, 1, 10, 10]})",
                "", 2, R"("stories": [{"text": "Trap"}], )"));
  // An active range over the first two characters of the story "Trap" is what counts as text being
  // edited.
  simhost::CurrentTextSelection().Select({{doc().stories().begin()->first, 0, 2}}, false);
  EXPECT_EQ(Ask("Trap Workflow", Generate("r2")), CraftError("请退出文字编辑后生成陷印", "2"));
  // The selection is reached through a free function and not through the document, so the test
  // takes back the range it set.
  simhost::CurrentTextSelection().Deselect({{doc().stories().begin()->first, 0, 2}});
}

TEST_F(TrapWorkflowTest, TheLayerTakesTheFirstFreeNameAndAnExcludedLayerOfThatNameRefuses) {
  // Both layers are visible and unlocked, so their names are merely taken: the plain name and
  // "(2)" are in use, and the new layer becomes "(3)".
  const std::string taken = R"j({"name": "陷印", "art": []}, {"name": "陷印 (2)", "art": []}, )j";
  Open(Cards(2, taken));
  const Json data = Data(Generate("n1"));
  EXPECT_EQ(Text(data, "layerName"), "陷印 (3)");
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"陷印 (3)", "陷印", "陷印 (2)", "Artwork"}));

  const std::string refused = "陷印目标图层已隐藏或锁定，请先显示并解锁";
  // Locked, hidden, and nested in a hidden parent. The third layer carries no flag of its own, so
  // the search must reach nested layers and the state must take the parents into account.
  const std::string cases[] = {
      R"({"name": "陷印", "locked": true, "art": []}, )",
      R"({"name": "陷印", "hidden": true, "art": []}, )",
      R"({"name": "Parent", "hidden": true, "art": [{"kind": "layer", "name": "陷印", "art": []}]}, )",
  };
  const char* ids[] = {"x1", "x2", "x3"};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& layers = cases[i];
    SCOPED_TRACE(layers);
    Open(Cards(2, layers));
    const std::string before = Written();
    const std::string id = ids[i];
    EXPECT_EQ(Ask("Trap Workflow", Generate(id)), CraftError(refused, "2"));
    EXPECT_EQ(Written(), before);
    // The refusal comes before the id is recorded, so the user can show or unlock the layer and
    // send the same request again.
    EXPECT_FALSE(pexa::TrapSessions().contains(id));
  }
}

TEST_F(TrapWorkflowTest, NothingToTrapLeavesNoLayerAndSaysWhy) {
  // The cards overlap as in Cards(), but both are the same cyan, so there is a shared border and
  // no difference in ink across it.
  Open(Document(Card("One", 40, 40, 160, 120, kCyan) + ", " + Card("Two", 100, 80, 220, 160, kCyan)));
  const std::string before = Written();
  const Json data = Data(Generate("e1"));
  EXPECT_EQ(Number(data, "count"), 0);
  // The name is present and empty, since no layer is kept; the reason says that adjacent areas
  // have no differing inks to compensate.
  EXPECT_EQ(Text(data, "layerName"), "");
  EXPECT_EQ(Text(data, "reason"), "相邻区域没有需要补偿的异色印版");
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"Artwork"}));
  // Comparing the full text also rules out a leftover group or a changed selection flag that the
  // layer list would not show.
  EXPECT_EQ(Written(), before);
}

TEST_F(TrapWorkflowTest, TheSampledModeReportsItsMembersAndTrapsAGradientStepByStep) {
  // The ramp goes from yellow at x 40 to cyan at x 160. Inside the magenta card it covers x 100 to
  // 160, from the halfway mix to full cyan, so the colour keeps changing along the upper edge.
  const std::string ramp =
      R"("gradients": [{"name": "Ramp", "stops": [{"ramp": 0, "color": {"cmyk": [0, 0, 1, 0]}},)"
      R"( {"ramp": 100, "color": {"cmyk": [1, 0, 0, 0]}}]}], )";
  const std::string fill = R"({"gradient": "Ramp", "origin": [40, 80], "angle": 0, "length": 120})";
  Open(Document(Card("Ramp Card", 40, 40, 160, 120, fill) + ", " + Card("Magenta Card", 100, 80, 220, 160, kMagenta),
                "", 2, ramp));
  const Json data = Data(Generate("s1", Input(R"(,"sampled":true,"imageInternal":false)")));
  EXPECT_EQ(Number(data, "revision"), 3);
  EXPECT_EQ(Number(data, "samplePpi"), 600);
  EXPECT_EQ(Number(data, "gradients"), 1);
  EXPECT_EQ(Number(data, "imageTraps"), 0);
  // A flat card gives a single run, as in the first test. More than ten shows that the gradient
  // was split into colour steps and not trapped with one average colour.
  EXPECT_GT(Number(data, "sampledRuns"), 10);
  EXPECT_EQ(Number(data, "sampledRuns"), Number(data, "runs"));
  EXPECT_GE(Number(data, "count"), 1);
  // With the white background option on, revision 4.
  const Json background = Data(Generate(
      "s2", Input(R"(,"sampled":true,"imageInternal":false,"imageBackground":{"tolerance":2,"mode":"all"})", true)));
  // The revision follows the options sent: 2 for a plain request, 3 with "sampled", 4 with
  // "imageBackground" as well.
  EXPECT_EQ(Number(background, "revision"), 4);
  // Probe answers without the document.
  ASSERT_TRUE(host().CloseDocument(0));
  EXPECT_EQ(Ask("Trap Workflow", R"({"protocol":2,"session":"s3","action":"probe"})"),
            R"({"action":"probe","data":{"mode":"trapping","revision":3},"durationMs":D,"engine":"PexaRur",)"
            R"("protocol":2,"session":"s3","type":"success"})");
}

// A selected CMYK image, cyan on its left half and magenta on its right, with "imageInternal":
// its grid is trapped inside and written as one overprinting raster into the layer.
TEST_F(TrapWorkflowTest, AnImageIsTrappedInsideWhenAskedAndItsTrapImageWritten) {
  // An empty "Artwork" layer, so the image added below is the only art that can be trapped.
  Open(Document(""));
  const simhost::LayerId layer = doc().Sublayers(simhost::LayerId::None).front();
  const ArtId image = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideTop, doc().layer(layer)->group);
  simhost::RasterImage& r = doc().art(image)->raster();
  r.width = 40;
  r.height = 20;
  r.colorSpace = 2;
  r.bitsPerPixel = 32;
  // Columns run to the right from x 50 and rows run down from y 100, so the 40 by 20 pixels cover
  // x 50 to 90 and y 80 to 100.
  r.matrix = {1, 0, 0, -1, 50, 100};
  // Row by row, four bytes a pixel, in step with the 32 bits set above. The colours meet between
  // columns 19 and 20, the only border there is.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) r.pixels.insert(r.pixels.end(), {uint8_t(x < 20 ? 255 : 0), uint8_t(x < 20 ? 0 : 255), 0, 0});
  doc().art(image)->selected = true;
  // The third argument turns "images" on, which Input leaves off by default.
  const Json data = Data(Generate("i1", Input(R"(,"sampled":true,"imageInternal":true)", true)));
  EXPECT_EQ(Number(data, "images"), 1);
  EXPECT_EQ(Number(data, "imageTraps"), 1);
  EXPECT_EQ(Number(data, "count"), 1);
  EXPECT_EQ(Number(data, "runs"), 1);
  EXPECT_EQ(Text(data, "layerName"), "陷印");
  const std::vector<ArtId>& written = doc().art(TopLayer().group)->children();
  ASSERT_EQ(written.size(), 1u);
  const simhost::Art& trap = *doc().art(written[0]);
  EXPECT_EQ(trap.kind(), simhost::ArtKind::Raster);
  EXPECT_TRUE(trap.raster().overprint);
  // The written raster has colour space 18, unlike the source's 2.
  EXPECT_EQ(trap.raster().colorSpace, 18);
}

// A run that fails after the id is recorded leaves nothing it made: no trap layer (unless it
// cannot be deleted), no working group or workspace, selection and current layer as before.
TEST_F(TrapWorkflowTest, AFailedRunRemovesWhatItMadeAndKeepsTheIdUsed) {
  struct Case {
    const char* name;
    const char* id;
    bool failDeletion;
    std::string message;
  } cases[] = {
      {"a source changed mid-run", "f1", false, "原稿校验失败，已取消本次陷印"},
      {"and the layer cannot be deleted", "f2", true, "原稿校验失败，已取消本次陷印；陷印输出图层清理失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Cards());
    const simhost::LayerId current = doc().currentLayer();
    // Counted before the run, so a working group left behind shows as a higher number afterwards.
    const size_t groups = GroupsInDocument();
    // Once a copy has been made, the hook moves the source's first anchor by one point, so the
    // source no longer matches what the run started from. The hook's edit stays in the document,
    // which is why this test checks layers, groups and selection one by one and not the full text.
    host().Service<simhost::DuplicateFaults>().afterDuplicate = [](simhost::Document& d, ArtId source) {
      d.art(source)->segments[0].p.x -= 1;
    };
    // Makes the layer deletion fail during the rollback. The reply then adds the cleanup failure
    // to the first message and does not replace it.
    if (c.failDeletion) host().Suites().SetFunctionFailure(kAILayerSuite, 13, 7, 0x4E4F5045);
    const std::string id = c.id;
    EXPECT_EQ(Ask("Trap Workflow", Generate(id)), CraftError(c.message, "2"));
    // Both faults are cleared before the next request and the next case, which would otherwise run
    // into them.
    host().Suites().ClearFunctionFailures();
    host().Service<simhost::DuplicateFaults>() = {};
    EXPECT_EQ(LayerNames().size(), c.failDeletion ? 2u : 1u);
    if (c.failDeletion) {
      // The layer stays, emptied of nothing but what was written: no scratch group is left.
      EXPECT_EQ(TopLayer().name, "陷印");
    }
    // Holds in the second case too, where the layer itself stays.
    EXPECT_EQ(GroupsInDocument(), groups);
    EXPECT_EQ(doc().currentLayer(), current);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"Cyan Card", "Magenta Card"}));
    EXPECT_EQ(Ask("Trap Workflow", Generate(id)), CraftError(kUsed, "2"));
  }
}

TEST_F(TrapWorkflowTest, TheOutsideDeadlinePassingAfterTheFirstCopyRollsTheRunBack) {
  Open(Cards());
  const std::string before = Written();
  pexa::TrapDeadline deadline = pexa::TrapDeadlineFrom(pexa::TrapClockNow());
  // The run gets a pointer to `deadline`, so setting it to 0 after the first copy makes the time
  // run out in the middle of the work, without any waiting.
  host().Service<simhost::DuplicateFaults>().afterDuplicate = [&deadline](simhost::Document&, ArtId) { deadline = 0; };
  const pexa::JsonValue request = pexa::JsonParser(Generate("d1"), 1 << 20, 100000).Parse();
  // RunTrapWorkflow is called directly here, not through the host's Script, so the test opens and
  // drops the transaction itself.
  doc().BeginTransaction();
  EXPECT_EQ(pexa_test::ThrownMessage([&] { (void)pexa::RunTrapWorkflow(host().Basic(), request, &deadline); }),
            "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  doc().DropTransaction();
  // The hook refers to the local `deadline` and must be gone before the test returns.
  host().Service<simhost::DuplicateFaults>() = {};
  EXPECT_EQ(Written(), before);
  // The deadline passed after the run had begun, so the id counts as used although nothing was
  // kept.
  EXPECT_TRUE(pexa::TrapSessions().contains("d1"));
}

// The demo as `make demo` runs it: the recorded replies, the band in trapped.json, the picture,
// and undo and redo giving the documents back.
TEST(TrapWorkflowDemo, TrapsTheCardsAsRecorded) {
  pexa_test::TestFolder folder;
  const fs::path source(PEXA_SOURCE_DIR);
  const fs::path out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " + (source / "examples/trap-document.json").string() +
                              " --steps " + (source / "examples/trap-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  // The host's own output is thrown away; its exit code and the files it writes are what is
  // checked.
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Timings differ from run to run, so their digits are replaced before comparing. The optional
  // backslash also matches a reply quoted inside another JSON string, and the captured quote is
  // put back unchanged.
  static const std::regex duration(R"(durationMs(\\?"):[0-9]+)");
  EXPECT_EQ(std::regex_replace(pexa_test::ReadText(out / "replies.jsonl"), duration, "durationMs$1:D"),
            pexa_test::ReadText(source / "tests/scenarios/trap.replies.jsonl"));
  EXPECT_EQ(pexa_test::ReadText(out / "undone.json"), pexa_test::ReadText(out / "before.json"));
  EXPECT_EQ(pexa_test::ReadText(out / "document.json"), pexa_test::ReadText(out / "trapped.json"));

  const std::unique_ptr<simhost::Document> trapped = simhost::LoadDocumentFile((out / "trapped.json").string());
  const simhost::Layer& top = *trapped->layer(trapped->Sublayers(simhost::LayerId::None).front());
  EXPECT_EQ(top.name, "陷印");
  EXPECT_TRUE(top.printable);
  ASSERT_EQ(trapped->art(top.group)->children().size(), 1u);
  const simhost::Art& band = *trapped->art(trapped->art(top.group)->children()[0]);
  ASSERT_EQ(band.children().size(), 1u);
  const simhost::Art& member = *trapped->art(band.children()[0]);
  // Start values far outside the page, so the first anchor replaces all four.
  double left = 1e9, bottom = 1e9, right = -1e9, topY = -1e9;
  for (const simhost::Segment& s : member.segments) {
    left = std::min(left, s.p.x);
    right = std::max(right, s.p.x);
    bottom = std::min(bottom, s.p.y);
    topY = std::max(topY, s.p.y);
  }
  // The band starts at 100 and 80, where the cyan card's edges enter the magenta card, and reaches
  // 5.669291 points past the card's corner at (160, 120).
  EXPECT_NEAR(left, 100, 1e-3);
  EXPECT_NEAR(bottom, 80, 1e-3);
  EXPECT_NEAR(right, 165.669291, 1e-3);
  EXPECT_NEAR(topY, 125.669291, 1e-3);
  EXPECT_NEAR(PolygonArea(member.segments), 599.070, 0.01);
  EXPECT_TRUE(member.style().fillOverprint);
  EXPECT_EQ(member.style().fill, simhost::Color::Cmyk(1, 0, 0, 0));

  // Without overprint preview the band shows in the cyan it is painted with.
  cairo_surface_t* png = cairo_image_surface_create_from_png((out / "document.png").string().c_str());
  // Cairo reports a missing or broken PNG through the surface's status, not through a null
  // pointer, so this must come before the data is read.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    uint32_t v = 0;
    // Rows are `stride` bytes apart, which may be more than four times the width. Copying the four
    // bytes avoids reading a byte buffer through an integer pointer.
    std::memcpy(&v, data + static_cast<ptrdiff_t>(y) * stride + x * 4, sizeof v);
    return v;
  };
  // x 163 lies in the band, between the card's edge at 160 and the band's at 165.67, and matches
  // the plain cyan at x 60. x 170 is past the band and matches the plain magenta.
  EXPECT_EQ(pixel(163, 100), pixel(60, 100));
  EXPECT_EQ(pixel(170, 100), pixel(200, 60));
  EXPECT_NE(pixel(163, 100), pixel(170, 100));
  // The pixel data belongs to the surface, so it is released only after the last read.
  cairo_surface_destroy(png);
}

}  // namespace

namespace {

// Each host call of the run failing in turn: its stage text with the host's code; before the
// layer exists the id stays free, after it the layer is gone and the id used; either way the
// document is as it was.
TEST_F(TrapWorkflowTest, AFailingHostCallGivesItsStageAndLeavesTheDocumentAsItWas) {
  struct Case {
    const char* suite;
    int32_t version;
    // Index of the function within the suite that is made to fail.
    size_t position;
    const char* stage;
    bool guarded;  // after the id is recorded
  } cases[] = {
      {kAIDocumentSuite, 16, 51, "检查文字编辑状态", false},
      {kAIDocumentSuite, 16, 29, "读取陷印文档颜色模式", false},
      {kAIDocumentSuite, 16, 36, "同步陷印选区", false},
      {kAIUndoSuite, 8, 0, "设置陷印撤销名称", true},
      {kAILayerSuite, 13, 6, "创建陷印图层", true},
      {kAILayerSuite, 13, 9, "命名陷印图层", true},
      {kAILayerSuite, 13, 15, "设置陷印图层可打印", true},
      {kAIArtSuite, 19, 3, "复制陷印选区", true},
  };
  // One id for each case, in the same order. The guarded cases use theirs up, so none can be
  // shared.
  const char* ids[] = {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.stage);
    Open(Cards());
    const std::string before = Written();
    host().Suites().SetFunctionFailure(c.suite, c.version, c.position, 0x4E4F5045);
    // The code in brackets is the injected error in decimal: 0x4E4F5045 is 1313820741.
    EXPECT_EQ(Ask("Trap Workflow", Generate(ids[i])), CraftError(std::string(c.stage) + " (SDK 1313820741)", "2"));
    host().Suites().ClearFunctionFailures();
    EXPECT_EQ(Written(), before);
    // The three document calls fail before the id is recorded and leave it free; from setting the
    // undo name onwards a failure uses it up.
    EXPECT_EQ(pexa::TrapSessions().contains(ids[i]), c.guarded);
  }
}

}  // namespace
