#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "artwork/geometry/cubic.h"
#include "artwork/geometry/flatten_simplify_smooth.h"

namespace {
using clip::PathD;
using clip::PointD;
using namespace pexa;
const std::string kTooComplex = "铺底曲线过于复杂，请分批处理";

PointD At(const CubicBezier& c, double t) {
  return {CubicCoordinate(c.p0.x, c.c1.x, c.c2.x, c.p3.x, t),
          CubicCoordinate(c.p0.y, c.c1.y, c.c2.y, c.p3.y, t)};
}

double DistanceToPolyline(PointD p, const PathD& line, bool closed) {
  double best = INFINITY;
  const size_t edges = closed ? line.size() : line.size() - 1;
  for (size_t i = 0; i < edges; ++i)
    best = std::min(best, DistanceToSegmentSquared(p, line[i], line[(i + 1) % line.size()]));
  return std::sqrt(best);
}

PathD Circle(int n, double r, double phase = 0) {
  PathD poly;
  for (int i = 0; i < n; ++i) {
    const double a = phase + 2 * M_PI * i / n;
    poly.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return poly;
}

TEST(FlattenCubic, StraightCubicsAddOnlyTheirEnd) {
  PathD out{{0, 0}};
  FlattenCubic({0, 0}, {2, 2}, {7, 7}, {10, 10}, 0.01, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(PointsEqual(out[1], {10, 10}));
  // At the depth limit the piece is final whatever its shape.
  PathD deep{{0, 0}};
  FlattenCubic({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.01, deep, kCurveDepthLimit + 1);
  EXPECT_EQ(deep.size(), 2u);
}

TEST(FlattenCubic, PiecesFollowTheCurveWithinTheTolerance) {
  const CubicBezier curves[] = {
      {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
      {{0, 0}, {300, 80}, {-200, 80}, {100, 0}},   // self-intersecting loop
      {{5, 5}, {5, 5}, {60, -40}, {60, 20}},       // first handle on its anchor
  };
  for (double tol : {0.02, 0.2, 2.0}) {
    for (const CubicBezier& c : curves) {
      PathD out{c.p0};
      FlattenCubic(c.p0, c.c1, c.c2, c.p3, tol, out);
      ASSERT_GT(out.size(), 2u);
      EXPECT_TRUE(PointsEqual(out.back(), c.p3));
      for (int i = 0; i <= 1000; ++i)
        ASSERT_LE(DistanceToPolyline(At(c, i / 1000.0), out, false), tol * (1 + 1e-9)) << tol;
    }
  }
}

TEST(FlattenCubic, RunawayOutputThrowsAndKeepsWhatWasAppended) {
  // A zero tolerance never settles on a curve; start near the limit to get there quickly.
  PathD out(kMaxFlattenPoints - 5000);
  try {
    FlattenCubic({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0, out);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), kTooComplex);
  }
  EXPECT_GT(out.size(), kMaxFlattenPoints);
  // The check is made on entry, before anything is appended.
  PathD full(kMaxFlattenPoints + 1);
  EXPECT_THROW(FlattenCubic({0, 0}, {0, 0}, {1, 1}, {1, 1}, 1, full), std::runtime_error);
  EXPECT_EQ(full.size(), kMaxFlattenPoints + 1);
  PathD at_limit(kMaxFlattenPoints);
  FlattenCubic({0, 0}, {0, 0}, {1, 1}, {1, 1}, 1, at_limit);
  EXPECT_EQ(at_limit.size(), kMaxFlattenPoints + 1);
}

TEST(SimplifyClosedPolygon, KeepsCornersAndDropsPointsWithinTolerance) {
  const PathD square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case { PathD in; double tol; PathD out; } cases[] = {
      {square, 1, square},                                          // four points: a copy
      {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, square},    // on an edge
      {{{0, 0}, {5, 0.5}, {10, 0}, {10, 10}, {0, 10}}, 1, square},
      {{{0, 0}, {5, 3}, {10, 0}, {10, 10}, {0, 10}}, 1,
       {{0, 0}, {5, 3}, {10, 0}, {10, 10}, {0, 10}}},
      // (5, 11) lies exactly 1 from the chord (10, 10)-(0, 10): dropped at 1, kept just below.
      {{{0, 0}, {10, 0}, {10, 10}, {5, 11}, {0, 10}}, 1, square},
      {{{0, 0}, {10, 0}, {10, 10}, {5, 11}, {0, 10}}, 0.999,
       {{0, 0}, {10, 0}, {10, 10}, {5, 11}, {0, 10}}},
      // A tolerance larger than the polygon would leave two points: the input comes back.
      {{{0, 0}, {5, 1}, {10, 0}, {10, 10}, {0, 10}}, 100,
       {{0, 0}, {5, 1}, {10, 0}, {10, 10}, {0, 10}}},
  };
  for (const Case& c : cases) {
    const PathD got = SimplifyClosedPolygon(c.in, c.tol);
    ASSERT_EQ(got.size(), c.out.size()) << c.tol << " " << c.in[1].y;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(PointsEqual(got[i], c.out[i])) << i;
  }
}

TEST(SimplifyClosedPolygon, EveryInputPointStaysWithinToleranceOfTheResult) {
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0, 0.4);
  for (double tol : {0.25, 1.0, 4.0}) {
    PathD poly = Circle(2000, 100);
    for (PointD& p : poly) p = {p.x + noise(rng), p.y + noise(rng)};
    const PathD simple = SimplifyClosedPolygon(poly, tol);
    ASSERT_GE(simple.size(), 3u);
    ASSERT_LT(simple.size(), tol >= 1 ? poly.size() / 4 : poly.size());  // it did drop points
    for (const PointD& p : poly) ASSERT_LE(DistanceToPolyline(p, simple, true), tol) << tol;
  }
}

TEST(ArcMomentAt, IntegratesAlongTheOutlineAndWrapsBothWays) {
  const PathD square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  SmoothingContext context;
  context.poly = &square;
  context.n = 4;
  context.perimeter = 40;
  context.cum = {0, 10, 20, 30, 40};
  context.mom = {{0, 0}, {50, 0}, {150, 50}, {200, 150}, {200, 200}};
  struct Case { double s; PointD m; } cases[] = {
      {0, {0, 0}},          {5, {12.5, 0}},        {10, {50, 0}},       {15, {100, 12.5}},
      {40, {200, 200}},     {45, {212.5, 200}},    {-35, {-187.5, -200}}, {-5, {0, -12.5}},
      {39.5, {200, 199.875}},
  };
  for (const Case& c : cases) {
    const PointD m = ArcMomentAt(context, c.s);
    EXPECT_NEAR(m.x, c.m.x, 1e-9) << c.s;
    EXPECT_NEAR(m.y, c.m.y, 1e-9) << c.s;
  }
}

TEST(SmoothClosedPolygon, AveragesAlongTheArcAndLeavesLongEdgesAlone) {
  // A circle smoothed over a window w moves each point onto the mean of its arc: radius
  // R sin(a)/a with a = w/R, on the same ray.
  const PathD circle = Circle(720, 100);
  const double perimeter = 720 * 2 * 100 * std::sin(M_PI / 720);
  const double w = 20;
  const PathD smooth = SmoothClosedPolygon(circle, w);
  ASSERT_EQ(smooth.size(), circle.size());
  const double a = w / 100;
  for (size_t i = 0; i < smooth.size(); ++i) {
    EXPECT_NEAR(std::hypot(smooth[i].x, smooth[i].y), 100 * std::sin(a) / a, 0.01) << i;
    EXPECT_NEAR(std::atan2(smooth[i].y, smooth[i].x), std::atan2(circle[i].y, circle[i].x), 1e-6);
  }
  // Windows beyond a sixteenth of the perimeter are cut to it.
  const PathD huge = SmoothClosedPolygon(circle, 1e9);
  const PathD cut = SmoothClosedPolygon(circle, perimeter / 16);
  for (size_t i = 0; i < huge.size(); ++i) EXPECT_TRUE(PointsEqual(huge[i], cut[i])) << i;

  // Every edge longer than twice the window: nothing moves. So also a NaN or zero window.
  const PathD pentagon = Circle(5, 100);
  for (double window : {10.0, 0.0, -1.0, double(NAN)}) {
    const PathD same = SmoothClosedPolygon(pentagon, window);
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(PointsEqual(same[i], pentagon[i])) << window;
  }
  // A NaN or infinite point leaves the whole outline as it is, instead of every window's mean.
  for (const PointD bad : {PointD{NAN, NAN}, PointD{INFINITY, 0}}) {
    PathD holed = circle;
    holed[100] = bad;
    const PathD kept = SmoothClosedPolygon(holed, w);
    ASSERT_EQ(kept.size(), holed.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      if (i != 100) {
        EXPECT_TRUE(PointsEqual(kept[i], holed[i])) << bad.x << " " << i;
      }
    }
  }
  // Short edges move, the vertices beside a long edge stay.
  const PathD mixed{{0, 0}, {1, 0}, {2, 0.5}, {3, 0}, {4, 0}, {4, 4}};
  const PathD m = SmoothClosedPolygon(mixed, 0.6);
  EXPECT_TRUE(PointsEqual(m[0], mixed[0]));
  EXPECT_TRUE(PointsEqual(m[4], mixed[4]));
  EXPECT_TRUE(PointsEqual(m[5], mixed[5]));
  EXPECT_LT(m[2].y, 0.5);
  EXPECT_NEAR(m[2].x, 2, 1e-12);
}

TEST(SmoothPolygonToSegments, GentleVerticesGetHandlesAndSharpOnesStayCorners) {
  // Vertex 1 turns by about 5.7 degrees; its full handles stray (10/3)/sqrt(401) from its edges.
  const PathD poly{{0, 0}, {10, 0}, {20, 1}, {20, 20}, {0, 20}};
  const double stray = (10.0 / 3) / std::sqrt(401.0);
  struct Case { double tol; bool clamp; bool smooth; double handle; } cases[] = {
      {0.2, false, true, 10.0 / 3},
      {stray, false, true, 10.0 / 3},   // exactly at the tolerance: still smooth
      {0.1, false, false, 0},
      {0.1, true, true, 0.1 * std::sqrt(401.0)},  // shortened by tol / stray
  };
  for (const Case& c : cases) {
    const auto segments = SmoothPolygonToSegments(poly, c.tol, c.clamp, 0.95);
    ASSERT_EQ(segments.size(), poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
      EXPECT_EQ(segments[i].p.h, poly[i].x);
      EXPECT_EQ(segments[i].p.v, poly[i].y);
    }
    for (size_t i : {0u, 2u, 3u, 4u}) {  // right angles and the 84-degree turn
      EXPECT_EQ(segments[i].corner, 1) << i;
      EXPECT_TRUE(segments[i].in.h == poly[i].x && segments[i].out.v == poly[i].y) << i;
    }
    const HostPathSegment& s = segments[1];
    EXPECT_EQ(s.corner, c.smooth ? 0 : 1) << c.tol;
    const double in = std::hypot(s.p.h - s.in.h, s.p.v - s.in.v);
    const double out = std::hypot(s.out.h - s.p.h, s.out.v - s.p.v);
    EXPECT_NEAR(in, c.handle, 1e-12) << c.tol;
    EXPECT_NEAR(out, c.handle, 1e-12) << c.tol;
    if (c.smooth) {  // along prev-to-next, (20, 1)
      EXPECT_NEAR((s.out.v - s.p.v) * 20, (s.out.h - s.p.h), 1e-12);
      EXPECT_NEAR((s.p.v - s.in.v) * 20, (s.p.h - s.in.h), 1e-12);
    }
  }
}

TEST(SmoothPolygonToSegments, DegenerateInputGivesCorners) {
  const PathD cases[] = {
      {{0, 0}, {10, 0}, {5, 1}},                  // a triangle
      {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}},  // a repeated point
      {{0, 0}, {10, 0}, {0, 0}, {10, 0}},          // doubles back
  };
  for (const PathD& poly : cases) {
    const auto segments = SmoothPolygonToSegments(poly, 1, true, -1);
    ASSERT_EQ(segments.size(), poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
      const bool repeated = poly.size() == 5 && (i == 1 || i == 2);
      if (poly.size() != 5 || repeated) {
        EXPECT_EQ(segments[i].corner, 1) << poly.size() << " " << i;
      }
    }
  }
  // A quiet straight run is smooth with the full third-of-an-edge handles.
  const auto run =
      SmoothPolygonToSegments({{0, 0}, {3, 0}, {6, 0}, {6, 6}, {0, 6}}, 0, false, 0.95);
  EXPECT_EQ(run[1].corner, 0);
  EXPECT_EQ(run[1].in.h, 2);
  EXPECT_EQ(run[1].out.h, 4);
}

}  // namespace
