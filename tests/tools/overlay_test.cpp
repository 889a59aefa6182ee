// "Show Overlay" and "Clear Overlay" through PluginMain and "AI Draw" to the overlay annotator:
// the items of a payload, their defaults, their order of drawing and the mended refusals.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sdk/suites/ai_annotator.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/views.h"
#include "simhost/text/annotation_text.h"
#include "simhost/ui/annotators.h"
#include "tests/support/annotation_draw.h"
#include "tests/support/test_env.h"
#include "simhost/render/view_png.h"
#include "tools/overlay/overlay_state.h"

namespace pexa {
namespace {

// Items come back in the order their braces close, so the inner {"x":1} precedes the rect that
// holds it. The wrapper around "items" is not returned, though a bare object is. The brace in the
// label "a { b" opens nothing, because it lies within a string; a scan that counted it would run
// the first item on past its own end.
TEST(OverlayItems, EveryNestedObjectUpTo32LevelsIsAnItemAndStringsAreSkipped) {
  const std::string payload = R"({"items":[{"type":"line","label":"a { b"},{"type":"rect","inner":{"x":1}}]})";
  const auto items = SplitOverlayItems(payload);
  std::vector<std::string> texts;
  // Each item is an offset and a length into the payload, not a copy, so the pieces are cut from
  // the same string that was split.
  for (const auto& [offset, length] : items) texts.push_back(payload.substr(offset, length));
  EXPECT_EQ(texts, (std::vector<std::string>{R"({"type":"line","label":"a { b"})", R"({"x":1})",
                                             R"({"type":"rect","inner":{"x":1}})"}));
  // A bare item is its own payload.
  EXPECT_EQ(SplitOverlayItems(R"({"type":"line"})").size(), 1u);
  // 200 KB of nested braces: linear, and nothing deeper than 32 levels.
  const std::string deep = std::string(100000, '{') + std::string(100000, '}');
  // The input is 200,000 characters. One pass over it ends far inside a second, while rescanning
  // from every opening brace would take billions of steps and break the bound.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SplitOverlayItems(deep).size(), 32u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Runs the plug-in in a simulated host. Show sends a payload as a script message and returns the
// reply; Draw then forces one redraw and gives the calls it made, which the tests narrow with
// Only.
class OverlayTest : public pexa_test::HostTest {
 protected:
  OverlayTest() : HostTest(PluginMain) {}
  void SetUp() override { ASSERT_EQ(host().Startup(), kNoErr); }
  // Shutdown has to come first: what the plug-in holds while running is still outstanding until
  // then, and only what remains afterwards is a leak.
  void TearDown() override {
    host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
  }
  std::string Show(const std::string& payload) { return host().Script("Show Overlay", payload).reply; }
  AIAnnotatorOpaque* annotator() { return host().Service<simhost::Annotators>().Named("Pexa Overlay"); }
  // The drawing calls of one redraw of the overlay, as "position: words".
  std::vector<std::string> Draw() {
    return pexa_test::RecordDraw(host(), annotator());
  }
  // Keeps the calls whose position is listed, in the order they were made and not in the order of
  // the list. The ": " belongs to the prefix, so asking for 1 does not also match "13: " or "15:
  // ".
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
  // The annotator exists from startup but stays inactive until a show succeeds.
  EXPECT_FALSE(annotator()->active);
  EXPECT_EQ(Show(R"({"items":[{"type":"line","x1":0,"y1":0,"x2":100,"y2":100}]})"),
            R"({"type":"success","msg":"Overlay shown"})");
  EXPECT_TRUE(annotator()->active);
  const std::vector<std::string> artwork = Draw();
  // The payload gives no color and no width, so both values here are the defaults.
  EXPECT_EQ(Only(artwork, {0, 2}), (std::vector<std::string>{"0: ptr rgb(0,45000,65000)", "2: ptr 1"}));
  ASSERT_EQ(Only(artwork, {6}).size(), 1u);
  Show(R"({"coordinateSpace":"screen","items":[{"type":"line","x1":0,"y1":0,"x2":100,"y2":100}]})");
  EXPECT_EQ(Only(Draw(), {6}), (std::vector<std::string>{"6: ptr (0,0) (100,100)"}));
  // The artwork calls were copied before the second show, so this compares the two coordinate
  // spaces for the same numbers: only the screen line reaches the drawer unconverted.
  EXPECT_NE(Only(artwork, {6})[0], "6: ptr (0,0) (100,100)");
}

// The payload lists its items in the opposite order to the drawing: text first, line last. The
// calls must still come out as line, rectangles, text, so that a label is not covered by a shape
// listed after it.
TEST_F(OverlayTest, RectanglesAreFilledThenStrokedAndTextsComeLast) {
  Show(R"({"coordinateSpace":"view","items":[)"
       R"({"type":"text","x":10,"y":10,"text":"Hi","bg":"#102030","padding":2.5},)"
       R"({"type":"rect","left":0,"top":0,"right":20,"bottom":10,"fill":"#ff0000"},)"
       R"({"type":"rect","left":0,"top":0,"right":20,"bottom":10,"fill":"#ff0000","filled":false},)"
       R"({"type":"line","x1":0,"y1":0,"x2":5,"y2":5},{"type":"text","x":1,"y":1,"text":""}]})");
  // Leaves out the color and width calls. Kept are the line (6), the rectangle (7), the text (13)
  // and its measuring (15).
  const std::vector<std::string> calls = Only(Draw(), {6, 7, 13, 15});
  // One call for the line, two for the filled rectangle, one for the rectangle with
  // "filled":false, and three for the text with a background. The empty text adds none. The last
  // argument of a rectangle call is 1 for a fill and 0 for a stroke.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].substr(0, 2), "6:");
  EXPECT_EQ(calls[1], "7: ptr [0,0,20,10] 1");
  EXPECT_EQ(calls[2], "7: ptr [0,0,20,10] 0");
  EXPECT_EQ(calls[3], "7: ptr [0,0,20,10] 0");
  EXPECT_EQ(calls[4].substr(0, 3), "15:");  // measured, then its box filled, then the text
  // The box depends on the measured size of the text, so only the kind of call and its fill flag
  // are compared here.
  EXPECT_EQ(calls[5].substr(0, 3), "7: ");
  EXPECT_EQ(calls[5].substr(calls[5].size() - 2), " 1");
  EXPECT_EQ(calls[6].substr(0, 3), "13:");
}

TEST_F(OverlayTest, NothingDrawableRefusesAndClearsWhatWasShown) {
  // Something must be on screen first, or the empty drawing after the first refused payload would
  // prove nothing.
  Show(R"({"type":"line","x1":0,"y1":0,"x2":1,"y2":1})");
  EXPECT_FALSE(Only(Draw(), {6}).empty());
  // The three ways to end up with no item: none given, a coordinate that overflows to infinity
  // (1e999), and items that are an empty text or of an unknown type.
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
  // Clearing succeeds even though the last refusal has already emptied the overlay.
  EXPECT_EQ(host().Script("Clear Overlay", "").reply, R"({"type":"success","msg":"Overlay cleared"})");
}

TEST_F(OverlayTest, AShowTheHostCannotInvalidateLeavesNothingToDrawLater) {
  // Makes the annotator suite's function at position 4 answer 1234, so the show fails after its
  // payload was accepted as drawable.
  host().Suites().SetFunctionFailure(kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, 4, 1234);
  EXPECT_EQ(Show(R"({"type":"line","x1":0,"y1":0,"x2":1,"y2":1})"),
            R"({"type":"error","msg":"Unable to show overlay"})");
  // The failure is lifted before drawing. The empty drawing then shows that the item itself was
  // dropped, and not merely that the host still refuses.
  host().Suites().SetFunctionFailure(kAIAnnotatorSuite, kAIAnnotatorSuiteVersion, 4, 0);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(OverlayTest, ArtworkItemsFollowAScrollAndScreenItemsStay) {
  // Reads what the host recorded at its last redraw instead of forcing one through Draw, so a line
  // that moves here proves that the plug-in asked for the redraw itself. An empty string means no
  // line was drawn.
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
  // Counted beforehand so that the scroll is seen to send exactly one notification, the view
  // change.
  const size_t notified = host().Notifications().size();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 0, 1, 10, 0));
  EXPECT_EQ(host().Notifications().size(), notified + 1);
  EXPECT_EQ(host().Notifications().back(), "AI Document View Changed Notifier");
  const std::string scrolled = lineAfterRedraw();
  EXPECT_NE(scrolled, before);
  Show(R"({"coordinateSpace":"screen","type":"line","x1":100,"y1":70,"x2":200,"y2":70})");
  const std::string screen = lineAfterRedraw();
  // This view change also zooms to 2, yet a screen item must keep its pixels.
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 0, 2, 10, 0));
  EXPECT_EQ(lineAfterRedraw(), screen);
  EXPECT_EQ(screen, "ptr (100,70) (200,70)");
}

TEST_F(OverlayTest, ATextBackgroundIsTheMeasuredTextBoxGrownByThePaddingInWholePixels) {
  // "Hi" at (10, 10) as the host sets it, then the padding rounded half away from zero.
  struct Case {
    const char* padding;
    double size;
    int32_t grow;
  } cases[] = {{R"(,"padding":2.5)", 12, 3}, {R"(,"padding":0)", 12, 0}, {"", 12, 4},
               {R"(,"padding":1e999)", 12, 4}, {R"(,"padding":-1.5)", 20, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.padding) + " size " + std::to_string(c.size));
    Show(std::string(R"({"coordinateSpace":"view","type":"text","x":10,"y":10,"text":"Hi","bg":"#102030","size":)") +
         std::to_string(c.size) + c.padding + "}");
    // The expected box is built from the host's own layout of the same text at the same size, so
    // the test does not depend on the metrics of the machine's font.
    const simhost::AnnotationTextLayout text = simhost::LayOutAnnotationText(u"Hi", "", c.size);
    // The item's y is the baseline, so the box reaches up by the ascent and down by the descent.
    // Each measure is rounded by itself before the padding is added; rounding the sum instead
    // could differ by a pixel.
    const int32_t left = 10 - c.grow, top = 10 - static_cast<int32_t>(std::lround(text.ascent)) - c.grow;
    const int32_t right = 10 + static_cast<int32_t>(std::lround(text.width)) + c.grow;
    const int32_t bottom = 10 + static_cast<int32_t>(std::lround(text.descent)) + c.grow;
    const std::vector<std::string> rects = Only(Draw(), {7});
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], "7: ptr [" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) +
                            "," + std::to_string(bottom) + "] 1");
  }
}

TEST_F(OverlayTest, TheTextLandsInsideTheBoxTheHostMeasuresForIt) {
  // Proportional: narrow letters measure narrower than wide ones, and Chinese is measured too.
  EXPECT_LT(simhost::LayOutAnnotationText(u"iiii", "", 12).width, simhost::LayOutAnnotationText(u"WWWW", "", 12).width);
  EXPECT_GT(simhost::LayOutAnnotationText(u"移动", "", 12).width, 12);
  Show(R"({"coordinateSpace":"view","type":"text","x":100,"y":100,"size":30,"text":"WWii 移动","color":"#ff0000"})");
  const simhost::AnnotationTextLayout text = simhost::LayOutAnnotationText(u"WWii 移动", "", 30);
  const std::filesystem::path png = folder_.path() / "text.png";
  ASSERT_TRUE(simhost::WriteViewPng(host(), png.string()));
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.string().c_str());
  // Cairo returns an error surface and not null when the file cannot be read, so the status must
  // be checked before the pixels are used.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Starting values that any painted pixel replaces. maxX stays -1 when no pixel matches, which is
  // how an empty picture is told apart below.
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      // The stride counts bytes, so it is added before the cast to 32-bit pixels. Cairo stores
      // such a pixel as one native integer with red in bits 16 to 23 and green in bits 8 to 15.
      const auto* p = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
      const unsigned red = (*p >> 16) & 0xFF, green = (*p >> 8) & 0xFF;
      // Picks the red ink. White paper also has high red, but its green is high too; faint
      // smoothed edges fall outside as well.
      if (red > 128 && green < 128) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  cairo_surface_destroy(image);
  ASSERT_GE(maxX, 0) << "no text painted";
  // One pixel of slack on every side, for rounding and edge smoothing.
  EXPECT_GE(minX, 100 - 1);
  EXPECT_LE(maxX, 100 + std::lround(text.width) + 1);
  EXPECT_GT(maxX, 100 + 0.9 * text.width);  // the ink runs to the measured end
  EXPECT_GE(minY, 100 - std::lround(text.ascent) - 1);
  EXPECT_LE(maxY, 100 + std::lround(text.descent) + 1);
  // The capitals must rise through more than half the ascent, so text painted too low or too small
  // is caught as well.
  EXPECT_LT(minY, 100 - 0.5 * text.ascent);
}

TEST_F(OverlayTest, EachViewIsRedrawnWhenInvalidatedAndAScrollInvalidatesThroughTheOverlay) {
  simhost::Views& views = host().Service<simhost::Views>();
  // The scroll helper names views by index, so the added view is checked to be number 1.
  AIDocumentViewHandle first = views.Nth(0), second = views.Add();
  ASSERT_EQ(views.Nth(1), second);
  // Tells a view that was not redrawn at all from one that was redrawn without a line.
  auto lineIn = [&](AIDocumentViewHandle view) {
    const auto& drawings = host().Service<simhost::Annotators>().lastDrawing;
    const auto found = drawings.find({view, annotator()});
    if (found == drawings.end()) return std::string("not drawn");
    for (const simhost::SuiteCall& call : found->second)
      if (call.position == kAIAnnotatorDrawerLinePosition) return call.arguments;
    return std::string("no line");
  };
  // The show invalidates the current view only (the artboard's top is at 792).
  Show(R"({"type":"line","x1":100,"y1":700,"x2":200,"y2":700})");
  const std::string inFirst = lineIn(first);
  // At zoom 1 and no scroll, x is unchanged and y is counted down from the artboard's top: 792 -
  // 700 = 92.
  EXPECT_EQ(inFirst, "ptr (100,92) (200,92)");
  EXPECT_EQ(lineIn(second), "not drawn");
  // Scrolling the second view: "AI Invalidate" reaches the overlay, which invalidates the current
  // view grown by 64 pixels; both are drawn, each in its own pixels.
  auto& invalidations = host().Service<simhost::Annotators>().invalidations;
  // The list also holds what the show invalidated. It is emptied so that the count below is the
  // scroll's alone.
  invalidations.clear();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 1, 2, 10, 0));
  ASSERT_EQ(invalidations.size(), 1u);
  EXPECT_EQ(invalidations[0].view, nullptr);
  EXPECT_EQ(invalidations[0].rect.left, -64);
  EXPECT_EQ(invalidations[0].rect.top, -64);
  EXPECT_EQ(invalidations[0].rect.right, first->width + 64);
  EXPECT_EQ(invalidations[0].rect.bottom, first->height + 64);
  // The second view has zoom 2 and is scrolled by 10 pixels: 2 * 100 - 10 = 190, 2 * 200 - 10 =
  // 390, and 2 * 92 = 184. The first view keeps its own pixels.
  EXPECT_EQ(lineIn(second), "ptr (190,184) (390,184)");
  EXPECT_EQ(lineIn(first), inFirst);
  // An overlay that is cleared invalidates nothing when the view changes.
  host().Script("Clear Overlay", "");
  invalidations.clear();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 1, 1, 0, 0));
  EXPECT_TRUE(invalidations.empty());
}

}  // namespace
}  // namespace pexa
