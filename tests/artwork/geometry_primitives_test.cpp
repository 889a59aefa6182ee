/*
 * Checks the basic geometry helpers on small tables of inputs with known results, going from
 * scalar rounding through points, segments and boxes to cubic curves. The tests share only
 * constants and a box comparison, no changing state, so they can run in any order. Plain boxes
 * keep their smallest y in top, while host rectangles keep their largest y there, and several
 * expected values depend on that difference. Much of the tables is spent on limits: touching
 * edges, zero lengths, NaN and values whose squares overflow or underflow. The curve tests add a
 * comparison with densely sampled random curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "artwork/geometry/cubic.h"
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using clip::PointD;
using clip::RectD;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// EXPECT_DOUBLE_EQ allows four units in the last place, enough for rounding in the extent
// formulas. A NaN edge fails.
void ExpectBox(const RectD& box, double left, double top, double right, double bottom) {
  EXPECT_DOUBLE_EQ(box.left, left);
  EXPECT_DOUBLE_EQ(box.top, top);
  EXPECT_DOUBLE_EQ(box.right, right);
  EXPECT_DOUBLE_EQ(box.bottom, bottom);
}

TEST(GeometryScalars, RoundToMillionthsTakesHalvesAwayFromZero) {
  struct Case { double in, out; } cases[] = {
      {0.0000025, 0.000003}, {-0.0000005, -0.000001}, {-0.0000025, -0.000003},
      {1.2345674, 1.234567}, {1.2345676, 1.234568},   {0, 0},
      {1e305, 1e305},        {-1e305, -1e305},
  };
  // Halves go away from zero, not to even: 2.5 millionths become 3, and -2.5 become -3. For 1e305
  // the product with a million would overflow to infinity, so such inputs have to come back as
  // they are.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundToMillionths(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(RoundToMillionths(kNaN)));
  EXPECT_EQ(RoundToMillionths(INFINITY), INFINITY);
}

TEST(GeometryScalars, SolidColorKindsAreGrayProcessSpotAndRgb) {
  // The loop runs past the accepted kinds at both ends, so the gaps at 2 and 4 and the values just
  // outside are checked as well.
  for (int kind = -1; kind <= 7; ++kind) {
    const bool solid = kind == 0 || kind == 1 || kind == 3 || kind == 5;
    EXPECT_EQ(IsSolidColorKind(kind), solid) << kind;
  }
}

TEST(GeometryVec2, CrossProductIsCounterClockwisePositive) {
  EXPECT_EQ(CrossProduct(Vec2{1, 0}, Vec2{0, 1}), 1);
  EXPECT_EQ(CrossProduct(Vec2{0, 1}, Vec2{1, 0}), -1);
  // (4 - 1, 6 - 2) = (3, 4), so 9 + 16.
  EXPECT_EQ(LengthSquaredVec2(SubtractVec2({4, 6}, {1, 2})), 25);
  const Vec2 mid = MidpointVec2({1, 2}, {4, 7});
  EXPECT_EQ(mid.x, 2.5);
  EXPECT_EQ(mid.y, 4.5);
}


TEST(GeometryScenePoints, EveryResultIsRangeChecked) {
  const std::string kRange = "Numeric result out of range";
  const ScenePoint sum = AddScenePoints({1, 2}, {3, -5});
  EXPECT_EQ(sum.x, 4);
  EXPECT_EQ(sum.y, -3);
  const ScenePoint difference = SubtractScenePoints({1, 2}, {3, -5});
  EXPECT_EQ(difference.x, -2);
  EXPECT_EQ(difference.y, 7);
  const ScenePoint edge = ScaleScenePoint({2000000, -1000000}, 5);  // exactly the limit
  EXPECT_EQ(edge.x, 10000000);
  EXPECT_EQ(ScenePointLength({3, -4}), 5);

  // 2000000 * 6 = 12000000 lies past the limit of 10000000, which the scaling by 5 above just
  // reached.
  EXPECT_EQ(pexa_test::ThrownMessage([] { ScaleScenePoint({2000000, 0}, 6); }), kRange);
  EXPECT_EQ(pexa_test::ThrownMessage([] { AddScenePoints({9999999, 0}, {2, 0}); }), kRange);
  EXPECT_EQ(pexa_test::ThrownMessage([] { SubtractScenePoints({0, -9999999}, {0, 2}); }), kRange);
  EXPECT_EQ(pexa_test::ThrownMessage([] { ScaleScenePoint({1, 1}, kNaN); }), kRange);
  EXPECT_EQ(pexa_test::ThrownMessage([] { ScenePoint(0, INFINITY); }), kRange);
  EXPECT_EQ(pexa_test::ThrownMessage([] { ScenePoint(kNaN, 0); }), kRange);

  const HostPoint host = CopyScenePoint<HostPoint>(ScenePoint{7, -8});
  EXPECT_EQ(host.h, 7);
  EXPECT_EQ(host.v, -8);
  // Vec2 has no range limit, so it can carry 3e7. The copy is checked only by its target type:
  // PointD keeps the value, ScenePoint throws.
  const Vec2 unchecked{3e7, 1};
  EXPECT_EQ(CopyScenePoint<PointD>(unchecked).x, 3e7);
  EXPECT_EQ(pexa_test::ThrownMessage([&] { CopyScenePoint<ScenePoint>(unchecked); }), kRange);
}

TEST(GeometryPoints, EqualityDistancesAndLerp) {
  EXPECT_TRUE(PointsEqual({1, 2}, {1, 2}));
  // Equality has no tolerance: a difference of 1e-7 in one coordinate already counts.
  EXPECT_FALSE(PointsEqual({1, 2}, {1, 2.0000001}));
  EXPECT_FALSE(PointsEqual({kNaN, 2}, {kNaN, 2}));
  EXPECT_EQ(PointDistance({1, 1}, {4, 5}), 5);
  EXPECT_EQ(PointDistanceSquared({1, 1}, {4, 5}), 25);
  const PointD q = LerpPoint({0, 10}, {10, 20}, 0.25);
  EXPECT_EQ(q.x, 2.5);
  EXPECT_EQ(q.y, 12.5);
  // Both point types share the counter-clockwise sign, the opposite of the clipping library's.
  EXPECT_EQ(pexa::CrossProduct(PointD{1, 0}, PointD{0, 1}), 1);
  EXPECT_EQ(clip::CrossProduct(PointD{1, 0}, PointD{0, 1}), -1);
}

// The direction runs from a to b, so (1, 1) to (1, -2) gives (0, -1). At or below a distance of
// 4e-6 the result is the zero vector, which a caller must expect instead of a unit length.
TEST(GeometryPoints, UnitDirectionsVanishOnlyBelowTheirThresholds) {
  struct Case { PointD a, b; double x, y; } cases[] = {
      {{0, 0}, {3e-6, 0}, 0, 0},       // within 4e-6: no direction
      {{0, 0}, {4e-6, 0}, 0, 0},       // the limit itself
      {{0, 0}, {5e-6, 0}, 1, 0},
      {{1, 1}, {1, -2}, 0, -1},
      {{0, 0}, {3, 4}, 0.6, 0.8},
  };
  for (const Case& c : cases) {
    const PointD u = UnitDirection(c.a, c.b);
    EXPECT_NEAR(u.x, c.x, 1e-15) << c.b.x;
    EXPECT_NEAR(u.y, c.y, 1e-15) << c.b.x;
  }
  // UnitVector has no such threshold: 3e-6 still gives (1, 0), and only the zero vector stays
  // zero. The extreme rows rule out shortcuts: 1e300 squared overflows, 5e-324 squared underflows
  // to 0, and the reciprocal of 5e-324 is infinite.
  struct VectorCase { PointD v; double x, y; } vectors[] = {
      {{0, 0}, 0, 0},        {{3e-6, 0}, 1, 0},   {{0, -7}, 0, -1},
      {{5e-324, 0}, 1, 0},   // subnormal: still a unit vector, not infinity
      {{1e300, 1e300}, std::sqrt(0.5), std::sqrt(0.5)},
  };
  for (const VectorCase& c : vectors) {
    const PointD u = UnitVector(c.v);
    EXPECT_NEAR(u.x, c.x, 1e-15) << c.v.x;
    EXPECT_NEAR(u.y, c.y, 1e-15) << c.v.x;
  }
}

// The two tiny rows straddle the threshold. With b at 1e-13 the distance is taken to a, giving
// (2e-13)^2 = 4e-26, where a real segment would give 1e-26. With b at 2e-12 the nearest point is
// b, giving (2e-12)^2 = 4e-24.
TEST(GeometryPoints, SegmentDistanceTreatsOnlySubPicoSegmentsAsPoints) {
  struct Case { PointD p, a, b; double squared; } cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 9},
      {{-3, 4}, {0, 0}, {10, 0}, 25},
      {{13, 4}, {0, 0}, {10, 0}, 25},
      {{3, 4}, {1, 1}, {1, 1}, 13},
      {{2e-13, 0}, {0, 0}, {1e-13, 0}, 4e-26},   // squared length 1e-26 < 1e-24: the point a
      {{4e-12, 0}, {0, 0}, {2e-12, 0}, 4e-24},   // squared length 4e-24: a segment
  };
  // The tolerance scales with the expected value. A fixed one such as 1e-12 would accept almost
  // anything in the rows near 1e-26.
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceToSegmentSquared(c.p, c.a, c.b), c.squared, 1e-12 * c.squared) << c.p.x;
}

// Unlike DistanceToSegmentSquared, this has no small-length threshold. The same 1e-13 segment is
// measured to its end b, giving 1e-13 instead of the 2e-13 to a.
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

// Boxes include their edges, so a shared corner overlaps and a box contains itself. A NaN edge has
// to give false. Testing for separation and negating the result would report an overlap, since no
// comparison with NaN holds.
TEST(GeometryBoxes, TouchingCountsAndNaNNeverDoes) {
  const RectD box{0, 0, 10, 10};
  struct Case { RectD other; bool overlaps, contains; } cases[] = {
      {{10, 0, 20, 10}, true, false},    // shared edge
      {{10, 10, 20, 20}, true, false},   // shared corner
      {{10.001, 0, 20, 10}, false, false},
      {{0, 0, 10, 10}, true, true},      // equal boxes contain each other
      {{2, 2, 8, 8}, true, true},
      {{-1, 2, 8, 8}, true, false},
      {{kNaN, 2, 8, 8}, false, false},
      {{2, 2, 8, kNaN}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxesOverlap(box, c.other), c.overlaps) << c.other.left;
    EXPECT_EQ(BoxContainsBox(box, c.other), c.contains) << c.other.left;
  }
  struct PointCase { PointD p; bool inside; } points[] = {
      {{0, 5}, true}, {{10, 10}, true}, {{5, 5}, true}, {{-0.001, 5}, false},
      {{5, 10.001}, false}, {{kNaN, 5}, false}, {{5, kNaN}, false},
  };
  for (const PointCase& c : points) EXPECT_EQ(BoxContainsPoint(box, c.p), c.inside) << c.p.x;
}

// Comparing the segment's bounding box with the square is not enough: (-5, 4) to (4, -5) runs
// along x + y = -1 and misses the corner, though its bounding box covers that corner. Segments of
// zero length have no direction and reduce to asking whether the point is inside.
TEST(GeometryBoxes, SegmentMeetsTheClosedBox) {
  const RectD box{0, 0, 10, 10};
  struct Case { PointD p0, p1; bool meets; } cases[] = {
      {{-5, -1}, {15, -1}, false},   // horizontal, above the smallest y
      {{-5, 0}, {15, 0}, true},      // along the top edge
      {{-5, 5}, {15, 5}, true},      // straight through
      {{2, 2}, {3, 3}, true},        // wholly inside
      {{-5, 5}, {-1, 5}, false},     // stops short
      {{-5, 15}, {15, -5}, true},    // diagonal through the middle
      {{-5, 5}, {5, -5}, true},      // touches the corner (0, 0)
      {{-5, 4}, {4, -5}, false},     // passes the corner by
      {{20, 5}, {20, 5}, false},     // a point outside
      {{5, 5}, {5, 5}, true},        // a point inside
      {{kNaN, 5}, {5, 5}, false},
      {{5, 5}, {5, kNaN}, false},
      {{INFINITY, 5}, {5, 5}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentIntersectsBox(box, c.p0, c.p1), c.meets)
        << c.p0.x << "," << c.p0.y << " - " << c.p1.x << "," << c.p1.y;
  EXPECT_FALSE(SegmentIntersectsBox({0, 0, kNaN, 10}, {-5, 5}, {15, 5}));
}

TEST(GeometryBoxes, BuildGrowAndJoin) {
  RectD box{0, 1, 2, 3};
  // InflateBox changes its argument and also returns the grown box, so both are checked. Each side
  // moves out by 0.5, which adds 1 to the width and the height.
  const RectD copy = InflateBox(box, 0.5);
  ExpectBox(box, -0.5, 0.5, 2.5, 3.5);
  ExpectBox(copy, -0.5, 0.5, 2.5, 3.5);
  // Each side is chosen on its own, so the result can mix the two boxes: left 0 and right 4 come
  // from the first, top 1 and bottom 9 from the second.
  ExpectBox(UnionBoxes({0, 5, 4, 6}, {2, 1, 3, 9}), 0, 1, 4, 9);
  ExpectBox(BoxFromPoints({4, 1}, {-2, 7}), -2, 1, 4, 7);
  // y up in, y down out: top 10 and bottom 2 become the box's 2 to 10.
  ExpectBox(BoxFromHostRect(HostRect{1, 10, 5, 2}), 1, 2, 5, 10);
}

TEST(GeometryHostRect, NormalizeUnionAndContainKeepYUp) {
  const HostRect flipped{10, 2, 0, 8};
  // Both axes are reversed here: left exceeds right, and top lies below bottom in the host's y-up
  // sense. Normalizing swaps each pair.
  const HostRect n = NormalizeHostRect(flipped);
  EXPECT_EQ(n.left, 0);
  EXPECT_EQ(n.top, 8);
  EXPECT_EQ(n.right, 10);
  EXPECT_EQ(n.bottom, 2);

  // With y up, the union takes the larger top and the smaller bottom, the reverse of UnionBoxes.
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

// The offset is in the matrix's own units, so it passes through the linear part first: tx = 10 + 2
// * 3 + (-1) * (-2) = 18 and ty = 20 + 0.5 * 3 + 3 * (-2) = 15.5. The other four entries stay
// unchanged.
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

// The returned count is of the derivative's real roots, not of turning points inside the curve.
// The values 5, 5, 5, 1 give 5 - 4t^3, whose derivative -12t^2 has both roots at t = 0: the count
// is 2, yet the extent comes from the end values 1 and 5.
TEST(GeometryCubic, AxisExtentMatchesKnownCurves) {
  struct Case { double p0, p1, p2, p3, min, max; int roots; } cases[] = {
      {0, 1, 1, 0, 0, 0.75, 1},    // A = 0: one root at t = 0.5
      {0, 0, 0, 0, 0, 0, 0},       // flat: none
      {0, 1, 2, 3, 0, 3, 0},       // straight and even: no derivative roots
      {0, 2, -2, 0, -0.5773502691896257, 0.5773502691896257, 2},  // 2*sqrt(3)/6 each way
      {5, 5, 5, 1, 1, 5, 2},       // double root at t = 0 stays outside
  };
  for (const Case& c : cases) {
    // Starting from NaN makes the checks below fail if either output is left unset.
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
    // Braced initializers are evaluated left to right, so the order of the four draws is fixed.
    const double p[4] = {coord(rng), coord(rng), coord(rng), coord(rng)};
    double lo = 0, hi = 0;
    CubicAxisExtent(p[0], p[1], p[2], p[3], lo, hi);
    double sampled_lo = INFINITY, sampled_hi = -INFINITY;
    for (int i = 0; i <= 4000; ++i) {
      const double v = CubicCoordinate(p[0], p[1], p[2], p[3], i / 4000.0);
      sampled_lo = std::min(sampled_lo, v);
      sampled_hi = std::max(sampled_hi, v);
    }
    // The slack of 1e-9 covers rounding only: no sample may lie outside the computed extent.
    ASSERT_LE(lo, sampled_lo + 1e-9);
    ASSERT_GE(hi, sampled_hi - 1e-9);
    // The extent must also be reached, not just enclose the curve. The nearest sample is at most
    // 1/8000 in t from an extremum, and the second derivative stays within 6 * 400 = 2400, so
    // sampling misses the true value by less than 2e-5, well within 1e-3.
    ASSERT_NEAR(lo, sampled_lo, 1e-3);
    ASSERT_NEAR(hi, sampled_hi, 1e-3);
  }
}

TEST(GeometryCubic, BoundsOfCurvesAndControlPolygons) {
  // Bulges to y = 0.75 at t = 0.5 while its control points reach y = 1.
  const CubicBezierVec2 arch{{0, 0}, {0, 1}, {4, 1}, {4, 0}};
  const RectD exact = CubicBounds(arch);
  ExpectBox(exact, 0, 0, 4, 0.75);
  const RectD control = CubicControlBounds(arch);
  ExpectBox(control, 0, 0, 4, 1);
  // A cubic Bezier curve lies within the convex hull of its control points, so the control box can
  // be larger than the exact box but never smaller.
  EXPECT_TRUE(BoxContainsBox(control, exact));

  // A downward arch dipping to y = -3; together with the first the extents are exact on all sides.
  const CubicBezierVec2 dip{{10, 0}, {10, -4}, {14, -4}, {14, 0}};
  ExpectBox(CubicListBounds({arch, dip}), 0, -3, 14, 0.75);
  // A single curve away from the origin shows that the list's starting box leaves no trace.
  // Starting from a box at (0, 0) would give left 0 instead of 10.
  ExpectBox(CubicListBounds({dip}), 10, -3, 14, 0);

  // An empty list gives a box that contains nothing and overlaps nothing.
  const RectD none = CubicListBounds({});
  EXPECT_GT(none.left, none.right);
  EXPECT_FALSE(BoxesOverlap(none, {-1e300, -1e300, 1e300, 1e300}));

  // The x values 3, -1, 7, 5 and y values 4, 9, 2, 5 put each extreme on a handle, so a box built
  // from the end points alone would fail.
  const CubicBezier points{{3, 4}, {-1, 9}, {7, 2}, {5, 5}};
  ExpectBox(ControlPointBounds(points), -1, 2, 7, 9);
}

TEST(GeometryCubic, BoxEdgesRunRoundFromTheSmallestCorner) {
  // The list starts with one element to show that the edges are appended: the size becomes 5, and
  // the four edges are out[1] to out[4].
  std::vector<CubicBezierVec2> out{CubicBezierVec2{}};
  AppendBoxEdgesAsCubics({1, 2, 5, 7}, out);
  ASSERT_EQ(out.size(), 5u);
  const Vec2 corners[4] = {{1, 2}, {5, 2}, {5, 7}, {1, 7}};
  for (int i = 0; i < 4; ++i) {
    const CubicBezierVec2& edge = out[i + 1];
    const Vec2 from = corners[i], to = corners[(i + 1) % 4];
    // Each handle sits on its nearer end point, which makes the cubic a straight line. The modulo
    // above lets the last edge end at the first corner, closing the outline.
    EXPECT_TRUE(edge.p0.x == from.x && edge.p0.y == from.y && edge.c1.x == from.x &&
                edge.c1.y == from.y)
        << i;
    EXPECT_TRUE(edge.c2.x == to.x && edge.c2.y == to.y && edge.p3.x == to.x && edge.p3.y == to.y)
        << i;
  }
}

}  // namespace
