/*
 * Exercises the replacement of closed polygons by cubic curves within a tolerance. The helpers
 * build polygons without repeating the first vertex and turn fitted segments back into points, so
 * that distances can be measured. FitClosedPathsToCurves is tested as a whole, with one output
 * path per input; FitCurvesToPolygon shows the vertex spans behind a fit, and SpanFollowsPolygon
 * the acceptance of one span. Regular shapes have known anchors and handles, while irregular ones
 * are checked only for their distance from the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "artwork/geometry/curve_fit.h"

namespace {
using clip::PathD;
using clip::PathsD;
using clip::PointD;
using namespace pexa;

// Starts at the rightmost point and runs counter-clockwise with y pointing up. With n divisible by
// 4 the four extremes are vertices themselves.
PathD Circle(int n, double r, double cx = 0, double cy = 0) {
  PathD poly;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return poly;
}

// Each side includes its starting corner and leaves out its end, which the next side supplies.
// Square(10, 50) therefore has 40 vertices, 5 units apart.
PathD Square(int per_side, double size) {
  PathD poly;
  const PointD corners[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < per_side; ++i)
      poly.push_back(LerpPoint(corners[c], corners[(c + 1) % 4], double(i) / per_side));
  }
  return poly;
}

PointD Point(const AIRealPoint& p) { return {p.h, p.v}; }

// A curve between neighbouring anchors uses the outgoing handle of the first and the incoming
// handle of the second.
PointD At(const HostPathSegment& from, const HostPathSegment& to, double t) {
  const CubicBezier c{Point(from.p), Point(from.out), Point(to.in), Point(to.p)};
  return {CubicCoordinate(c.p0.x, c.c1.x, c.c2.x, c.p3.x, t),
          CubicCoordinate(c.p0.y, c.c1.y, c.c2.y, c.p3.y, t)};
}

// The modulo adds the closing edge from the last vertex to the first. Squared distances are
// compared, so one root at the end is enough.
double DistanceToPolygon(PointD p, const PathD& poly) {
  double best = INFINITY;
  for (size_t i = 0; i < poly.size(); ++i)
    best = std::min(best, DistanceToSegmentSquared(p, poly[i], poly[(i + 1) % poly.size()]));
  return std::sqrt(best);
}

// Samples the closed output path with about `total` points.
PathD Sample(const std::vector<HostPathSegment>& segments, int total) {
  // `segments` must not be empty, since its size is the divisor. Parameters stop short of 1
  // because the next segment supplies the shared anchor.
  const int per_segment = std::max(4, total / int(segments.size()));
  PathD samples;
  for (size_t i = 0; i < segments.size(); ++i) {
    for (int s = 0; s < per_segment; ++s)
      samples.push_back(
          At(segments[i], segments[(i + 1) % segments.size()], double(s) / per_segment));
  }
  return samples;
}

double HandleLength(const AIRealPoint& anchor, const AIRealPoint& handle) {
  return std::hypot(handle.h - anchor.h, handle.v - anchor.v);
}

TEST(CurveFit, CircleBecomesFourArcsAtItsExtremes) {
  for (bool smooth : {false, true}) {
    // Smoothing must make no difference on a regular circle, so both settings share the
    // expectations. A quarter arc of radius 100 has handles of about 0.5523 * 100 = 55.23.
    const auto out = FitClosedPathsToCurves({Circle(360, 100)}, 0.1, smooth);
    ASSERT_EQ(out.size(), 1u);
    const auto& s = out[0];
    ASSERT_EQ(s.size(), 4u) << smooth;
    const PointD expected[4] = {{-100, 0}, {0, -100}, {100, 0}, {0, 100}};
    // The polygon runs counter-clockwise, so after the leftmost point comes the lowest.
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(s[i].p.h, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(s[i].p.v, expected[i].y, 1e-9) << i;
      EXPECT_EQ(s[i].corner, 0) << i;
      EXPECT_NEAR(HandleLength(s[i].p, s[i].in), 55.228, 0.01) << i;
      EXPECT_NEAR(HandleLength(s[i].p, s[i].out), 55.228, 0.01) << i;
    }
  }
}

TEST(CurveFit, SquareKeepsItsCornersWithHandlesOnTheSides) {
  const auto out = FitClosedPathsToCurves({Square(10, 50)}, 0.1, false);
  ASSERT_EQ(out[0].size(), 4u);
  const PointD corners[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  for (int i = 0; i < 4; ++i) {
    const HostPathSegment& s = out[0][i];
    // Exact equality is intended: the anchors are input vertices, not fitted positions. The 36
    // vertices inside the sides disappear.
    EXPECT_EQ(Point(s.p).x, corners[i].x);
    EXPECT_EQ(Point(s.p).y, corners[i].y);
    EXPECT_EQ(s.corner, 1) << i;
    // Handles lie on the two sides that meet here.
    const PointD prev = corners[(i + 3) % 4], next = corners[(i + 1) % 4];
    EXPECT_NEAR(DistanceToSegmentSquared(Point(s.in), prev, corners[i]), 0, 1e-18) << i;
    EXPECT_NEAR(DistanceToSegmentSquared(Point(s.out), corners[i], next), 0, 1e-18) << i;
  }
}

TEST(CurveFit, SmallPolygonsGiveAnchorsWithoutHandles) {
  // Fewer than three vertices enclose nothing, yet the input keeps its slot in the result as an
  // empty path.
  EXPECT_TRUE(FitClosedPathsToCurves({{{0, 0}, {1, 1}}}, 0.1, false)[0].empty());
  EXPECT_TRUE(FitClosedPathsToCurves({{}}, 0.1, false)[0].empty());
  const auto out = FitClosedPathsToCurves(
      {{{0, 0}, {10, 0}, {5, 8}}, {{0, 0}, {5, 0}, {10, 0}, {5, 8}}}, 0.1, true);
  ASSERT_EQ(out[0].size(), 3u);
  ASSERT_EQ(out[1].size(), 4u);
  for (const auto& path : out) {
    for (const HostPathSegment& s : path) {
      // Both handles sit on the anchor, which makes the sides straight even though smoothing was
      // requested.
      EXPECT_TRUE(s.in.h == s.p.h && s.in.v == s.p.v && s.out.h == s.p.h && s.out.v == s.p.v);
    }
  }
  for (const HostPathSegment& s : out[0]) EXPECT_EQ(s.corner, 1);
  EXPECT_EQ(out[1][1].corner, 0);  // between two collinear edges
  EXPECT_EQ(out[1][0].corner, 1);
  EXPECT_EQ(out[1][2].corner, 1);
}

TEST(CurveFit, CurvesThatWouldCrowdEachOtherAreStraightened) {
  // With a tolerance of 0.1, the gaps are 1.5 and 10 tolerances. In the narrow case both circles
  // fall back to their 360 vertices; in the wide one both keep four curves.
  struct Case { double gap; bool straight; } cases[] = {{0.15, true}, {1, false}};
  for (const Case& c : cases) {
    const PathD inner = Circle(360, 100);
    const PathD outer = Circle(360, 100 + c.gap);
    const auto out = FitClosedPathsToCurves({inner, outer}, 0.1, false);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& path : out) {
      if (c.straight) {
        ASSERT_EQ(path.size(), 360u) << c.gap;
        for (const HostPathSegment& s : path) EXPECT_TRUE(s.in.h == s.p.h && s.out.v == s.p.v);
      } else {
        ASSERT_EQ(path.size(), 4u) << c.gap;
      }
    }
  }
  // Circles far apart keep their curves even though each lies in the other's tree.
  const auto apart =
      FitClosedPathsToCurves({Circle(360, 100), Circle(360, 100, 500, 0)}, 0.1, false);
  EXPECT_EQ(apart[0].size(), 4u);
  EXPECT_EQ(apart[1].size(), 4u);
}

TEST(CurveFit, FewBreakpointsGetTwoMoreAtThirds) {
  // A lens along the diagonal: its leftmost tip is also its lowest point, its rightmost tip also
  // its highest, so only vertex 0 and the far tip break.
  PathD lens{{0, 0}};
  const int per_arc = 60;
  // Starts at 1 because both tips are added separately, which keeps them exact and free of
  // duplicates.
  for (int i = 1; i < per_arc; ++i) {  // centre (0, 100): bulges down-right
    const double a = -M_PI / 2 + (M_PI / 2) * i / per_arc;
    lens.push_back({100 * std::cos(a), 100 + 100 * std::sin(a)});
  }
  lens.push_back({100, 100});
  for (int i = 1; i < per_arc; ++i) {  // centre (100, 0): bulges up-left
    const double a = M_PI / 2 + (M_PI / 2) * i / per_arc;
    lens.push_back({100 + 100 * std::cos(a), 100 * std::sin(a)});
  }
  // Two tips and twice 59 arc points make 120, with the far tip at index 60.
  const uint64_t n = lens.size();
  ASSERT_EQ(n, 120u);
  // Unsmoothed, the tips are corners, but they are the extremes anyway: thirds are added.
  const CurveFit sharp = FitCurvesToPolygon(lens, 2, false);
  std::vector<uint64_t> sharp_ends;
  for (const CurveFitSpan& span : sharp.spans) sharp_ends.push_back(span.last);
  // The added breaks are thirds of the whole outline, 40 and 80, not of each arc. The last span
  // ends at 120, the vertex count, rather than wrapping to 0.
  EXPECT_EQ(sharp_ends, (std::vector<uint64_t>{40, 60, 80, 120}));
  // Smoothed tangents follow the tips less well, so spans split further; the thirds stay.
  const CurveFit smooth = FitCurvesToPolygon(lens, 2, true);
  std::set<uint64_t> ends;
  for (const CurveFitSpan& span : smooth.spans) ends.insert(span.last);
  for (uint64_t end : {40u, 60u, 80u, 120u}) EXPECT_TRUE(ends.count(end)) << end;
}

TEST(CurveFit, SmoothingLeavesTangentsBetweenLongEdgesAlone) {
  // Every edge is longer than 5 tol yet short enough for smoothing to move its ends, so the
  // tangents, and with them the whole fit, are those of the unsmoothed polygon.
  PathD ellipse;
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * M_PI * i / 60;
    ellipse.push_back({150 * std::cos(a), 60 * std::sin(a)});
  }
  const double tol = 1;
  // Guards the premise of the test: edges run from about 6.3 at the ends of the long axis to about
  // 15.7 at those of the short one, inside the range from 5 to 16.
  for (size_t i = 0; i < ellipse.size(); ++i) {
    const double edge = PointDistance(ellipse[i], ellipse[(i + 1) % ellipse.size()]);
    ASSERT_GT(edge, 5 * tol);
    ASSERT_LE(edge, 16 * tol);
  }
  const CurveFit plain = FitCurvesToPolygon(ellipse, tol, false);
  const CurveFit smoothed = FitCurvesToPolygon(ellipse, tol, true);
  ASSERT_EQ(smoothed.spans.size(), plain.spans.size());
  for (size_t i = 0; i < plain.spans.size(); ++i) {
    const CurveFitSpan& p = plain.spans[i];
    const CurveFitSpan& s = smoothed.spans[i];
    EXPECT_EQ(s.first, p.first) << i;
    EXPECT_EQ(s.last, p.last) << i;
    EXPECT_TRUE(PointsEqual(s.c1, p.c1) && PointsEqual(s.c2, p.c2)) << i;
  }
}

TEST(CurveFit, FittedPathStaysWithinToleranceOfThePolygon) {
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 0.3);
  PathD blob;
  for (int i = 0; i < 800; ++i) {
    const double a = 2 * M_PI * i / 800;
    const double r = 80 + 15 * std::sin(3 * a) + 6 * std::cos(7 * a) + noise(rng);
    blob.push_back({r * std::cos(a), r * std::sin(a)});
  }
  PathD star;
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * M_PI * i / 10;
    // Even steps are tips at radius 90 and odd ones notches at 30. The last step leads to index
    // 10, which is even again and meets the first tip.
    const double r = i % 2 ? 30 : 90;
    const PointD tip{r * std::cos(a), r * std::sin(a)};
    const double b = 2 * M_PI * (i + 1) / 10;
    const double r2 = (i + 1) % 2 ? 30 : 90;
    const PointD next{r2 * std::cos(b), r2 * std::sin(b)};
    for (int k = 0; k < 25; ++k) star.push_back(LerpPoint(tip, next, k / 25.0));
  }
  PathD ellipse;
  for (int i = 0; i < 500; ++i) {
    const double a = 2 * M_PI * i / 500;
    ellipse.push_back({300 + 150 * std::cos(a), 40 * std::sin(a)});
  }
  const PathsD shapes = {Circle(360, 100), blob, star, ellipse, Square(40, 60)};
  for (double tol : {0.05, 0.5, 2.0}) {
    for (bool smooth : {false, true}) {
      const auto out = FitClosedPathsToCurves(shapes, tol, smooth);
      ASSERT_EQ(out.size(), shapes.size());
      for (size_t k = 0; k < shapes.size(); ++k) {
        // Also keeps the divisor in Sample from being zero.
        ASSERT_GE(out[k].size(), 3u);
        for (const PointD& p : Sample(out[k], 2000))
          ASSERT_LE(DistanceToPolygon(p, shapes[k]), tol) << "shape " << k << " tol " << tol;
        // The opposite direction is needed as well, because a curve that cuts off a bump could
        // still lie close to the polygon. The extra one percent allows for measuring against
        // straight pieces between samples.
        const PathD samples = Sample(out[k], 4000);
        for (const PointD& v : shapes[k])
          ASSERT_LE(DistanceToPolygon(v, samples), tol * 1.01) << "shape " << k << " tol " << tol;
      }
    }
  }
}

TEST(CurveFit, NonFiniteInputEndsWithoutHangingOrReadingAstray) {
  PathD circle = Circle(100, 50);
  circle[37] = {NAN, NAN};
  circle[61] = {INFINITY, 3};
  const auto out = FitClosedPathsToCurves({circle}, 0.1, true);
  ASSERT_EQ(out.size(), 1u);
  // The shape of the result is left open; what counts is that the call returns with a path.
  EXPECT_FALSE(out[0].empty());
  // A point whose position along the chord is NaN must end the walk, not stall it.
  const PathD line{{0, 0}, {1, 0}, {NAN, 0}, {3, 0}, {4, 0}};
  EXPECT_FALSE(SpanFollowsPolygon(line, 0, 4, {1, 0}, {3, 0}, 0.1));
  const PathD column{{0, 0}, {0, 1}, {INFINITY, 2}, {0, 3}};  // inf times a zero chord component
  EXPECT_FALSE(SpanFollowsPolygon(column, 0, 3, {0, 1}, {0, 2}, 0.1));
  // A finite straight span is accepted, so the refusals above come from the non-finite points.
  EXPECT_TRUE(SpanFollowsPolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 3, {1, 0}, {2, 0}, 0.1));
}

}  // namespace
