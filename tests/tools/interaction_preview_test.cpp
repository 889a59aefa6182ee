// What the interactive annotator draws, read from the recording drawer of "AI Draw" messages:
// only the interaction's own view, once the cursor is known, widths and sizes scaled by the zoom,
// paths filled then stroked, the snap marker; and a failing draw ending the interaction.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "core/versioned_calls/view_pixels.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_document_view.h"
#include "simhost/render/view_png.h"
#include "simhost/suite_registry.h"
#include "simhost/suites/drawings.h"
#include "simhost/suites/views.h"
#include "simhost/ui/annotators.h"
#include "tests/support/annotation_draw.h"
#include "tests/tools/interaction_fixture.h"

namespace pexa {
namespace {

using simhost::MouseAction;

constexpr char kScene[] =
    R"({"protocol":1,"mode":"data","snap":{"enabled":true,"tolerancePx":4},"steps":[{"key":"a"},{"key":"b"}],"items":[)"
    R"({"id":"l","type":"line","from":[10,10],"to":"cursor","style":{"dashed":true}},)"
    R"({"id":"t","type":"text","at":"cursor","text":"Hi","style":{"fill":"none","stroke":"#E84C4C"}},)"
    R"({"id":"g","type":"group","items":[)"
    R"({"id":"tri","type":"path","closed":true,"segments":[{"point":[0,0]},{"point":[20,0]},{"point":[0,20]}],)"
    R"("style":{"fill":"#00FF00","stroke":"#0000FF","width":0.5}},)"
    R"({"id":"open","type":"path","segments":[{"point":[0,0]},{"point":[20,0],"out":[25,5]},{"point":[0,20]}],)"
    R"("style":{"fill":"none"}}]},)"
    R"({"id":"blank","type":"text","at":[0,0],"text":"x","style":{"fill":"none","stroke":"none"}},)"
    R"({"id":"later","type":"line","from":"a","to":"cursor","fromStep":1}]})";

class InteractionPreviewTest : public InteractionTest {
 protected:
  AIDocumentViewHandle View(int32_t index) { return host().Service<simhost::Views>().Nth(index); }
  // The calls of one "AI Draw" to the interactive annotator in `view`, as "position: words".
  std::vector<std::string> Draw(AIDocumentViewHandle view) {
    return pexa_test::RecordDraw(host(), InteractiveAnnotator(), view);
  }
  // The host's own conversion of an artwork point to view pixels, as "(h,v)".
  std::string Pixel(double x, double y, int32_t view = 0) {
    ScopedDocumentViewSuite views(host().Basic(), kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13);
    AIPoint p{};
    EXPECT_EQ(ArtworkToViewPixel(views.Get(), View(view), x, y, false, &p), kNoErr);
    std::string text = "(";
    text += std::to_string(p.h);
    text += ',';
    text += std::to_string(p.v);
    return text + ")";
  }
  void AddAnchor(double x, double y) {
    const simhost::ArtId id = doc().NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    doc().art(id)->segments = {simhost::Segment::Corner({x, y}), simhost::Segment::Corner({x + 100, y})};
  }
};

TEST_F(InteractionPreviewTest, TheItemsAreDrawnInTheInteractionsViewScaledByItsZoom) {
  Start();
  ASSERT_TRUE(simhost::ScrollOrZoomView(host(), 0, 2.0, 0, 0));
  host().Service<simhost::Views>().Add();
  AddAnchor(50, 20);
  Begin(kScene);
  EXPECT_EQ(Draw(View(0)), std::vector<std::string>{});  // no cursor yet
  Mouse(MouseAction::kMove, 51, 21);
  ASSERT_TRUE(Status().Find("snapped")->AsBool());
  const std::string c = Pixel(50, 20);
  const std::string red = "rgb(59624,19532,19532)";
  const std::vector<std::string> want = {
      "4: ptr 1", "2: ptr 2",  // the line: dashed, width 1 at 200 %
      "0: ptr " + red, "10: ptr " + Pixel(10, 10) + " [" + Pixel(10, 10) + "," + c + "," + c + "] 1 0",
      "4: ptr 0", "2: ptr 2",  // the text: the stroke colour, size 12 at 200 %
      "0: ptr " + red, "18: ptr 0", "16: ptr 24", "13: ptr \"Hi\" " + c + " 0",
      "4: ptr 0", "2: ptr 1",  // the closed path: 3 pieces, filled, then stroked
      "0: ptr rgb(0,65535,0)",
      "10: ptr " + Pixel(0, 0) + " [" + Pixel(0, 0) + "," + Pixel(20, 0) + "," + Pixel(20, 0) + "," + Pixel(20, 0) + "," +
          Pixel(0, 20) + "," + Pixel(0, 20) + "," + Pixel(0, 20) + "," + Pixel(0, 0) + "," + Pixel(0, 0) + "] 3 1",
      "0: ptr rgb(0,0,65535)",
      "10: ptr " + Pixel(0, 0) + " [" + Pixel(0, 0) + "," + Pixel(20, 0) + "," + Pixel(20, 0) + "," + Pixel(20, 0) + "," +
          Pixel(0, 20) + "," + Pixel(0, 20) + "," + Pixel(0, 20) + "," + Pixel(0, 0) + "," + Pixel(0, 0) + "] 3 0",
      "4: ptr 0", "2: ptr 2",  // the open path: 2 pieces, stroked only
      "0: ptr " + red,
      "10: ptr " + Pixel(0, 0) + " [" + Pixel(0, 0) + "," + Pixel(20, 0) + "," + Pixel(20, 0) + "," + Pixel(25, 5) + "," +
          Pixel(0, 20) + "," + Pixel(0, 20) + "] 2 0",
      "4: ptr 0", "2: ptr 2",  // the text without paint: nothing drawn
      "4: ptr 0",              // dashes off, then the marker keeps its size
      "2: ptr 3", "0: ptr rgb(65535,65535,65535)", "7: ptr [] 0",
      "2: ptr 1", "0: ptr rgb(0,43176,30840)", "7: ptr [] 0",
  };
  const std::vector<std::string> calls = Draw(View(0));
  ASSERT_EQ(calls.size(), want.size()) << ::testing::PrintToString(calls);
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i].rfind("7: ", 0) == 0) continue;  // the marker's square, checked below
    EXPECT_EQ(calls[i], want[i]) << i;
  }
  AIPoint at{};
  {
    ScopedDocumentViewSuite views(host().Basic(), kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13);
    ASSERT_EQ(ArtworkToViewPixel(views.Get(), View(0), 50, 20, false, &at), kNoErr);
  }
  const std::string square = "7: ptr [" + std::to_string(at.h - 4) + "," + std::to_string(at.v - 4) + "," +
                             std::to_string(at.h + 4) + "," + std::to_string(at.v + 4) + "] 0";
  EXPECT_EQ(calls[calls.size() - 4], square);
  EXPECT_EQ(calls.back(), square);
  // Another view of the same document stays clean.
  EXPECT_EQ(Draw(View(1)), std::vector<std::string>{});
}

TEST_F(InteractionPreviewTest, APreviewIsWrittenIntoTheViewPng) {
  Start();
  Begin(R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"l","type":"line","from":[100,700],"to":"cursor",)"
        R"("style":{"width":4,"stroke":"#0000FF"}}]})");
  Mouse(MouseAction::kMove, 300, 500);
  simhost::RedrawAnnotations(host());
  const std::filesystem::path png = folder_.path() / "view.png";
  ASSERT_TRUE(simhost::WriteViewPng(host(), png.string()));
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.string().c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  auto blue = [&](double x, double y) {
    ScopedDocumentViewSuite views(host().Basic(), kAIDocumentViewSuite, kAIDocumentViewSuiteVersion13);
    AIPoint p{};
    EXPECT_EQ(ArtworkToViewPixel(views.Get(), View(0), x, y, false, &p), kNoErr);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + p.v * stride)[p.h];
    return (pixel & 0xFF) > 200 && ((pixel >> 16) & 0xFF) < 80;
  };
  EXPECT_TRUE(blue(200, 600));
  EXPECT_TRUE(blue(290, 510));
  EXPECT_FALSE(blue(200, 650));
  EXPECT_FALSE(blue(320, 480));  // beyond the cursor
  cairo_surface_destroy(image);

  // Once the interaction ends, the view is drawn without it.
  Data(R"({"action":"cancel","sessionId":"s"})");
  ASSERT_TRUE(simhost::WriteViewPng(host(), png.string()));
  image = cairo_image_surface_create_from_png(png.string().c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  data = cairo_image_surface_get_data(image);
  EXPECT_FALSE(blue(200, 600));
  cairo_surface_destroy(image);
}

// A drawing failure is kept and ends the interaction at the next tool event, with its text.
TEST_F(InteractionPreviewTest, AFailedDrawEndsTheInteractionWithItsText) {
  Start();
  Begin(R"({"protocol":1,"steps":[{"key":"a"}],"items":[{"id":"t","type":"text","at":"cursor","text":"x",)"
        R"("style":{"font":"NoSuchFont-Regular"}}]})");
  Mouse(MouseAction::kMove, 5, 5);
  Draw(View(0));  // the host's drawer has no such font
  EXPECT_EQ(State(), "collecting");
  EXPECT_EQ(Draw(View(0)), std::vector<std::string>{});  // nothing more is drawn
  Mouse(MouseAction::kMove, 6, 6);
  EXPECT_EQ(State(), "failed");
  EXPECT_EQ(Reason(), "Set preview font (SDK " + std::to_string(kBadParameterCode) + ")");
  EXPECT_NE(Log().find("Set preview font (SDK"), std::string::npos);
}

}  // namespace
}  // namespace pexa
