#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "artwork/geometry/cubic.h"
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"

namespace {
using namespace pexa;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GeometryScalars, RoundToMillionthsTakesHalvesAwayFromZero) {
  struct Case { double in, out; } cases[] = {
      {0.0000025, 0.000003}, {-0.0000005, -0.000001}, {-0.0000025, -0.000003},
      {1.2345674, 1.234567}, {1.2345676, 1.234568},   {0, 0},
      {1e305, 1e305},        {-1e305, -1e305},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToMillionths(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(RoundToMillionths(kNaN)));
  EXPECT_EQ(RoundToMillionths(INFINITY), INFINITY);
}

TEST(GeometryScalars, SolidColorKindsAreGrayProcessSpotAndRgb) {
  for (int kind = -1; kind <= 7; ++kind) {
    const bool solid = kind == 0 || kind == 1 || kind == 3 || kind == 5;
    EXPECT_EQ(IsSolidColorKind(kind), solid) << kind;
  }
}

TEST(GeometryVec2, CrossProductIsCounterClockwisePositive) {
  EXPECT_EQ(CrossProduct(Vec2{1, 0}, Vec2{0, 1}), 1);
  EXPECT_EQ(CrossProduct(Vec2{0, 1}, Vec2{1, 0}), -1);
  EXPECT_EQ(LengthSquaredVec2(SubtractVec2({4, 6}, {1, 2})), 25);
  const Vec2 mid = MidpointVec2({1, 2}, {4, 7});
  EXPECT_EQ(mid.x, 2.5);
  EXPECT_EQ(mid.y, 4.5);
}

TEST(GeometryVec2, DistanceToSegmentClampsAndOnlyZeroLengthFallsBackToStart) {
  struct Case { Vec2 p, a, b; double distance; } cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3},          // projects inside
      {{-3, 4}, {0, 0}, {10, 0}, 5},         // before the start
      {{13, 4}, {0, 0}, {10, 0}, 5},         // past the end
      {{3, 4}, {0, 0}, {0, 0}, 5},           // zero length: distance to a
      {{2e-13, 0}, {0, 0}, {1e-13, 0}, 1e-13},  // tiny but not zero: still a segment
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceToSegmentVec2(c.p, c.a, c.b), c.distance, 1e-15 * (1 + c.distance))
        << c.p.x << "," << c.p.y;
}

TEST(GeometryHostRect, NormalizeUnionAndContainKeepYUp) {
  const HostRect flipped{10, 2, 0, 8};
  const HostRect n = NormalizeHostRect(flipped);
  EXPECT_EQ(n.left, 0);
  EXPECT_EQ(n.top, 8);
  EXPECT_EQ(n.right, 10);
  EXPECT_EQ(n.bottom, 2);

  const HostRect u = UnionHostRects({0, 5, 4, 1}, {2, 9, 6, 3});
  EXPECT_EQ(u.left, 0);
  EXPECT_EQ(u.top, 9);
  EXPECT_EQ(u.right, 6);
  EXPECT_EQ(u.bottom, 1);

  const HostRect outer{0, 10, 10, 0};
  struct Case { HostRect inner; bool inside; } cases[] = {
      {{0, 10, 10, 0}, true},   {{2, 8, 8, 2}, true},      {{-1, 8, 8, 2}, false},
      {{2, 11, 8, 2}, false},   {{2, 8, 8, -1}, false},    {{2, 8, 11, 2}, false},
      {{kNaN, 8, 8, 2}, false}, {{2, 8, 8, kNaN}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HostRectContains(outer, c.inner), c.inside);
  EXPECT_FALSE(HostRectContains({0, 10, kNaN, 0}, {2, 8, 8, 2}));
}

TEST(GeometryHostMatrix, PixelOffsetMovesAlongTheMatrixAxes) {
  const HostMatrix m{2, 0.5, -1, 3, 10, 20};
  const HostMatrix moved = TranslateMatrixByPixelOffset(m, 3, -2);
  EXPECT_EQ(moved.a, 2);
  EXPECT_EQ(moved.b, 0.5);
  EXPECT_EQ(moved.c, -1);
  EXPECT_EQ(moved.d, 3);
  EXPECT_EQ(moved.tx, 18);
  EXPECT_EQ(moved.ty, 15.5);
  const Vec2 v = Vec2FromPair(HostPoint{3, -4});
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, -4);
}

TEST(GeometryCubic, AxisExtentMatchesKnownCurves) {
  struct Case { double p0, p1, p2, p3, min, max; int roots; } cases[] = {
      {0, 1, 1, 0, 0, 0.75, 1},    // A = 0: one root at t = 0.5
      {0, 0, 0, 0, 0, 0, 0},       // flat: none
      {0, 1, 2, 3, 0, 3, 0},       // straight and even: no derivative roots
      {0, 2, -2, 0, -0.5773502691896257, 0.5773502691896257, 2},  // 2*sqrt(3)/6 each way
      {5, 5, 5, 1, 1, 5, 2},       // double root at t = 0 stays outside
  };
  for (const Case& c : cases) {
    double lo = NAN, hi = NAN;
    EXPECT_EQ(CubicAxisExtent(c.p0, c.p1, c.p2, c.p3, lo, hi), c.roots) << c.p1;
    EXPECT_NEAR(lo, c.min, 1e-12) << c.p1;
    EXPECT_NEAR(hi, c.max, 1e-12) << c.p1;
  }
}

TEST(GeometryCubic, AxisExtentEnclosesEverySampleAndIsReached) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-100, 100);
  for (int n = 0; n < 500; ++n) {
    const double p[4] = {coord(rng), coord(rng), coord(rng), coord(rng)};
    double lo = 0, hi = 0;
    CubicAxisExtent(p[0], p[1], p[2], p[3], lo, hi);
    double sampled_lo = INFINITY, sampled_hi = -INFINITY;
    for (int i = 0; i <= 4000; ++i) {
      const double v = CubicCoordinate(p[0], p[1], p[2], p[3], i / 4000.0);
      sampled_lo = std::min(sampled_lo, v);
      sampled_hi = std::max(sampled_hi, v);
    }
    ASSERT_LE(lo, sampled_lo + 1e-9);
    ASSERT_GE(hi, sampled_hi - 1e-9);
    ASSERT_NEAR(lo, sampled_lo, 1e-3);
    ASSERT_NEAR(hi, sampled_hi, 1e-3);
  }
}

}  // namespace
