/*
 * Pins down by number how artwork coordinates become view pixels, how a rectangle grows around two
 * points, and how a name is matched against a filter. The table tests call the helpers without a
 * host; the ViewInvalidationTest cases go through the simulated host, where a view's origin, zoom
 * and size decide the result. A refused call must return kBadParameterCode and leave the caller's
 * output alone, which is why outputs start from recognisable values such as 7 or {1, 2, 3, 4}.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "core/versioned_calls/string_filter.h"
#include "core/versioned_calls/view_pixels.h"
#include "simhost/suites/views.h"
#include "tests/support/test_env.h"

namespace {
using namespace pexa;

// Argument-dependent lookup from gtest's templates does not reach this unnamed namespace, so
// rectangles are compared inside EXPECT_TRUE instead of with EXPECT_EQ.
bool operator==(const AIRect& a, const AIRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ViewPixels, DirectCoordinatesRoundHalfAwayAndWrapTo16Bits) {
  struct Case {
    double x, y;
    int32_t h, v;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A value is rounded first, then cut to its low 16 bits as a signed number: 32767.5 rounds to
  // 32768 and reads as -32768; 40000 gives 40000 - 65536 = -25536. NaN, infinity and 1e300 fit no
  // 32-bit integer and give 0, still with kNoErr.
  const std::vector<Case> cases = {
      {2.5, -2.5, 3, -3},
      {0.49, -0.49, 0, 0},
      {-0.5, 0.5, -1, 1},
      {40000.0, 32767.4, -25536, 32767},
      {32767.5, -32768.5, -32768, 32767},
      {65536.0, -65537.0, 0, -1},
      {nan, inf, 0, 0},
      {1e300, -1e300, 0, 0},
      {2147483647.0, -2147483648.0, -1, 0},
  };
  for (const Case& c : cases) {
    AIPoint out{7, 7};
    ASSERT_EQ(ArtworkToViewPixel(nullptr, nullptr, c.x, c.y, true, &out), kNoErr);
    EXPECT_EQ(out.h, c.h) << c.x;
    EXPECT_EQ(out.v, c.v) << c.y;
  }
  EXPECT_EQ(ArtworkToViewPixel(nullptr, nullptr, 1, 1, true, nullptr), kBadParameterCode);
  AIPoint out{7, 7};
  EXPECT_EQ(ArtworkToViewPixel(nullptr, nullptr, 1, 1, false, &out), kBadParameterCode);
  EXPECT_EQ(out.h, 7);
}

TEST(ViewPixels, InflatedRectSpansBothPointsPlusTheMargin) {
  struct Case {
    AIPoint a, b;
    int32_t n;
    AIRect rect;
  };
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  // Left and top are the smaller coordinates minus n, right and bottom the larger plus n: 4 - 64 =
  // -60 and 30 + 64 = 94 in the first row. A negative n is accepted and turns the rectangle inside
  // out.
  const std::vector<Case> cases = {
      {{10, 20}, {4, 30}, 64, {-60, -44, 74, 94}},
      {{4, 30}, {10, 20}, 0, {4, 20, 10, 30}},
      {{0, 0}, {0, 0}, -5, {5, 5, -5, -5}},
      {{max, 0}, {min, 0}, 1, {max, -1, min, 1}},  // 32-bit arithmetic wraps
  };
  for (const Case& c : cases) EXPECT_TRUE(InflatedViewRect(c.a, c.b, c.n) == c.rect) << c.a.h << "," << c.a.v;
}

class ViewInvalidationTest : public pexa_test::HostTest {};

// The Document View table in the version-13 layout, whatever version the host has.
TEST_F(ViewInvalidationTest, CoversTheWholeViewPlus64PixelsOnEverySide) {
  for (int32_t version : {13, 16}) {
    // Leaves one version present among 13 to 16. This must come before the suite is requested
    // below, so that the second round has to manage with 16 alone.
    for (int32_t v : {13, 14, 15, 16}) host().Suites().SetMissing(kAIDocumentViewSuite, v, v != version);
    AIDocumentViewHandle view = host().Service<simhost::Views>().Nth(0);
    view->origin = AIRealPoint{-100, 500};
    view->zoom = 2;
    view->width = 800;
    view->height = 600;
    ScopedDocumentViewSuite views(host().Basic(), kAIDocumentViewSuite, 13);
    AIRect rect{};
    ASSERT_EQ(GetViewInvalidationRect(views.Get(), view, &rect), kNoErr) << version;
    EXPECT_TRUE(rect == (AIRect{-64, -64, 864, 664})) << version;

    AIPoint pixel{};
    // Across, (-50 + 100) * 2 = 100; the vertical axis is flipped, so down is (500 - 400) * 2 =
    // 200.
    ASSERT_EQ(ArtworkToViewPixel(views.Get(), view, -50, 400, false, &pixel), kNoErr);
    EXPECT_EQ(pixel.h, 100);
    EXPECT_EQ(pixel.v, 200);
  }
}

TEST_F(ViewInvalidationTest, FailuresLeaveTheRectangleAlone) {
  ScopedDocumentViewSuite views(host().Basic(), kAIDocumentViewSuite, 13);
  AIRect rect{1, 2, 3, 4};
  EXPECT_EQ(GetViewInvalidationRect(nullptr, nullptr, &rect), kBadParameterCode);
  EXPECT_EQ(GetViewInvalidationRect(views.Get(), nullptr, nullptr), kBadParameterCode);
  // A view the host does not know: the bounds query fails first.
  auto* stranger = reinterpret_cast<AIDocumentViewHandle>(&rect);  // a handle the host never gave out
  EXPECT_EQ(GetViewInvalidationRect(views.Get(), stranger, &rect), kBadParameterCode);
  // Bounds that no pixel can show: the conversion fails.
  host().Service<simhost::Views>().Nth(0)->origin = AIRealPoint{std::nan(""), 0};
  // Through a view NaN is an error, unlike the direct path, which turns it into 0.
  EXPECT_EQ(GetViewInvalidationRect(views.Get(), nullptr, &rect), kBadParameterCode);
  EXPECT_TRUE(rect == (AIRect{1, 2, 3, 4}));
}

// The rule is one-sided: an empty candidate passes only an empty filter.
TEST(StringFilter, EmptyMatchesAllOtherwiseExactBytes) {
  struct Case {
    const char* filter;
    const char* candidate;
    bool match;
  };
  const std::vector<Case> cases = {
      {"", "PANTONE 185 C", true}, {"", "", true},
      {"White", "White", true},    {"White", "white", false},
      {"White", "White ", false},  {"\xE7\x99\xBD", "\xE7\x99\xBD", true},
      {"White", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsEmptyOrEqual(c.filter, c.candidate), c.match) << c.filter << "|" << c.candidate;
}

}  // namespace
