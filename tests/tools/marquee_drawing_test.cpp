// What the selection tools draw, read from the recording drawer of "AI Draw" messages sent to
// the direct-marquee annotator: the idle frame, the drag's rectangle or fence, the dashes of
// Touching, the status text, and the colour parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/path_calls.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/tools.h"
#include "simhost/suites/views.h"
#include "simhost/ui/annotators.h"
#include "simhost/ui/tool_events.h"
#include "tests/support/annotation_draw.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/test_env.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/services.h"
#include "tools/tools_run.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pexa {
namespace {

using pexa_test::AddRect;
using simhost::MouseAction;

// Compares what is drawn as text: a draw message to the annotator yields one string per drawer
// call, starting with the call's position in the suite, and the tests count positions or search
// the words. The fixture supplies three squares in a row, and mouse events build the drag session
// that the annotator then draws for a given view. Some tests write into the running session
// between events to reach states that a short drag would not give. The colour parser and the size
// label are called directly, without a host.
TEST(MarqueeColors, SixHexDigitsAfterAHash) {
  struct Case {
    const char* text;
    bool ok;
    AIRGBColor color;
  } cases[] = {
      {"#248BFF", true, {0x2424, 0x8B8B, 0xFFFF}}, {"#abcdef", true, {0xABAB, 0xCDCD, 0xEFEF}},
      {"#ABCDEF", true, {0xABAB, 0xCDCD, 0xEFEF}}, {"#abcde", false, {}}, {"abcdef", false, {}},
      {"#abcdeff0", false, {}}, {"#abcdeg", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The odd starting values show whether a rejected text leaves the output alone.
    AIRGBColor color{1, 2, 3};
    // Each two-digit pair fills both bytes of its 16-bit channel: 24 becomes 0x2424, which is 36 *
    // 257 = 9252.
    EXPECT_EQ(ParseHexColor16(c.text, color), c.ok);
    if (c.ok) {
      EXPECT_EQ(color.red, c.color.red);
      EXPECT_EQ(color.green, c.color.green);
      EXPECT_EQ(color.blue, c.color.blue);
    } else {
      EXPECT_EQ(color.red, 1);
    }
  }
}

class MarqueeDrawingTest : public pexa_test::HostTest {
 protected:
  MarqueeDrawingTest() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_EQ(host().Startup(), kNoErr);
    // The squares are 10 wide with gaps of 10. A drag from x = -5 to 35 encloses a_ and b_ and
    // ends before c_ at 40, which is why the status texts below count 2.
    a_ = AddRect(doc(), 0, 10, 10, 0);
    b_ = AddRect(doc(), 20, 10, 30, 0);
    c_ = AddRect(doc(), 40, 10, 50, 0);
  }
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  void Pick(const char* name) { simhost::PickTool(host(), host().Service<simhost::Tools>().Find(name)); }
  void Mouse(MouseAction action, double x, double y) { simhost::SendMouse(host(), action, AIRealPoint{x, y}, false); }
  AIDocumentViewHandle FirstView() {
    DocumentViewSuiteRef views(host().Basic());
    AIDocumentViewHandle view = nullptr;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. On failure the caller may get null.
    EXPECT_EQ(GetNthView(views, 0, &view), kNoErr);
    return view;
  }
  // The drawing calls of one "AI Draw" to the marquee annotator in `view`, as "position: words".
  std::vector<std::string> Draw(AIDocumentViewHandle view) {
    return pexa_test::RecordDraw(host(), DirectMarqueeAnnotator(), view);
  }
  // The match is anchored at the start and includes the colon, so position 1 does not also count
  // calls at 13.
  static int CountAt(const std::vector<std::string>& calls, size_t position) {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(std::to_string(position) + ": ", 0) == 0;
    return n;
  }
  // Position 13 carries the status text. Without such a call the result is empty, and a search for
  // the expected words then fails.
  static std::string TextOf(const std::vector<std::string>& calls) {
    for (const std::string& c : calls)
      if (c.rfind("13: ", 0) == 0) return c;
    return "";
  }
  simhost::ArtId a_, b_, c_;
};

TEST_F(MarqueeDrawingTest, TheIdleFrameIsOneRectangleRoundWholeObjectsInTheFirstView) {
  Pick("Pexa Selection Marquee");
  EXPECT_TRUE(Draw(FirstView()).size() == 3u);  // colour, width, dashes: nothing selected
  doc().SetSelected(a_, true);
  doc().SetSelected(b_, true);
  // The selection is changed directly in the document, so the frame is reset by hand before the
  // next draw.
  ResetSelectionFrame(false);
  const std::vector<std::string> calls = Draw(FirstView());
  // This has to be fatal: the next check reads calls.back(), which needs at least one call.
  ASSERT_EQ(CountAt(calls, kAIAnnotatorDrawerPolygonPosition), 1);
  EXPECT_NE(calls.back().find(" 5 0"), std::string::npos) << calls.back();  // five points, unfilled
  // These are the 16-bit channels of #248BFF: 0x2424, 0x8B8B and 0xFFFF.
  EXPECT_EQ(calls[0], "0: ptr rgb(9252,35723,65535)");
  // A partly selected path: no frame.
  PathSuiteRef paths(host().Basic());
  // a_ and b_ are still selected whole, so a single partly selected path is enough to suppress the
  // frame round all of them.
  ASSERT_EQ(SetPathSegmentSelected(paths, simhost::ArtHandle(c_), 0, 1), kNoErr);
  ResetSelectionFrame(false);
  EXPECT_EQ(CountAt(Draw(FirstView()), kAIAnnotatorDrawerPolygonPosition), 0);
}

TEST_F(MarqueeDrawingTest, ADragDrawsItsRectangleDashedOnlyWhenTouchingAndItsStatus) {
  Pick("Pexa Selection Marquee");
  Mouse(MouseAction::kDown, -5, -5);  // Chinese: no locale record says otherwise
  Mouse(MouseAction::kDrag, 35, 15);
  // The view is taken from the session after the press, since the drag is drawn only in the view
  // it belongs to.
  const AIDocumentViewHandle view = DirectMarquee().session.view;
  std::vector<std::string> calls = Draw(view);
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerPathPosition), 8);  // two rectangles of four pieces
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerRectPosition), 1);
  // The call at position 4 with argument 1 turns dashes on. Enclosed mode must not make it, and
  // Touching below makes it once.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "4: ptr 1"), 0);
  EXPECT_NE(TextOf(calls).find("\"全包含 · 2  [E]\""), std::string::npos) << TextOf(calls);

  // E switches the drag in progress from Enclosed to Touching.
  simhost::TypeCanvasKey(host(), 'E', 'e', false);
  // The filter is set on the session's own settings, which the drag in progress uses, and not on
  // currentToolSettings.
  ToolsRun().marquee.session.settings.mode = 1;
  // The point is unchanged; the event makes the drag update with the new mode and filter. The
  // count stays 2, because the rectangle ends at 35 without touching c_ and the squares are far
  // larger than 1 pt.
  Mouse(MouseAction::kDrag, 35, 15);
  calls = Draw(view);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "4: ptr 1"), 1);
  EXPECT_NE(TextOf(calls).find("\"接触 · 2  [E] · 忽略细碎 ≤1 pt\""), std::string::npos) << TextOf(calls);
  // Another view draws nothing.
  EXPECT_TRUE(Draw(reinterpret_cast<AIDocumentViewHandle>(uintptr_t{0x77})).empty());
  Mouse(MouseAction::kUp, 35, 15);
}

TEST_F(MarqueeDrawingTest, ALassoOfTwoPointsIsALineAndOfThreeAPolygon) {
  Pick("Pexa Selection Lasso");
  Mouse(MouseAction::kDown, -5, -5);
  // The press and one drag event give two fence points, which enclose no area, so a line is drawn
  // in place of a polygon.
  Mouse(MouseAction::kDrag, 35, -5);
  const AIDocumentViewHandle view = DirectMarquee().session.view;
  std::vector<std::string> calls = Draw(view);
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerLinePosition), 1);
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerPolygonPosition), 0);
  // The third point, off the line of the first two, makes the switch to a polygon.
  Mouse(MouseAction::kDrag, 35, 15);
  calls = Draw(view);
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerLinePosition), 0);
  EXPECT_EQ(CountAt(calls, kAIAnnotatorDrawerPolygonPosition), 1);
  Mouse(MouseAction::kUp, 35, 15);
}

TEST_F(MarqueeDrawingTest, ALongFenceIsDrawnInBatchesThatShareTheirEnds) {
  Pick("Pexa Selection Lasso");
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, 35, -5);
  // The real drag sets up a live session, and its fence is then replaced in place, which avoids
  // sending 70000 mouse events.
  std::vector<Vec2>& fence = ToolsRun().marquee.session.fencePoints;
  fence.clear();
  // The points run along rows of 700, so neighbours differ and a wrong joining point would show up
  // in the comparison below.
  for (int i = 0; i < 70000; ++i) fence.push_back({static_cast<double>(i % 700), static_cast<double>(i / 700)});
  std::vector<std::string> polygons;
  for (const std::string& c : Draw(DirectMarquee().session.view))
    if (c.rfind("8: ", 0) == 0) polygons.push_back(c);
  // The first batch takes points 0 to 65535. The second takes 65535 to 69999, which is 4464 new
  // points plus the shared one, 4465 in all.
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_NE(polygons[0].find("] 65536 0"), std::string::npos);
  EXPECT_NE(polygons[1].find("] 4465 0"), std::string::npos);
  // The second batch begins where the first ended.
  const std::string lastOfFirst = polygons[0].substr(polygons[0].rfind("),(") + 2);
  // Both strings now start at the opening bracket of a point. Cutting each after its first closing
  // bracket leaves one coordinate pair to compare, here that of fence point 65535.
  const std::string firstOfSecond = polygons[1].substr(polygons[1].find("[(") + 1);
  EXPECT_EQ(lastOfFirst.substr(0, lastOfFirst.find(')') + 1), firstOfSecond.substr(0, firstOfSecond.find(')') + 1));
  Mouse(MouseAction::kUp, 35, -5);
}

TEST_F(MarqueeDrawingTest, TheHostRedrawsTheDragAfterEachUpdate) {
  Pick("Pexa Selection Marquee");
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, 35, 15);
  // This reads what the host itself drew in answer to the drag, with no draw message sent by the
  // test. The record is kept per view and annotator.
  auto& drawings = host().Service<simhost::Annotators>().lastDrawing;
  const auto found = drawings.find({FirstView(), DirectMarqueeAnnotator()});
  // Fatal, because found is dereferenced below.
  ASSERT_NE(found, drawings.end());
  int rects = 0, texts = 0;
  for (const simhost::SuiteCall& call : found->second) {
    rects += call.position == kAIAnnotatorDrawerRectPosition;
    texts += call.position == kAIAnnotatorDrawerTextPosition;
  }
  EXPECT_EQ(rects, 1);
  EXPECT_EQ(texts, 1);
  Mouse(MouseAction::kUp, 35, 15);
}

TEST_F(MarqueeDrawingTest, ASecondViewGetsNeitherTheIdleFrameNorTheDrag) {
  AIDocumentViewHandle second = host().Service<simhost::Views>().Add();
  DocumentViewSuiteRef views(host().Basic());
  AIDocumentViewHandle nth = nullptr;
  // The view order matters: index 1 must be the added view, so that FirstView() still means the
  // original one.
  ASSERT_EQ(GetNthView(views, 1, &nth), kNoErr);
  ASSERT_EQ(nth, second);
  Pick("Pexa Selection Marquee");
  doc().SetSelected(a_, true);
  doc().SetSelected(b_, true);
  ResetSelectionFrame(false);
  EXPECT_EQ(CountAt(Draw(FirstView()), kAIAnnotatorDrawerPolygonPosition), 1);
  EXPECT_EQ(CountAt(Draw(second), kAIAnnotatorDrawerPolygonPosition), 0);
  Mouse(MouseAction::kDown, -5, -5);
  Mouse(MouseAction::kDrag, 35, 15);
  EXPECT_EQ(CountAt(Draw(FirstView()), kAIAnnotatorDrawerRectPosition), 1);
  // During a drag the other view gets no calls at all, not even the colour and width set-up.
  EXPECT_TRUE(Draw(second).empty());
  // The host's redraw after each update draws the invalidated first view only.
  const auto& drawings = host().Service<simhost::Annotators>().lastDrawing;
  EXPECT_NE(drawings.find({FirstView(), DirectMarqueeAnnotator()}), drawings.end());
  EXPECT_EQ(drawings.find({second, DirectMarqueeAnnotator()}), drawings.end());
  Mouse(MouseAction::kUp, 35, 15);
}

// Each press reads the locale record again, so the status follows what the panel last wrote.
TEST_F(MarqueeDrawingTest, TheStatusTextIsInTheLanguageOfTheLocaleRecordAtThePress) {
  const std::filesystem::path record = folder_.documents() / "PexaData" / "locale.json";
  // The record's folder must exist before the stream opens, or the write would fail without an
  // exception.
  std::filesystem::create_directories(record.parent_path());
  struct Case {
    const char* record;  // null: no record
    const char* enclosed;
    const char* touching;
  } cases[] = {
      {R"({"version":1,"locale":"en","updatedAt":1,"source":"panel"})", "\"Enclosed · 2  [E]\"",
       "\"Touching · 2  [E] · Ignore small ≤1 pt\""},
      {R"({"version":1,"locale":"zh-CN","updatedAt":2,"source":"panel"})", "\"全包含 · 2  [E]\"",
       "\"接触 · 2  [E] · 忽略细碎 ≤1 pt\""},
      {R"({"version":1,"locale":"fr","updatedAt":3,"source":"panel"})", "\"全包含 · 2  [E]\"",
       "\"接触 · 2  [E] · 忽略细碎 ≤1 pt\""},
      {R"({"version":1,"locale":"en","updatedAt":4,"source":"panel"})", "\"Enclosed · 2  [E]\"",
       "\"Touching · 2  [E] · Ignore small ≤1 pt\""},
      {nullptr, "\"全包含 · 2  [E]\"", "\"接触 · 2  [E] · 忽略细碎 ≤1 pt\""},
  };
  // The tool is picked once, outside the loop, so a change of language between cases can only come
  // from the press. The last case follows an English one, so removing the record must bring
  // Chinese back.
  Pick("Pexa Selection Marquee");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record ? c.record : "no record");
    // The temporary stream is closed at the end of its statement, so the record is complete on
    // disk before the press reads it.
    if (c.record)
      std::ofstream(record, std::ios::binary | std::ios::trunc) << c.record;
    else
      std::filesystem::remove(record);
    // Clears the filter that the previous case left at 1. The enclosed texts end in a closing
    // quote, so a filter label after the [E] would not match.
    ToolsRun().marquee.session.settings.mode = 0;
    Mouse(MouseAction::kDown, -5, -5);
    Mouse(MouseAction::kDrag, 35, 15);
    const AIDocumentViewHandle view = DirectMarquee().session.view;
    EXPECT_NE(TextOf(Draw(view)).find(c.enclosed), std::string::npos) << TextOf(Draw(view));
    simhost::TypeCanvasKey(host(), 'E', 'e', false);
    ToolsRun().marquee.session.settings.mode = 1;
    Mouse(MouseAction::kDrag, 35, 15);
    EXPECT_NE(TextOf(Draw(view)).find(c.touching), std::string::npos) << TextOf(Draw(view));
    // Switches back to Enclosed, so the next case starts from the same mode as the first.
    simhost::TypeCanvasKey(host(), 'E', 'e', false);
    Mouse(MouseAction::kUp, 35, 15);
  }
}

TEST(MarqueeStatus, TheSizeFilterLabelInBothLanguages) {
  ToolSettings s;
  // Default settings have no filter and give an empty label, which is why the status then ends at
  // the key hint.
  EXPECT_EQ(SizeFilterLabel(s, true), "");
  s.mode = 1;
  EXPECT_EQ(SizeFilterLabel(s, true), " · Ignore small ≤1 pt");
  // Mode 2 stays set for the rest of the test, while unit and size change. Whole sizes print
  // without decimals and others keep theirs: 1, 0.5, 2.5.
  s.mode = 2;
  s.size = 0.5;
  s.unit = 2;
  EXPECT_EQ(SizeFilterLabel(s, false), " · 仅细碎 ≤0.5 mm");
  s.unit = 1;
  s.size = 2.5;
  EXPECT_EQ(SizeFilterLabel(s, true), " · Only small ≤2.5 px");
}

}  // namespace
}  // namespace pexa
