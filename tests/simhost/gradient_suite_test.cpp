// Gradients through the host's Gradient suite: made, named and found by name, their stops kept
// in ramp order and checked, and painted as a ramp by the renderer.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <vector>

#include "sdk/suites/ai_gradient.h"
#include "simhost/render/cmyk_profile.h"
#include "simhost/render/display_color.h"
#include "simhost/render/renderer.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"

namespace {

class GradientSuiteTest : public pexa_test::HostSuitesTest {
 protected:
  // The table pointer is assigned inside the assertion, so a suite that cannot be acquired ends
  // the test here, before a body can call through a null pointer. The base fixture records the
  // acquisition and gives the suite back in its TearDown.
  void SetUp() override {
    ASSERT_NE(suite = Acquire<AIGradientSuite>(kAIGradientSuite, kAIGradientSuiteVersion11), nullptr);
  }
  // Makes a gray stop; ramp and mid point are percentages, opacity runs from 0 to 1. A test that
  // needs another colour must change both the kind and the matching member of the colour, as the
  // red stop below does.
  static AIGradientStop Stop(double ramp, double mid, double gray, double opacity = 1) {
    AIGradientStop s{};
    s.rampPoint = ramp;
    s.midPoint = mid;
    s.color.kind = kGrayColor;
    s.color.c.g.gray = gray;
    s.opacity = opacity;
    return s;
  }

  const AIGradientSuite* suite = nullptr;
};

TEST_F(GradientSuiteTest, NamedGradientsAreFoundAndTheirStopsKeptInRampOrder) {
  AIGradientHandle g = nullptr, other = nullptr, found = nullptr;
  ASSERT_EQ(suite->NewGradient(&g), kNoErr);
  ASSERT_EQ(suite->NewGradient(&other), kNoErr);
  ASSERT_EQ(suite->SetGradientName(g, String("金色 ramp")), kNoErr);
  EXPECT_EQ(suite->SetGradientName(other, String("金色 ramp")), kBadParameterCode);  // taken
  ASSERT_EQ(suite->GetGradientByName(String("金色 ramp"), &found), kNoErr);
  EXPECT_EQ(found, g);
  EXPECT_EQ(suite->GetGradientByName(String("Gradient 2"), &found), kNoErr);  // the other kept its own
  EXPECT_EQ(found, other);
  EXPECT_EQ(suite->GetGradientByName(String("none such"), &found), PEXA_FOURCC('N', 'A', 'M', '?'));

  AIGradientStop red = Stop(30, 70, 0);
  red.color.kind = kThreeColor;
  red.color.c.rgb = {1, 0, 0};
  red.opacity = 0.5;
  ASSERT_EQ(suite->InsertGradientStop(g, &red), kNoErr);
  int16_t count = 0;
  ASSERT_EQ(suite->GetGradientStopCount(g, &count), kNoErr);
  // A new gradient already has two stops, at 0 and 100, so one insertion makes three and the stop
  // at ramp 30 takes index 1.
  ASSERT_EQ(count, 3);
  AIGradientStop back{};
  ASSERT_EQ(suite->GetNthGradientStop(g, 1, &back), kNoErr);  // between the two ends
  EXPECT_EQ(back.rampPoint, 30);
  EXPECT_EQ(back.midPoint, 70);
  EXPECT_EQ(back.opacity, 0.5);
  EXPECT_EQ(back.color.kind, kThreeColor);
  EXPECT_EQ(back.color.c.rgb.red, 1);
  // Indexes count from 0, so with three stops index 3 is one past the last.
  EXPECT_EQ(suite->GetNthGradientStop(g, 3, &back), kBadParameterCode);

  // Each stop is wrong in one value only, so a refusal can have no other cause. NaN needs its own
  // case because every ordered comparison with it is false: a check that only asks whether the
  // value is below 0 or above 100 would accept it.
  const struct {
    const char* why;
    AIGradientStop stop;
  } refused[] = {{"ramp past 100", Stop(101, 50, 0)},
                 {"mid point below 13", Stop(50, 12, 0)},
                 {"opacity above 1", Stop(50, 50, 0, 1.5)},
                 {"NaN ramp", Stop(std::nan(""), 50, 0)}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(suite->InsertGradientStop(g, &c.stop), kBadParameterCode);
    EXPECT_EQ(suite->SetNthGradientStop(g, 0, &c.stop), kBadParameterCode);
  }
  // None of the refused insertions may have left a stop behind.
  ASSERT_EQ(suite->GetGradientStopCount(g, &count), kNoErr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(suite->DeleteGradientStop(g, 1), kNoErr);
  EXPECT_EQ(suite->DeleteGradientStop(g, 0), kBadParameterCode);  // two stops at least
}

TEST_F(GradientSuiteTest, ALinearGradientFillIsPaintedAsItsRamp) {
  AIGradientHandle g = nullptr;
  ASSERT_EQ(suite->NewGradient(&g), kNoErr);  // white (gray 0) at 0 to black at 100
  simhost::Document& doc = host().CurrentDocument();
  simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
  simhost::Art& rect = *doc.art(id);
  // The corners run round a rectangle 100 wide and 10 high, with y growing upwards. The first one
  // names its type so that the list's element type can be deduced for the others.
  for (simhost::Point p : {simhost::Point{0, 10}, {100, 10}, {100, 0}, {0, 0}})
    rect.segments.push_back(simhost::Segment::Corner(p));
  rect.closed = true;
  rect.style().fillPaint = true;
  // The ramp starts at the middle of the left edge and runs 100 to the right at angle 0, so a
  // point's x is also its percentage along the ramp.
  rect.style().fill = simhost::Color::Gradient(simhost::GradientIdOf(g), {0, 5}, 0, 100);

  simhost::RenderOptions options;
  options.area = simhost::Rect{0, 10, 100, 0};
  simhost::Surface image = simhost::RenderDocument(doc, options);
  // Samples row 5, halfway down the image. Rows are found through cairo's stride, which may be
  // larger than the pixels need, and each pixel takes 4 bytes. One channel is enough for a gray
  // ramp.
  auto gray = [&](int x) {
    auto* data = cairo_image_surface_get_data(image.get());
    return static_cast<int>(data[5 * cairo_image_surface_get_stride(image.get()) + x * 4]);  // blue byte
  };
  // The ramp runs between its stops as they show: paper white and solid black ink.
  const double white = 255 * simhost::CmykToScreen(0, 0, 0, 0).b, black = 255 * simhost::CmykToScreen(0, 0, 0, 1).b;
  for (int x : {5, 25, 50, 75, 95}) {
    SCOPED_TRACE(x);
    // A pixel is judged at its centre: x = 25 lies 25.5% of the way from white to black. The
    // tolerance of 2 levels leaves room for rounding in the colour conversion and the painting.
    EXPECT_NEAR(gray(x), white + (black - white) * (x + 0.5) / 100, 2);
  }
}

}  // namespace
