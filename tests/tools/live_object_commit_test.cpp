// An Interactive Scene begun with an editable model: its commit creates a live object through the
// creator plugin/ installs once the live-scene group registered, and no annotation group.
#include <string>

#include "tests/tools/interaction_fixture.h"

namespace pexa {
namespace {

using simhost::ArtId;

constexpr char kSpan[] =
    R"({"protocol":1,"name":"Span","steps":[{"key":"a"},{"key":"b"}],)"
    R"("items":[{"id":"l","type":"line","from":"a","to":"b"},)"
    R"({"id":"t","type":"text","at":"a","text":{"value":{"op":"distance","a":"a","b":"b"},"decimals":0}}]})";

class LiveObjectCommitTest : public InteractionTest {};

TEST_F(LiveObjectCommitTest, AModelSceneCommitsAsALiveObject) {
  Start();
  const std::string features = Data(R"({"action":"capabilities"})").Find("features")->AsString();
  EXPECT_EQ(features.substr(features.size() - 11), ",liveObject");
  const simhost::Layer* layer = doc().layer(doc().currentLayer());
  const size_t before = doc().art(layer->group)->children().size();
  Begin(kSpan, R"(,"liveObject":{"owner":"panel"})");
  Click(10, 10);
  Click(40, 50);
  const simhost::Json state = Status();
  EXPECT_EQ(state.Find("state")->AsString(), "completed");
  EXPECT_EQ(state.Find("created")->AsNumber(), 2);

  const simhost::Document& d = doc();
  const std::vector<ArtId>& top = d.art(d.layer(d.currentLayer())->group)->children();
  ASSERT_EQ(top.size(), before + 1);  // the live object alone, no annotation group
  const simhost::Art& live = *d.art(top[0]);
  ASSERT_TRUE(live.IsPluginArt());
  EXPECT_EQ(live.name, "Span");
  EXPECT_EQ(live.plugin().data.substr(0, 27), R"({"model":{"owner":"panel"},)");
  const simhost::Art& result = *d.art(d.art(live.children()[1])->children()[0]);
  ASSERT_EQ(result.children().size(), 2u);
  EXPECT_EQ(d.art(result.children()[0])->name, "l");
  EXPECT_EQ(d.art(result.children()[1])->name, "t");
  EXPECT_EQ(*doc().history().UndoText(), "创建佩克可编辑对象");
}

}  // namespace
}  // namespace pexa
