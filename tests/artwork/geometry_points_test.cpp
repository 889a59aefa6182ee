// The one point template behind Vec2, ScenePoint, clip::PointD and clip::Point64: its operators,
// the scene's range check on every result, the box queries and the host-record accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "artwork/clip/measures.h"
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using clip::PointD;
using clip::RectD;
// NaN compares unequal to everything, itself included, so a row using it shows which way a check
// falls when no ordering holds.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Matched against the whole exception text, so rewording that message breaks the throwing rows
// below.
const std::string kRange = "Numeric result out of range";

// Vec2 is not the library's point: the library's CrossProduct, of the other sign, must not take it.
static_assert(!std::is_same_v<Vec2, PointD>);
// Only implicit conversions are ruled out. The tests below still convert explicitly, as in
// Vec2(c.a) and ScenePoint(Vec2(1e7, -1e7)).
static_assert(!std::is_convertible_v<Vec2, PointD> && !std::is_convertible_v<PointD, Vec2>);
static_assert(!std::is_convertible_v<Vec2, ScenePoint>);
// A user-written copy constructor or assignment would fail this, so ScenePoint's range check
// cannot sit in either of them.
static_assert(std::is_trivially_copyable_v<Vec2> && std::is_trivially_copyable_v<ScenePoint>);

// Compares exactly, with no tolerance, so expected values must be reproducible to the last bit. A
// NaN coordinate always fails here, while -0 passes for 0.
void ExpectPoint(const PointD& p, double x, double y) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
}

// The operands are small binary fractions, so each result is exact. x and y get different values,
// which exposes an operator that mixes up the coordinates: a + b * 0.5 is (3 + 0.25, -4 + 1).
TEST(GeometryPointOperators, ArithmeticGivesEachCoordinateItsOwnResult) {
  const PointD a{3, -4}, b{0.5, 2};
  struct Case { const char* what; PointD got; double x, y; } cases[] = {
      {"a - b", a - b, 2.5, -6},      {"a + b", a + b, 3.5, -2},
      {"a * s", a * 2, 6, -8},        {"s * a", 2 * a, 6, -8},
      {"a / s", a / 4, 0.75, -1},     {"-a", -a, -3, 4},
      {"a + v * t", a + b * 0.5, 3.25, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPoint(c.got, c.x, c.y);
  }
  // 3 * 0.5 + (-4) * 2 = 1.5 - 8.
  EXPECT_EQ(a.Dot(b), -6.5);
  EXPECT_EQ(a.LengthSquared(), 25);
  EXPECT_EQ(a.Length(), 5);
}

// The positive sign is x1 * y2 - y1 * x2: (2, 3) and (-1, 4) give 8 + 3 = 11, and the clipping
// library's function gives -11 for the same pair.
TEST(GeometryPointOperators, CrossIsCounterClockwisePositiveAndTheLibrarysIsItsMirror) {
  struct Case { PointD a, b; double cross; } cases[] = {
      {{1, 0}, {0, 1}, 1}, {{0, 1}, {1, 0}, -1}, {{2, 3}, {-1, 4}, 11}, {{1, 2}, {2, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cross);
    EXPECT_EQ(c.a.Cross(c.b), c.cross);
    // The namespace is spelled out because both namespaces have a CrossProduct that takes PointD,
    // and the two differ in sign.
    EXPECT_EQ(pexa::CrossProduct(c.a, c.b), c.cross);
    EXPECT_EQ(pexa::CrossProduct(Vec2(c.a), Vec2(c.b)), c.cross);
    EXPECT_EQ(clip::CrossProduct(c.a, c.b), -c.cross);
    EXPECT_EQ(clip::DotProduct(c.a, c.b), c.a.Dot(c.b));
  }
  // Parallel vectors: the library's product is +0, as its own formula gives, not a negated -0.
  EXPECT_FALSE(std::signbit(clip::CrossProduct({1, 2}, {2, 4})));
  // EXPECT_EQ takes -0 and +0 as equal, so the zero row of the table cannot tell them apart and
  // signbit has to. Here 1 * 4 - 2 * 2 is +0.
  EXPECT_FALSE(std::signbit(PointD(1, 2).Cross({2, 4})));
}

TEST(GeometryPointOperators, LengthNeitherOverflowsNorUnderflows) {
  // hypot, as the named distances always used: the squared length alone overflows here.
  EXPECT_DOUBLE_EQ(PointD(3e200, 4e200).Length(), 5e200);
  EXPECT_EQ(PointD(3e200, 4e200).LengthSquared(), INFINITY);
  // The squares of these subnormal inputs underflow to 0, so a plain square root of the sum would
  // return 0. The tolerance of 1e-318 is far below 5e-310 and would catch that.
  EXPECT_NEAR(PointD(3e-310, 4e-310).Length(), 5e-310, 1e-318);
  EXPECT_DOUBLE_EQ(PointDistance({1e300, 0}, {-1e300, 0}), 2e300);
}

TEST(GeometryPointOperators, EqualityIsExactAndNaNNeverEqual) {
  EXPECT_TRUE(PointD(1, 2) == PointD(1, 2));
  // The bit patterns differ though the values are equal, so a bytewise comparison could not
  // replace the operator.
  EXPECT_TRUE(PointD(0.0, -0.0) == PointD(-0.0, 0.0));
  EXPECT_FALSE(PointD(1, 2) == PointD(1, 2.0000001));
  EXPECT_FALSE(PointD(kNaN, 2) == PointD(kNaN, 2));
  EXPECT_TRUE(Vec2(1, 2) == Vec2(1, 2));
  EXPECT_FALSE(ScenePoint(0, 0) == ScenePoint(0, 1));
}

TEST(GeometryPointOperators, IntegerPointsStayExactBeyondDoublePrecision) {
  // 2^60 + 1 has no double of its own: the difference is taken on integers, then converted.
  const clip::Point64 a{(int64_t{1} << 60) + 1, -(int64_t{1} << 60)};
  // In y, -2^60 - (-2^60 - 3) = 3. Converting to double first would lose this, as doubles just
  // above 2^60 in magnitude lie 256 apart.
  const clip::Point64 b{int64_t{1} << 60, -(int64_t{1} << 60) - 3};
  EXPECT_EQ(a - b, clip::Point64(1, 3));
  ExpectPoint(PointD(a - b), 1, 3);
  ExpectPoint(PointD(a) - PointD(b), 0, 0);  // each rounded first: the unit is lost
  EXPECT_EQ(clip::Point64(2, 3).Cross({4, 5}), -2);
  EXPECT_EQ(-a + a, clip::Point64());
}

// Each operation is wrapped in a lambda so that it runs inside ThrownMessage. Evaluated while the
// table is built, a throwing row would end the test before the loop.
TEST(GeometryScenePoints, EveryOperatorResultIsRangeChecked) {
  // One unit short of the limit of 10000000 on either side. The limit itself is allowed: adding 1
  // passes, adding 2 gives 10000001 and throws. NaN must throw too, which a check of the form |x|
  // > limit would miss, since that comparison is false for NaN.
  const ScenePoint big{9999999, -9999999};
  struct Case { const char* what; std::function<ScenePoint()> make; bool throws; } cases[] = {
      {"sum at the limit", [&] { return big + ScenePoint(1, 0); }, false},
      {"sum past the limit", [&] { return big + ScenePoint(2, 0); }, true},
      {"difference past the limit", [&] { return big - ScenePoint(0, 2); }, true},
      {"scaled on the right", [&] { return big * 1.01; }, true},
      {"scaled on the left", [&] { return 1.01 * big; }, true},
      {"scaled by NaN", [&] { return big * kNaN; }, true},
      {"divided to the limit", [] { return ScenePoint(5e6, 1) / 0.5; }, false},
      {"divided by zero", [] { return ScenePoint(1, 0) / 0.0; }, true},
      {"zero over zero", [] { return ScenePoint(0, 0) / 0.0; }, true},
      {"negated", [&] { return -big; }, false},
      {"from a Vec2 in range", [] { return ScenePoint(Vec2(1e7, -1e7)); }, false},
      {"from a Vec2 out of range", [] { return ScenePoint(Vec2(3e7, 0)); }, true},
      {"from a host point out of range", [] { return PointFromHost<ScenePoint>({0, -2e7}); }, true},
      {"built with infinity", [] { return ScenePoint(0, INFINITY); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string thrown = pexa_test::ThrownMessage([&] { c.make(); });
    EXPECT_EQ(thrown, c.throws ? kRange : "");
  }
  // Unchecked points carry the same values on.
  ExpectPoint(PointD(9999999, 0) + PointD(2, 0), 10000001, 0);
  EXPECT_TRUE(std::isinf((Vec2(1, 0) / 0.0).x));
}

TEST(GeometryBoxes, MembersAnswerAsTheFreeFunctionsWithTouchingAndNaN) {
  const RectD box{0, 2, 10, 8};
  EXPECT_EQ(box.MinY(), 2);
  EXPECT_EQ(box.MaxY(), 8);
  struct Case { RectD other; bool intersects, contains; } cases[] = {
      {{10, 8, 12, 9}, true, false},   // shares a corner
      {{0, 2, 10, 8}, true, true},     {{1, 3, 9, 7}, true, true},
      {{1, 8.5, 9, 9}, false, false},  {{kNaN, 3, 9, 7}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other.left);
    EXPECT_EQ(box.Intersects(c.other), c.intersects);
    // Overlap is symmetric, so swapping the boxes must not change the answer, not even in the NaN
    // row.
    EXPECT_EQ(c.other.Intersects(box), c.intersects);
    EXPECT_EQ(BoxesOverlap(box, c.other), c.intersects);
    EXPECT_EQ(box.Contains(c.other), c.contains);
    EXPECT_EQ(BoxContainsBox(box, c.other), c.contains);
  }
  EXPECT_TRUE(box.Contains(PointD{10, 2}));
  EXPECT_FALSE(box.Contains(PointD{5, 1.999}));
  EXPECT_FALSE(box.Contains(PointD{5, kNaN}));
}

// The edges belong to the box, so a single point and a box without height are not empty. A NaN
// edge makes the box empty, which a test such as left > right would miss because it is false for
// NaN.
TEST(GeometryBoxes, EmptyMeansNoPointInside) {
  struct Case { const char* what; RectD box; bool empty; } cases[] = {
      {"the invalid box", clip::InvalidRectD, true},
      {"inverted in y", {0, 5, 10, 4}, true},
      {"inverted in x", {3, 0, 2, 10}, true},
      {"a NaN edge", {0, 0, kNaN, 10}, true},
      {"a single point", {4, 4, 4, 4}, false},
      {"no height", {0, 4, 10, 4}, false},
      {"a box", {0, 0, 10, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.box.IsEmpty(), c.empty);
    // Empty exactly when no point of the box's own corner lies in it.
    EXPECT_EQ(c.box.Contains(PointD{c.box.left, c.box.MinY()}), !c.empty);
  }
}

// The host's y runs up and the box's runs down, so top and bottom trade places in the conversion.
// Copied straight across, the height would come out as 2 - 10 = -8 instead of 8.
TEST(GeometryHostRect, AccessorsReadTheHostsYUp) {
  const HostRect host{1, 10, 5, 2};  // top is the largest y
  EXPECT_EQ(MinY(host), 2);
  EXPECT_EQ(MaxY(host), 10);
  const RectD box = BoxFromHostRect(host);
  EXPECT_EQ(box.MinY(), MinY(host));
  EXPECT_EQ(box.MaxY(), MaxY(host));
  EXPECT_EQ(box.Height(), 8);
}

// The sign of -0.0 is checked with signbit because even adding 0 on the way would turn it into +0.
// The value 1e300 shows that these conversions apply no range limit.
TEST(GeometryHostPoint, ConversionsMoveCoordinatesUnchanged) {
  const HostPoint host{-0.0, 1e300};
  const PointD p = PointFromHost(host);
  EXPECT_TRUE(std::signbit(p.x));
  EXPECT_EQ(p.y, 1e300);
  const HostPoint back = ToHostPoint(p);
  EXPECT_TRUE(std::signbit(back.h));
  EXPECT_EQ(back.v, 1e300);
  const HostPoint scene = ToHostPoint(ScenePoint(7, -8));
  EXPECT_EQ(scene.h, 7);
  EXPECT_EQ(scene.v, -8);
  EXPECT_EQ(PointFromHost<Vec2>({3, 4}), Vec2FromPair({3, 4}));
}

}  // namespace
