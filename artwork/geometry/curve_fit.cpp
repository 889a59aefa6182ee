/*
 * Turns closed polygons into closed host paths in three stages. Each polygon is first cut at
 * corners, long edges and axis extremes, and cubics are fitted between the cuts, halving a range
 * until its curve follows the points. All fits are then compared with one another, and spans that
 * crowd are flagged straight. Last, each fit is written out as anchors and handles, with flagged
 * spans falling back to their polygon points. Spans refer to the fit's own point list by index, so
 * that list must keep its order once fitting has begun.
 */
#include "artwork/geometry/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "artwork/geometry/box_tree.h"
#include "artwork/geometry/curve_proximity.h"
#include "artwork/geometry/flatten_simplify_smooth.h"

namespace pexa {
namespace {

using clip::PointD;

HostPathSegment Anchor(PointD p) {
  const HostPoint anchor = ToHostPoint(p);
  return {anchor, anchor, anchor, 1};
}

PointD SegmentAnchor(const HostPathSegment& s) { return PointFromHost(s.p); }

// A turn of more than about 19.95 degrees is a corner.
constexpr double kCornerCosine = 0.94;
// Output anchors are smooth only when their two directions agree within about 0.008 degrees.
constexpr double kSmoothAnchorCosine = 0.99999999;
// Bounds the work spent on one pair of spans. A pair that uses it up counts as close and is
// straightened.
constexpr int32_t kCrowdingBudget = 128;

}  // namespace

CubicBezier SpanCubic(const clip::PathD& points, const CurveFitSpan& span) {
  return {points[span.first], span.c1, span.c2, points[span.last]};
}

std::vector<std::vector<HostPathSegment>> FitClosedPathsToCurves(const clip::PathsD& polygons,
                                                                 double tol, bool smooth) {
  std::vector<CurveFit> fits;
  fits.reserve(polygons.size());
  for (const clip::PathD& polygon : polygons) {
    fits.push_back(FitCurvesToPolygon(polygon, tol, smooth));
  }
  // Needs every fit at once, because spans of different polygons can crowd each other, and must
  // precede the conversion, which reads the flags set here.
  StraightenCrowdedSpans(fits, tol);
  std::vector<std::vector<HostPathSegment>> result;
  result.reserve(fits.size());
  for (const CurveFit& fit : fits) result.push_back(CurveFitToSegments(fit));
  return result;
}

CurveFit FitCurvesToPolygon(const clip::PathD& poly, double tol, bool smooth) {
  CurveFit fit;
  fit.points = poly;
  const uint64_t n = poly.size();
  if (n < 3) return fit;
  clip::PathD& points = fit.points;
  // Triangles and quadrilaterals keep their edges exactly: each edge becomes its own span with
  // handles on its ends. Four points give spans 0-1, 1-2, 2-3 and 3-4, where point 4 is the
  // closing copy of point 0.
  if (n <= 4) {
    points.push_back(points[0]);
    for (uint64_t i = 0; i < n; ++i) {
      fit.spans.push_back({i, i + 1, points[i], points[i + 1], false});
    }
    return fit;
  }

  uint64_t leftmost = 0;
  for (uint64_t i = 1; i < n; ++i) {
    if (points[i].x < points[leftmost].x) leftmost = i;
  }
  // The leftmost vertex becomes index 0, which is always a breakpoint, so that extreme is kept as
  // an anchor. The rotation must come before the lengths, flags and smoothed points below, since
  // all of them are indexed in the rotated order.
  std::rotate(points.begin(), points.begin() + leftmost, points.end());
  uint64_t ix = 0, iy_min = 0, iy_max = 0;
  for (uint64_t i = 1; i < n; ++i) {
    if (points[i].x > points[ix].x) ix = i;
    if (points[i].y < points[iy_min].y) iy_min = i;
    if (points[i].y > points[iy_max].y) iy_max = i;
  }

  std::vector<double> lens(n);
  for (uint64_t i = 0; i < n; ++i) lens[i] = PointDistance(points[i], points[(i + 1) % n]);
  std::vector<char> dominant(n);
  for (uint64_t i = 0; i < n; ++i) dominant[i] = IsDominantEdge(lens, n, points, tol, i);

  // The smoothed copy supplies directions only; the spans still start and end on the original
  // points. It has one point per vertex, so the same index serves both lists.
  const clip::PathD smoothed = smooth ? SmoothClosedPolygon(points, 8 * tol) : clip::PathD();
  const clip::PathD& ref = smooth ? smoothed : points;

  std::vector<VertexTangent> records(n + 1);
  uint64_t breakpoints = 0;
  for (uint64_t k = 0; k < n; ++k) {
    const uint64_t prev = (k + n - 1) % n;
    const uint64_t next = (k + 1) % n;
    const bool dp = dominant[prev];  // the edge that ends at k
    const bool dk = dominant[k];     // the edge that starts at k
    VertexTangent& r = records[k];
    r.tin = UnitVector(ref[k] - ref[prev]);
    r.tout = UnitVector(ref[next] - ref[k]);
    // Beside a dominant edge, or between two edges that are both longer than 5 tol, the directions
    // come from the original points instead of the smoothed ones.
    if (smooth && (dp || dk || std::min(lens[prev], lens[k]) > 5 * tol)) {
      r.tin = UnitVector(points[k] - points[prev]);
      r.tout = UnitVector(points[next] - points[k]);
    }
    const bool corner = clip::DotProduct(r.tin, r.tout) < kCornerCosine;
    // The shorter edge has more say in the shared tangent: with an incoming edge of length 1 and
    // an outgoing one of length 3, the incoming direction gets weight 3 and the outgoing one
    // weight 1.
    if (!corner) {
      // Each direction weighted by the length of the other edge.
      PointD t = UnitVector(r.tin * lens[k] + r.tout * lens[prev]);
      // A dominant edge dictates the tangent, so the neighbouring curve leaves it without a kink.
      // If both edges are dominant, the incoming one wins.
      if (dp) {
        t = r.tin;
      } else if (dk) {
        t = r.tout;
      }
      // One tangent for both sides makes the spans that meet here join smoothly. A corner keeps
      // its two separate directions.
      r.tin = r.tout = t;
    }
    r.breakpoint = corner || dp || dk || k == 0 || k == ix || k == iy_min || k == iy_max;
    if (r.breakpoint) ++breakpoints;
  }
  // Too few cuts would ask a single span to cover most of the ring. With n = 9, vertices 3 and 6
  // are added to vertex 0.
  if (breakpoints < 3) {
    records[(2 * n) / 3].breakpoint = true;
    records[n / 3].breakpoint = true;
  }

  // The closing copies come after the loop above, which wraps its indices modulo n. Record n gives
  // the last span its end tangent, and being a breakpoint like record 0 it makes the loop below
  // finish with a span that ends at n.
  points.push_back(points[0]);
  records[n] = records[0];
  uint64_t start = 0;
  for (uint64_t l = 1; l <= n; ++l) {
    if (!records[l].breakpoint) continue;
    FitCurveSpan(points, records, start, l, tol, fit.spans);
    start = l;
  }
  return fit;
}

bool IsDominantEdge(const std::vector<double>& lens, uint64_t n, const clip::PathD& points,
                    double tol, uint64_t i) {
  // The edge must exceed four times the longest of the two edges before it and the two after it.
  const double neighbours = std::max(std::max(lens[(i + n - 2) % n], lens[(i + n - 1) % n]),
                                     std::max(lens[(i + 1) % n], lens[(i + 2) % n]));
  if (lens[i] <= 4 * neighbours) return false;
  auto edge = [&](uint64_t e) { return UnitVector(points[(e + 1) % n] - points[e]); };
  const PointD e0 = edge((i + n - 1) % n);
  const PointD e1 = edge(i);
  const PointD e2 = edge((i + 1) % n);
  const double turn =
      std::max(std::fabs(clip::CrossProduct(e0, e1)), std::fabs(clip::CrossProduct(e1, e2)));
  // The cross product of unit vectors is the sine of the turn, so this measures how far the edge
  // swings away from its neighbour's line. At length 100 and tol 1 the sine must exceed 0.02, a
  // turn of about 1.1 degrees.
  return lens[i] * turn > 2 * tol;
}

void FitCurveSpan(const clip::PathD& points, const std::vector<VertexTangent>& records, uint64_t a,
                  uint64_t b, double tol, std::vector<CurveFitSpan>& spans) {
  const PointD p0 = points[a];
  const PointD p3 = points[b];
  PointD c1 = p0;
  PointD c2 = p3;
  // A single edge skips the fit and keeps its handles on its ends, which also stops the recursion.
  if (b - a > 1) {
    const PointD ta = records[a].tout;
    const PointD tb = records[b].tin;
    const PointD chord = p3 - p0;
    const double d = chord.Length();
    // Thirds of the chord are the fallback when the tangents are nearly parallel or the arc
    // lengths below are unusable.
    double la = d / 3;
    double lb = d / 3;
    const double f = clip::CrossProduct(ta, tb);
    if (std::fabs(f) > 1e-8) {
      // Handles k times the distances to where the tangent lines cross: an exact circular arc
      // whenever the tangents allow one.
      const double s = std::sqrt(std::max(0.0, (1 + clip::DotProduct(ta, tb)) * 0.5));
      // For a quarter turn s is about 0.7071 and k about 0.5523. From (0, 0) heading along x to
      // (1, 1) heading along y, the tangents cross at distance 1 from both ends, so both handles
      // are 0.5523 long.
      const double k = (4.0 / 3.0) * s / (1 + s);
      const double u = k * clip::CrossProduct(chord, tb) / f;
      const double v = k * clip::CrossProduct(ta, chord) / f;
      // A length that is not positive means the tangent lines do not cross ahead of the start and
      // behind the end, and one beyond the chord would overshoot, so either case keeps the thirds.
      if (u > 0 && v > 0 && u <= d && v <= d) {
        la = u;
        lb = v;
      }
    }
    c1 = p0 + ta * la;
    c2 = p3 - tb * lb;
    if (!SpanFollowsPolygon(points, a, b, c1, c2, tol)) {
      // Points inside a span are not corners, so the two halves share one tangent at mid and still
      // join smoothly. Fitting the first half before the second keeps the spans consecutive: 4 to
      // 9 splits into 4 to 6 and 6 to 9.
      const uint64_t mid = a + (b - a) / 2;
      FitCurveSpan(points, records, a, mid, tol, spans);
      FitCurveSpan(points, records, mid, b, tol, spans);
      return;
    }
  }
  spans.push_back({a, b, c1, c2, false});
}

bool SpanFollowsPolygon(const clip::PathD& points, uint64_t a, uint64_t b, PointD c1, PointD c2,
                        double tol) {
  const PointD p0 = points[a];
  const PointD p3 = points[b];
  const ProjectAlong proj{p0, p3 - p0};
  // The handles must not fold back.
  if (!(0 <= proj(c1) && proj(c1) <= proj(c2) && proj(c2) <= proj(p3))) return false;
  clip::PathD curve{p0};
  // Flattening uses 0.2 of the tolerance and the comparison below the remaining 0.8.
  FlattenCubic(p0, c1, c2, p3, 0.2 * tol, curve, 0);
  const double limit = (0.8 * tol) * (0.8 * tol);
  uint64_t i = a;
  size_t j = 0;
  double last_p = 0;
  double last_c = 0;
  while (i < b && j + 1 < curve.size()) {
    const double pp = proj(points[i + 1]);
    const double pc = proj(curve[j + 1]);
    // Both polylines must advance strictly; written so that NaN fails too and the walk ends.
    if (!(pp > last_p) || !(pc > last_c)) return false;
    // The polyline whose next vertex comes first along the chord has that vertex compared with the
    // point at the same position on the other's current edge. With last_c = 2, pc = 6 and pp = 3,
    // that point lies a quarter of the way along the curve's edge.
    if (pc >= pp) {
      const PointD q = LerpPoint(curve[j], curve[j + 1], (pp - last_c) / (pc - last_c));
      if (PointDistanceSquared(points[i + 1], q) > limit) return false;
      ++i;
      last_p = pp;
    } else {
      const PointD q = LerpPoint(points[i], points[i + 1], (pc - last_p) / (pp - last_p));
      if (PointDistanceSquared(curve[j + 1], q) > limit) return false;
    }
    // On a tie both sides advance, as the branch above has already moved the polygon on.
    if (pp >= pc) {
      ++j;
      last_c = pc;
    }
  }
  return i == b && j + 1 == curve.size();
}

void StraightenCrowdedSpans(std::vector<CurveFit>& fits, double tol) {
  struct Reference {
    size_t fit;
    size_t span;
  };
  std::vector<Reference> refs;
  std::vector<clip::RectD> boxes;
  bool any_curve = false;
  for (size_t f = 0; f < fits.size(); ++f) {
    for (size_t s = 0; s < fits[f].spans.size(); ++s) {
      const CurveFitSpan& span = fits[f].spans[s];
      const bool curve = span.CoversSeveralEdges();
      any_curve = any_curve || curve;
      clip::RectD box = ControlPointBounds(SpanCubic(fits[f].points, span));
      // Growing only the curves lets the query find two curves up to 2 tol apart and a curve and
      // an edge up to tol apart, the same distances as are tested below.
      InflateBox(box, curve ? tol : 0);
      refs.push_back({f, s});
      boxes.push_back(box);
    }
  }
  if (!any_curve) return;
  const BoxTree tree(std::move(boxes));

  for (size_t k = 0; k < refs.size(); ++k) {
    CurveFit& fit_a = fits[refs[k].fit];
    const size_t index_a = refs[k].span;
    // Only curves start a query; a plain edge is reached from the curve's side, and two plain
    // edges are never compared.
    if (!fit_a.spans[index_a].CoversSeveralEdges()) continue;
    for (const uint64_t t : tree.Query(tree.boxes()[k])) {
      if (t == k) continue;
      CurveFit& fit_b = fits[refs[t].fit];
      const size_t index_b = refs[t].span;
      CurveFitSpan& a = fit_a.spans[index_a];
      CurveFitSpan& b = fit_b.spans[index_b];
      if (t < k && b.CoversSeveralEdges()) continue;  // handled from b's side
      // Neighbouring spans share an anchor, so their distance is always zero and a proximity test
      // would flag them all. They are checked for lying on opposite sides of that anchor instead.
      if (refs[t].fit == refs[k].fit) {
        const size_t count = fit_a.spans.size();
        if ((index_a + 1) % count == index_b) {
          if (!AdjacentSpansSeparated(fit_a, a, b)) a.straight = b.straight = true;
          continue;
        }
        if ((index_b + 1) % count == index_a) {
          if (!AdjacentSpansSeparated(fit_a, b, a)) a.straight = b.straight = true;
          continue;
        }
      }
      int32_t budget = kCrowdingBudget;
      const double distance = b.CoversSeveralEdges() ? 2 * tol : tol;
      // The test uses the fitted curves even when a span is already flagged, so the outcome does
      // not depend on the order of the pairs.
      if (CurvesComeClose(SpanCubic(fit_a.points, a), SpanCubic(fit_b.points, b), distance, budget))
        a.straight = b.straight = true;
    }
  }
}

bool AdjacentSpansSeparated(const CurveFit& fit, const CurveFitSpan& a, const CurveFitSpan& b) {
  const clip::PathD& points = fit.points;
  const PointD p = points[a.last];
  const PointD u1 = UnitVector(p - points[a.last - 1]);
  const PointD u2 = UnitVector(points[b.first + 1] - p);
  // With A arriving eastward and B leaving northward the direction is (1, 1): a point one unit
  // back on A projects to -1 and one unit along B to 1. If B doubles straight back, the sum is
  // zero, every projection is 0 and the strict tests on the points fail.
  const ProjectAlong proj{p, u1 + u2};
  if (proj(a.c1) > 0 || proj(a.c2) > 0 || proj(b.c1) < 0 || proj(b.c2) < 0) return false;
  for (uint64_t i = a.first; i < a.last; ++i) {
    if (proj(points[i]) >= 0) return false;
  }
  for (uint64_t j = b.first + 1; j <= b.last; ++j) {
    if (proj(points[j]) <= 0) return false;
  }
  return true;
}

std::vector<HostPathSegment> CurveFitToSegments(const CurveFit& fit) {
  std::vector<HostPathSegment> segments;
  if (fit.spans.empty()) return segments;
  const clip::PathD& points = fit.points;
  segments.push_back(Anchor(points[0]));
  for (const CurveFitSpan& span : fit.spans) {
    if (span.straight) {
      for (uint64_t i = span.first + 1; i <= span.last; ++i) segments.push_back(Anchor(points[i]));
      continue;
    }
    // The span's start anchor is already the last segment, so it only receives its outgoing handle
    // here, and the new end anchor brings the incoming one.
    segments.back().out = ToHostPoint(span.c1);
    const HostPoint end = ToHostPoint(points[span.last]);
    segments.push_back({end, ToHostPoint(span.c2), end, 1});
  }
  // The last anchor is the closing copy of the first: it hands over its in handle.
  segments.front().in = segments.back().in;
  segments.pop_back();

  const size_t count = segments.size();
  std::vector<ASBoolean> corners(count);
  for (size_t i = 0; i < count; ++i) {
    const HostPathSegment& s = segments[i];
    const PointD p = SegmentAnchor(s);
    const PointD in = PointFromHost(s.in);
    const PointD out = PointFromHost(s.out);
    // A handle lying on its anchor has no direction, so the neighbouring anchor stands in for it.
    const PointD before =
        PointsEqual(in, p) ? SegmentAnchor(segments[(i + count - 1) % count]) : in;
    const PointD after = PointsEqual(out, p) ? SegmentAnchor(segments[(i + 1) % count]) : out;
    const PointD a = UnitVector(p - before);
    const PointD b = UnitVector(after - p);
    corners[i] = clip::DotProduct(a, b) < kSmoothAnchorCosine ? 1 : 0;
  }
  for (size_t i = 0; i < count; ++i) segments[i].corner = corners[i];
  return segments;
}

}  // namespace pexa
