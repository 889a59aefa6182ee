// A finished scene committed to the document through the interactive tool: one undoable root
// group named after the scene, one named object per committable item, read back, and every
// failure after the first object leaving no annotation behind.
#include <string>

#include "simhost/suite_registry.h"
#include "simhost/suites/ate_faults.h"
#include "simhost/suites/path_write_faults.h"
#include "tests/tools/interaction_fixture.h"

namespace pexa {
namespace {

using simhost::ArtId;
using simhost::ArtKind;

constexpr char kMeasure[] =
    R"({"protocol":1,"name":"Measure","steps":[{"key":"a","prompt":"First point"},{"key":"b","prompt":"Second point"}],)"
    R"("items":[{"id":"l","type":"line","from":"a","to":"b"},)"
    R"({"id":"t","type":"text","at":{"op":"mix","a":"a","b":"b","t":0.5},)"
    R"("text":{"value":{"op":"distance","a":"a","b":"b"},"suffix":" pt"}}]})";

// The art of the current layer, front to back, as "kind name" with a group's members in brackets.
std::string Describe(const simhost::Document& doc, ArtId id) {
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
      return "text " + art->name + " '" + std::string(units.begin(), units.end()) + "'";
    }
    default:
      return "other " + art->name;
  }
}
std::string LayerArt(const simhost::Document& doc) {
  const simhost::Layer* layer = doc.layer(doc.currentLayer());
  std::string text;
  for (ArtId child : doc.art(layer->group)->children()) text += (text.empty() ? "" : "; ") + Describe(doc, child);
  return text;
}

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
    art.segments[0].p = art.segments[0].in = art.segments[0].out = {0, 0};
    art.segments[1].p = art.segments[1].in = art.segments[1].out = {10, 0};
  }
};

TEST_F(SceneCommitTest, AClickedSceneBecomesOneUndoableNamedGroupAboveTheArt) {
  Start();
  AddExistingArt();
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
  Mouse(simhost::MouseAction::kDrag, 130, 140);  // the cursor follows the second point
  EXPECT_EQ(Status().Find("cursor")->Dump(), "[130,140]");
  Click(160, 180);

  state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  EXPECT_EQ(state.Find("reason")->AsString(), "");
  EXPECT_EQ(state.Find("created")->AsNumber(), 2);
  EXPECT_EQ(state.Find("points")->Dump(), R"({"a":[100,100],"b":[160,180]})");
  EXPECT_EQ(SelectedTool(), simhost::kHostSelectToolName);
  EXPECT_EQ(LayerArt(doc()), "group Measure[path l 2, text t '100.00 pt']; path existing 2");

  const simhost::Art& line = Named(doc(), "l");
  EXPECT_EQ(line.segments[1].p.x, 160);
  EXPECT_EQ(line.segments[1].p.y, 180);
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
  EXPECT_EQ(text.text().matrix.tx, 130);
  EXPECT_EQ(text.text().matrix.ty, 140);

  ASSERT_NE(doc().history().UndoText(), nullptr);
  EXPECT_EQ(*doc().history().UndoText(), "创建实时标注");
  ASSERT_TRUE(host().Undo());
  EXPECT_EQ(LayerArt(doc()), before);
  ASSERT_NE(doc().history().RedoText(), nullptr);
  EXPECT_EQ(*doc().history().RedoText(), "重做实时标注");
}

}  // namespace
}  // namespace pexa
