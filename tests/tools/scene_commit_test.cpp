// A finished scene committed to the document through the interactive tool: one undoable root
// group named after the scene, one named object per committable item, read back, and every
// failure after the first object leaving no annotation behind.
#include <memory>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ai_undo.h"
#include "simhost/suite_registry.h"
#include "simhost/suites/ate_faults.h"
#include "simhost/suites/font_faults.h"
#include "simhost/suites/path_write_faults.h"
#include "simhost/ui/annotators.h"
#include "tests/tools/interaction_fixture.h"

namespace pexa {
namespace {

using simhost::ArtId;
using simhost::ArtKind;

// Two points, a line between them and a text at their midpoint that shows their distance. Clicks
// at (100,100) and (160,180) are 60 and 80 apart, so the text reads "100.00 pt" and stands at
// (130,140). Tests add a member by inserting right after the opening brace, so the string must go
// on starting with it.
constexpr char kMeasure[] =
    R"({"protocol":1,"name":"Measure","steps":[{"key":"a","prompt":"First point"},{"key":"b","prompt":"Second point"}],)"
    R"("items":[{"id":"l","type":"line","from":"a","to":"b"},)"
    R"({"id":"t","type":"text","at":{"op":"mix","a":"a","b":"b","t":0.5},)"
    R"("text":{"value":{"op":"distance","a":"a","b":"b"},"suffix":" pt"}}]})";

// The art of the current layer, front to back, as "kind name" with a group's members in brackets.
std::string Describe(const simhost::Document& doc, ArtId id) {
  // Turns the art tree into one line of text, so that a single comparison covers kinds, names,
  // nesting and order. A path shows its segment count and whether it is closed; a group calls this
  // function again for its children.
  const simhost::Art* art = doc.art(id);
  std::string text;
  switch (art->kind()) {
    case ArtKind::Group: {
      text = "group " + art->name + "[";
      bool first = true;
      for (ArtId child : art->children()) {
        text += (first ? "" : ", ") + Describe(doc, child);
        first = false;
      }
      return text + "]";
    }
    case ArtKind::Path:
      return "path " + art->name + " " + std::to_string(art->segments.size()) + (art->closed ? " closed" : "");
    case ArtKind::TextFrame: {
      const std::u16string& units = doc.story(art->text().story)->text;
      return "text " + art->name + " '" + pexa_utf8::Utf16ToUtf8(units) + "'";
    }
    default:
      return "other " + art->name;
  }
}
// Joins the top-level art of the current layer with "; ", and gives an empty string for a layer
// without art.
std::string LayerArt(const simhost::Document& doc) {
  const simhost::Layer* layer = doc.layer(doc.currentLayer());
  std::string text;
  for (ArtId child : doc.art(layer->group)->children()) text += (text.empty() ? "" : "; ") + Describe(doc, child);
  return text;
}

// Also expects the name to be unique in the document, so a second object created under the same id
// is noticed. The reference points into the document and is good only as long as the art exists.
const simhost::Art& Named(simhost::Document& doc, const std::string& name) {
  const std::vector<ArtId> found = doc.FindByName(name);
  EXPECT_EQ(found.size(), 1u) << name;
  return *doc.art(found.front());
}

class SceneCommitTest : public InteractionTest {
 protected:
  // An existing path, so that the annotation is seen to go above it.
  void AddExistingArt() {
    const ArtId path = doc().NewArt(ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& art = *doc().art(path);
    art.name = "existing";
    art.segments.resize(2);
    // Both handles lie on their anchor, which makes the path a straight line from (0,0) to (10,0).
    art.segments[0].p = art.segments[0].in = art.segments[0].out = {0, 0};
    art.segments[1].p = art.segments[1].in = art.segments[1].out = {10, 0};
  }
};

TEST_F(SceneCommitTest, AClickedSceneBecomesOneUndoableNamedGroupAboveTheArt) {
  Start();
  AddExistingArt();
  // Taken after the existing path is added and before the scene begins, so that one undo must lead
  // back to exactly this.
  const std::string before = LayerArt(doc());
  Begin(kMeasure);
  Mouse(simhost::MouseAction::kMove, 100, 100);
  simhost::Json state = Status(true);
  EXPECT_EQ(state.Find("cursor")->Dump(), "[100,100]");
  EXPECT_EQ(state.Find("revision")->AsNumber(), 1);  // a move confirms nothing
  Mouse(simhost::MouseAction::kDown, 100, 100);
  EXPECT_EQ(Status().Find("step")->AsNumber(), 0);  // nor does a press in a click scene
  Mouse(simhost::MouseAction::kUp, 100, 100);
  state = Status();
  EXPECT_EQ(state.Find("step")->AsNumber(), 1);
  EXPECT_EQ(state.Find("revision")->AsNumber(), 2);
  EXPECT_EQ(state.Find("prompt")->AsString(), "Second point");
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[100,100]})");
  // Only the cursor moves; the second point is confirmed by the click that follows.
  Mouse(simhost::MouseAction::kDrag, 130, 140);  // the cursor follows the second point
  EXPECT_EQ(Status().Find("cursor")->Dump(), "[130,140]");
  Click(160, 180);

  state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  EXPECT_EQ(state.Find("reason")->AsString(), "");
  // The line and the text are counted, the group around them is not.
  EXPECT_EQ(state.Find("created")->AsNumber(), 2);
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[100,100],"b":[160,180]})");
  // A finished interaction hands the host back its selection tool.
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  // The group lies in front of the existing path, with its members in the order of the scene's
  // items. The distance is written with two decimals before the suffix.
  EXPECT_EQ(LayerArt(doc()), "group Measure[path l 2, text t '100.00 pt']; path existing 2");

  const simhost::Art& line = Named(doc(), "l");
  EXPECT_EQ(line.segments[1].p.x, 160);
  EXPECT_EQ(line.segments[1].p.y, 180);
  // The scene gives no style, so these are the defaults: a stroke of width 1 without dashes and no
  // fill. A color byte is divided by 255, so 0xE8 becomes 232 / 255, about 0.91.
  EXPECT_TRUE(line.style().Strokes());
  EXPECT_FALSE(line.style().Fills());
  EXPECT_EQ(line.style().stroke.kind, simhost::Color::Kind::Rgb);
  EXPECT_NEAR(line.style().stroke.values[0], 0xE8 / 255.0, 1e-12);
  EXPECT_NEAR(line.style().stroke.values[1], 0x4C / 255.0, 1e-12);
  EXPECT_EQ(line.style().strokeWidth, 1);
  EXPECT_TRUE(line.style().dash.values.empty());
  const simhost::Art& text = Named(doc(), "t");
  const simhost::CharFeatures& features = doc().story(text.text().story)->chars.front();
  EXPECT_EQ(features.fontSize, 12.0);
  EXPECT_EQ(features.fill, true);
  EXPECT_EQ(features.stroke, false);
  ASSERT_TRUE(features.fillColor.has_value());
  EXPECT_NEAR(features.fillColor->values[0], 0xE8 / 255.0, 1e-12);  // the stroke, as the fill is "none"
  // The midpoint of the two clicks: (100 + 160) / 2 = 130 and (100 + 180) / 2 = 140.
  EXPECT_EQ(text.text().matrix.tx, 130);
  EXPECT_EQ(text.text().matrix.ty, 140);

  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "创建实时标注");
  // A single undo must take away the group, both members and their styles. Were the commit split
  // over several undo steps, part of the annotation would be left here.
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(LayerArt(doc()), before);
  ASSERT_NE(doc().history().RedoText(), nullptr);
  EXPECT_EQ(*doc().history().RedoText(), "重做实时标注");
}

TEST_F(SceneCommitTest, ADataSceneCompletesWithEveryPointAndNoArtwork) {
  Start();
  const std::string before = LayerArt(doc());
  std::string scene = kMeasure;
  // Goes in just behind the opening brace, as the first member of the scene. It is the only
  // difference from the scene that makes artwork.
  scene.insert(1, R"("mode":"data",)");
  Begin(scene);
  Click(10, 20);
  Click(30, 40);
  const simhost::Json state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  // In data mode the points are the whole result, so an interaction that creates nothing still
  // counts as completed.
  EXPECT_EQ(state.Find("created")->AsNumber(), 0);
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[10,20],"b":[30,40]})");
  EXPECT_EQ(LayerArt(doc()), before);
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
}

// Groups nest, a member nobody would see is skipped and the group still made, paints and dashes
// follow the styles, and only texts and paths are counted.
TEST_F(SceneCommitTest, GroupsStylesAndDashesAreWrittenAsBuilt) {
  Start();
  // The group holds a text, a line with no stroke and a closed path. The line is dropped because
  // it would be invisible, and "off" because of "commit":false.
  Begin(R"({"protocol":1,"name":"Styled","steps":[{"key":"a"}],"items":[)"
        R"({"id":"g","type":"group","items":[)"
        R"({"id":"label","type":"text","at":"a","text":"Ab\u00e9\ud83d\ude00","style":{"fill":"#102030","size":13.3}},)"
        R"({"id":"none","type":"line","from":[0,0],"to":"a","style":{"stroke":"none"}},)"
        R"({"id":"box","type":"path","segments":[{"point":[0,0]},{"point":[10,0],"in":[8,-2]},{"point":"a"}],)"
        R"("closed":true,)"
        R"("style":{"fill":"#00FF80","stroke":"#0000FF","width":2.5,"dashed":true}}]},)"
        R"({"id":"off","type":"line","from":[0,0],"to":"a","commit":false}]})");
  Click(20, 30);
  const simhost::Json state = Status();
  ASSERT_EQ(state.Find("state")->AsString(), "completed") << state.Dump();
  // The label and the box. Neither the root group nor the nested one is counted.
  EXPECT_EQ(state.Find("created")->AsNumber(), 2);
  EXPECT_EQ(LayerArt(doc()), "group Styled[group g[text label 'Ab\u00e9\U0001F600', path box 3 closed]]");

  const simhost::Art& box = Named(doc(), "box");
  EXPECT_TRUE(box.style().Fills());
  // "#00FF80" has green 0xFF, which gives 1, and blue 0x80, which gives 128 / 255.
  EXPECT_NEAR(box.style().fill.values[1], 1.0, 1e-12);
  EXPECT_NEAR(box.style().fill.values[2], 0x80 / 255.0, 1e-12);
  EXPECT_FALSE(box.style().fillOverprint);
  EXPECT_NEAR(box.style().stroke.values[2], 1.0, 1e-12);
  EXPECT_EQ(box.style().strokeWidth, 2.5);
  // "dashed":true stands for a dash of 4 and a gap of 3. The width of 2.5 does not scale them.
  EXPECT_EQ(box.style().dash.values, (std::vector<double>{4, 3}));
  EXPECT_EQ(box.style().dash.offset, 0);
  for (const simhost::Segment& segment : box.segments) EXPECT_TRUE(segment.corner);
  // A handle given in the scene is written as it is, while the segment still counts as a corner.
  EXPECT_EQ(box.segments[1].in.x, 8);
  EXPECT_EQ(box.segments[1].in.y, -2);
  // The third segment is the point "a", which the click placed at (20,30).
  EXPECT_EQ(box.segments[2].p.y, 30);

  const simhost::Art& label = Named(doc(), "label");
  const simhost::Story& story = *doc().story(label.text().story);
  EXPECT_EQ(story.text, u"Ab\u00e9\U0001F600");
  // The last character is read here, so a style applied to only the start of the text would be
  // noticed. The emoji takes two UTF-16 units, which makes the end easy to miss.
  const simhost::CharFeatures& features = story.chars.back();
  // 13.3 has no exact binary form. Passing through 32 bits changes it slightly, so comparing with
  // the 64-bit 13.3 would fail.
  EXPECT_EQ(features.fontSize, static_cast<double>(13.3f));  // the host's 32-bit size
  EXPECT_NEAR(features.fillColor->values[0], 0x10 / 255.0, 1e-12);
  EXPECT_NEAR(features.fillColor->values[2], 0x30 / 255.0, 1e-12);
}

// Every failure of the commit ends the interaction "failed" with nothing created; what exists
// by then is removed, unless its removal fails too, which says so.
TEST_F(SceneCommitTest, AFailedCommitLeavesNoAnnotation) {
  constexpr ASErr kRefused = PEXA_FOURCC('N', 'O', 'G', 'O');
  // The host's error code is appended to the plug-in's own message as a plain number.
  const std::string refused = " (SDK " + std::to_string(kRefused) + ")";
  // The setUp functions capture nothing, which lets them be stored as plain function pointers;
  // each gets the host of its own case as an argument.
  struct Case {
    const char* name;
    void (*setUp)(simhost::Host&);
    std::string reason;
    const char* left;  // the current layer's art afterwards
  };
  const Case cases[] = {
      {"the second item's creation fails",
       [](simhost::Host& h) { h.Suites().SetFunctionFailure(kAITextFrameSuite, 4, 0, kRefused); },
       "Create annotation text" + refused, "path existing 2"},
      {"the geometry comes back 0.02 off",
       [](simhost::Host& h) { h.Service<simhost::PathWriteFaults>().shiftX = 0.02; },
       "Host annotation geometry differs from preview", "path existing 2"},
      {"the text comes back altered",
       [](simhost::Host& h) { h.Service<simhost::TextEngineFaults>().alterInsertAfter = true; },
       "Text engine did not insert the expected annotation text", "path existing 2"},
      {"the root's disposal fails too",
       [](simhost::Host& h) {
         // The text cannot be created, so the commit has to roll back, and then the disposal is
         // refused as well. The group stays with the line it already had, and the reason tells the
         // user to look at the document.
         h.Suites().SetFunctionFailure(kAITextFrameSuite, 4, 0, kRefused);
         h.Suites().SetFunctionFailure(kAIArtSuite, 19, 1, kRefused);
       },
       "Annotation creation failed and rollback failed; inspect document before retrying",
       "group Measure[path l 2]; path existing 2"},
      // Refused before the undo texts are set: their failure would name itself.
      {"the current layer is hidden",
       [](simhost::Host& h) {
         h.CurrentDocument().layer(h.CurrentDocument().currentLayer())->hidden = true;
         h.Suites().SetFunctionFailure(kAIUndoSuite, 8, 0, kRefused);
       },
       "Current layer is hidden or locked", "path existing 2"},
      {"the current layer is locked",
       [](simhost::Host& h) {
         h.CurrentDocument().layer(h.CurrentDocument().currentLayer())->locked = true;
         h.Suites().SetFunctionFailure(kAIUndoSuite, 8, 0, kRefused);
       },
       "Current layer is hidden or locked", "path existing 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case uses the host that the fixture made. The others need a new one, since faults,
    // layer flags and leftover art would carry over. The old host is reset first because assigning
    // alone would build the new one while the old still lives.
    if (&c != &cases[0]) {
      host_.reset();
      host_ = std::make_unique<simhost::Host>();
      host().Link(PluginMain);
    }
    Start();
    AddExistingArt();
    Begin(kMeasure);
    Click(100, 100);
    // Armed between the two clicks, so that beginning the scene and confirming the first point
    // work normally and the commit caused by the second click meets the fault.
    c.setUp(host());
    Click(160, 180);
    const simhost::Json state = Status();
    EXPECT_EQ(state.Find("state")->AsString(), "failed");
    EXPECT_EQ(state.Find("reason")->AsString(), c.reason);
    EXPECT_EQ(state.Find("created")->AsNumber(), 0);
    EXPECT_EQ(LayerArt(doc()), c.left);
    // A failed interaction also gives the selection tool back; the user is not left inside it.
    EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
    EXPECT_NE(Log().find(c.reason), std::string::npos);
    // Shut down within the loop so that each case is checked for leaks by itself, also after a
    // failed rollback. started_ is cleared to match the host's state.
    host().Shutdown();
    started_ = false;
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
}

// Nothing to commit, or a commit the host answers within its tolerance.
TEST_F(SceneCommitTest, OnlyCommittableItemsAndSmallHostRoundingPass) {
  Start();
  // Neither item can be committed: the line is marked "commit":false, and the text has neither
  // fill nor stroke to be seen by.
  Begin(R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[0,0],"to":"a","commit":false},)"
        R"({"id":"t","type":"text","at":"a","text":"x","style":{"fill":"none","stroke":"none"}}]})");
  Click(5, 5);
  EXPECT_EQ(State(), "failed");
  EXPECT_EQ(Reason(), "No visible items selected for commit");
  // A shift of 0.009 passes, while the 0.02 of the failure test is refused, so the accepted
  // difference lies between the two.
  host().Service<simhost::PathWriteFaults>().shiftX = 0.009;
  // A second session under its own id, begun after the first one failed. Its status has to be
  // asked for with that same id.
  Data(R"({"action":"begin","sessionId":"s2","scene":{"protocol":1,"steps":[{"key":"a"}],)"
       R"("items":[{"id":"l","type":"line","from":[0,0],"to":"a"}]}})");
  Click(5, 5);
  const simhost::Json state = Data(R"({"action":"status","sessionId":"s2"})");
  EXPECT_EQ(state.Find("state")->AsString(), "completed") << state.Dump();
  EXPECT_EQ(state.Find("created")->AsNumber(), 1);
}

// What the creation hook below was given, written as text so that the test can compare it after
// the commit.
struct HookCall {
  int calls = 0;
  std::string scene;
  std::string points;
  std::string model;
};
// Global because the hook is a plain function and has no other place to store its calls. The
// points are appended to, so it must be reset before a test relies on it.
HookCall gHookCall;
int RecordingHook(SPBasicSuite*, const SceneDefinition& definition, const ScenePoints& points, const JsonValue& model) {
  ++gHookCall.calls;
  gHookCall.scene = definition.name;
  for (const auto& [key, point] : points.named) {
    // The clicks are at whole coordinates, so casting to int loses nothing and keeps the text
    // short.
    gHookCall.points += key + "=" + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)) + " ";
  }
  gHookCall.model = std::to_string(model.members.size());
  // Differs from the two items in the scene, so the created count shows whether it came from the
  // hook or from the ordinary commit.
  return 3;
}

// An editable model is accepted only while the live-object creator is installed, and the
// commit then goes through it alone.
TEST_F(SceneCommitTest, AModelCommitsThroughTheLiveObjectCreatorOnly) {
  // Must come before Start: the plug-in decides at startup whether to install its own creator, and
  // this test needs to see the state without one.
  host().Suites().SetMissingAll("AI Plugin Group Suite");  // no live objects: the creator is not installed
  Start();
  // The model stands beside the scene in the begin message, not inside it.
  const std::string live = R"(,"liveObject":{"k":1})";
  EXPECT_EQ(Reply(R"({"action":"begin","sessionId":"s","scene":)" + std::string(kMeasure) + live + "}").Dump(),
            R"({"msg":"Invalid or unsupported editable scene","type":"error"})");
  // The list without the creator. Installing the hook must add "liveObject" at its end and change
  // nothing else.
  const std::string features = Data(R"({"action":"capabilities"})").Find("features")->AsString();
  EXPECT_EQ(features.find("liveObject"), std::string::npos);

  SetLiveObjectCreationHook(RecordingHook);
  EXPECT_EQ(Data(R"({"action":"capabilities"})").Find("features")->AsString(), features + ",liveObject");
  std::string data = kMeasure;
  data.insert(1, R"("mode":"data",)");
  const std::string big = R"(,"liveObject":{"k":")" + std::string(4096, 'x') + R"("})";
  // Refused although a creator is now installed: a model with a data scene, which makes no
  // artwork; a model of 4,104 characters; and a model that is an array, not an object.
  for (const std::string& refused : {R"({"action":"begin","sessionId":"s","scene":)" + data + live + "}",
                                     R"({"action":"begin","sessionId":"s","scene":)" + std::string(kMeasure) + big + "}",
                                     R"({"action":"begin","sessionId":"s","scene":)" + std::string(kMeasure) +
                                         R"(,"liveObject":[1]})"}) {
    EXPECT_EQ(Reply(refused).Find("msg")->AsString(), "Invalid or unsupported editable scene") << refused.substr(0, 80);
  }
  const std::string before = LayerArt(doc());
  gHookCall = HookCall{};
  Begin(kMeasure, live);
  Click(1, 2);
  Click(3, 4);
  const simhost::Json state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  // This is the hook's return value. The ordinary commit of the same scene would report 2.
  EXPECT_EQ(state.Find("created")->AsNumber(), 3);
  EXPECT_EQ(gHookCall.calls, 1);
  EXPECT_EQ(gHookCall.scene, "Measure");
  EXPECT_EQ(gHookCall.points, "a=1,2 b=3,4 ");
  EXPECT_EQ(gHookCall.model, "1");
  // The recording hook draws nothing, so unchanged art proves that the ordinary commit did not run
  // beside it.
  EXPECT_EQ(LayerArt(doc()), before);
  // The hook outlives the host and this test. Left installed, it would take over in later tests
  // that expect no creator.
  SetLiveObjectCreationHook(nullptr);
}

#ifndef _WIN32
// A style's font is looked up by name and set as the host's key answers it: an installed font,
// the host's substitute for one the machine lacks, and a key without a text-engine font.
TEST_F(SceneCommitTest, TheStylesFontIsTheOneTheHostsKeyNames) {
  // setFont has two uses: the font found on the text when the state is "completed", and the reason
  // when it is "failed".
  struct Case {
    const char* font;
    bool nullEngineFont;
    const char* state;
    const char* setFont;  // the committed text's font, or the failure
  };
  // The preview cannot draw a font the machine lacks; the click is sent before any redraw, as
  // events that come faster than the host's idle redraw are.
  const Case cases[] = {
      {"DejaVuSans-Bold", false, "completed", "DejaVuSans-Bold"},
      {"NoSuchFont-Regular", false, "completed", "DejaVuSans"},
      {"DejaVuSans-Bold", true, "failed", "Get annotation font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    if (&c != &cases[0]) {
      host_.reset();
      host_ = std::make_unique<simhost::Host>();
      host().Link(PluginMain);
    }
    Start();
    // Makes the host answer the font key without a text-engine font, although the font itself is
    // installed.
    host().Service<simhost::FontFaults>().nullATEFont = c.nullEngineFont;
    Begin(std::string(R"({"protocol":1,"name":"F","steps":[{"key":"a"}],"items":[{"id":"t","type":"text","at":"a",)") +
          R"("text":"Ab","style":{"font":")" + c.font + R"("}}]})");
    // Stops the preview from being drawn with the missing font, so the click reaches the commit.
    host().Service<simhost::Annotators>().Named("Pexa Interactive")->active = false;
    Click(10, 10);
    const simhost::Json state = Status();
    EXPECT_EQ(state.Find("state")->AsString(), c.state);
    // Converted to a string first, since comparing two char pointers would compare addresses and
    // not text.
    if (std::string(c.state) == "completed") {
      const simhost::Art& text = Named(doc(), "t");
      const simhost::CharFeatures& features = doc().story(text.text().story)->chars.front();
      ASSERT_TRUE(features.font.has_value());
      EXPECT_EQ(*features.font, c.setFont);
    } else {
      EXPECT_EQ(state.Find("reason")->AsString(), c.setFont);
      // No art was added beforehand, so after the rollback the layer must be completely empty.
      EXPECT_EQ(LayerArt(doc()), "");
    }
    host().Shutdown();
    started_ = false;
  }
}
#endif

}  // namespace
}  // namespace pexa
