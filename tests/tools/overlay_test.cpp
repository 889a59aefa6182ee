// "Show Overlay" and "Clear Overlay" through PluginMain and "AI Draw" to the overlay annotator:
// the items of a payload, their defaults, their order of drawing and the mended refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sdk/suites/ai_annotator.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/ui/annotators.h"
#include "tests/support/test_env.h"
#include "tools/overlay/overlay_state.h"

namespace pexa {
namespace {

TEST(OverlayItems, EveryNestedObjectUpTo32LevelsIsAnItemAndStringsAreSkipped) {
  const std::string payload = R"({"items":[{"type":"line","label":"a { b"},{"type":"rect","inner":{"x":1}}]})";
  const auto items = SplitOverlayItems(payload);
  std::vector<std::string> texts;
  for (const auto& [offset, length] : items) texts.push_back(payload.substr(offset, length));
  EXPECT_EQ(texts, (std::vector<std::string>{R"({"type":"line","label":"a { b"})", R"({"x":1})",
                                             R"({"type":"rect","inner":{"x":1}})"}));
  // A bare item is its own payload.
  EXPECT_EQ(SplitOverlayItems(R"({"type":"line"})").size(), 1u);
  // 200 KB of nested braces: linear, and nothing deeper than 32 levels.
  const std::string deep = std::string(100000, '{') + std::string(100000, '}');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SplitOverlayItems(deep).size(), 32u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

class OverlayTest : public pexa_test::HostTest {
 protected:
  OverlayTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), kNoErr); }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  std::string Show(const std::string& payload) { return host().Script("Show Overlay", payload).reply; }
  AIAnnotatorOpaque* annotator() { return host().Service<simhost::Annotators>().Named("Pexa Overlay"); }
  // The drawing calls of one redraw of the overlay, as "position: words".
  std::vector<std::string> Draw() {
    simhost::AnnotationRequest request;
    request.annotator = annotator();
    AIAnnotatorDrawer* drawer = host().Service<simhost::Drawings>().NewDrawer();
    request.drawer = drawer;
    EXPECT_EQ(simhost::SendAnnotationMessage(host(), "AI Draw", request), kNoErr);
    std::vector<std::string> calls;
    for (const simhost::SuiteCall& call : drawer->calls)
      calls.push_back(std::to_string(call.position) + ": " + call.arguments);
    return calls;
  }
  static std::vector<std::string> Only(const std::vector<std::string>& calls, std::initializer_list<int> positions) {
    std::vector<std::string> kept;
    for (const std::string& c : calls)
      for (int p : positions)
        if (c.rfind(std::to_string(p) + ": ", 0) == 0) kept.push_back(c);
    return kept;
  }
};

TEST_F(OverlayTest, ALineInArtworkCoordinatesOrInScreenPixels) {
  ASSERT_NE(annotator(), nullptr);
  EXPECT_FALSE(annotator()->active);
  EXPECT_EQ(Show(R"({"items":[{"type":"line","x1":0,"y1":0,"x2":100,"y2":100}]})"),
            R"({"type":"success","msg":"Overlay shown"})");
  EXPECT_TRUE(annotator()->active);
  const std::vector<std::string> artwork = Draw();
  EXPECT_EQ(Only(artwork, {0, 2}), (std::vector<std::string>{"0: ptr rgb(0,45000,65000)", "2: ptr 1"}));
  ASSERT_EQ(Only(artwork, {6}).size(), 1u);
  Show(R"({"coordinateSpace":"screen","items":[{"type":"line","x1":0,"y1":0,"x2":100,"y2":100}]})");
  EXPECT_EQ(Only(Draw(), {6}), (std::vector<std::string>{"6: ptr (0,0) (100,100)"}));
  EXPECT_NE(Only(artwork, {6})[0], "6: ptr (0,0) (100,100)");
}

TEST_F(OverlayTest, RectanglesAreFilledThenStrokedAndTextsComeLast) {
  Show(R"({"coordinateSpace":"view","items":[)"
       R"({"type":"text","x":10,"y":10,"text":"Hi","bg":"#102030","padding":2.5},)"
       R"({"type":"rect","left":0,"top":0,"right":20,"bottom":10,"fill":"#ff0000"},)"
       R"({"type":"rect","left":0,"top":0,"right":20,"bottom":10,"fill":"#ff0000","filled":false},)"
       R"({"type":"line","x1":0,"y1":0,"x2":5,"y2":5},{"type":"text","x":1,"y":1,"text":""}]})");
  const std::vector<std::string> calls = Only(Draw(), {6, 7, 13, 15});
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].substr(0, 2), "6:");
  EXPECT_EQ(calls[1], "7: ptr [0,0,20,10] 1");
  EXPECT_EQ(calls[2], "7: ptr [0,0,20,10] 0");
  EXPECT_EQ(calls[3], "7: ptr [0,0,20,10] 0");
  EXPECT_EQ(calls[4].substr(0, 3), "15:");  // measured, then its box filled, then the text
  EXPECT_EQ(calls[5].substr(0, 3), "7: ");
  EXPECT_EQ(calls[5].substr(calls[5].size() - 2), " 1");
  EXPECT_EQ(calls[6].substr(0, 3), "13:");
}

TEST_F(OverlayTest, NothingDrawableRefusesAndClearsWhatWasShown) {
  Show(R"({"type":"line","x1":0,"y1":0,"x2":1,"y2":1})");
  EXPECT_FALSE(Only(Draw(), {6}).empty());
  struct Case {
    const char* payload;
  } cases[] = {{"{}"}, {R"({"items":[{"type":"line","x1":0,"y1":0,"x2":1e999,"y2":1}]})"},
               {R"({"items":[{"type":"text","x":0,"y":0,"text":""},{"type":"circle"}]})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(Show(c.payload), R"({"type":"error","msg":"Overlay payload has no drawable items"})");
    EXPECT_TRUE(Draw().empty());
    EXPECT_FALSE(annotator()->active);
  }
  EXPECT_EQ(host().Script("Clear Overlay", "").reply, R"({"type":"success","msg":"Overlay cleared"})");
}

TEST_F(OverlayTest, AShowTheHostCannotInvalidateLeavesNothingToDrawLater) {
  host().Suites().SetFunctionFailure(kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, 4, 1234);
  EXPECT_EQ(Show(R"({"type":"line","x1":0,"y1":0,"x2":1,"y2":1})"),
            R"({"type":"error","msg":"Unable to show overlay"})");
  host().Suites().SetFunctionFailure(kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, 4, 0);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(OverlayTest, ArtworkItemsFollowAScrollAndScreenItemsStay) {
  auto lineAfterRedraw = [&] {
    const auto& drawings = host().Service<simhost::Annotators>().lastDrawing;
    for (const auto& [key, calls] : drawings) {
      if (key.second != annotator()) continue;
      for (const simhost::SuiteCall& call : calls)
        if (call.position == kAIAnnotatorDrawerLinePosition) return call.arguments;
    }
    return std::string();
  };
  Show(R"({"type":"line","x1":100,"y1":700,"x2":200,"y2":700})");
  const std::string before = lineAfterRedraw();
  ASSERT_FALSE(before.empty());
  const size_t notified = host().Notifications().size();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 0, 1, 10, 0));
  EXPECT_EQ(host().Notifications().size(), notified + 1);
  EXPECT_EQ(host().Notifications().back(), "AI Document View Changed Notifier");
  const std::string scrolled = lineAfterRedraw();
  EXPECT_NE(scrolled, before);
  Show(R"({"coordinateSpace":"screen","type":"line","x1":100,"y1":70,"x2":200,"y2":70})");
  const std::string screen = lineAfterRedraw();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 0, 2, 10, 0));
  EXPECT_EQ(lineAfterRedraw(), screen);
  EXPECT_EQ(screen, "ptr (100,70) (200,70)");
}

}  // namespace
}  // namespace pexa
