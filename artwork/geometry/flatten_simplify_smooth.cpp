/*
 * Converts between curves and polygons and tidies closed polygons. Flattening halves a cubic until
 * its control points hug the chord. Simplifying drops vertices that lie within tolerance of the
 * chords kept, smoothing replaces vertices by the average of the outline around them, and the last
 * function gives gentle turns handles along the line through their neighbours. Polygons are closed
 * implicitly: the last vertex joins the first without a repeated point.
 */
#include "artwork/geometry/flatten_simplify_smooth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "artwork/geometry/cubic.h"
#include "core/errors.h"

namespace pexa {
namespace {

HostPathSegment CornerSegment(clip::PointD p) {
  const HostPoint anchor = ToHostPoint(p);
  return {anchor, anchor, anchor, 1};
}

}  // namespace

void FlattenCubic(clip::PointD p0, clip::PointD c1, clip::PointD c2, clip::PointD p3, double tol,
                  clip::PathD& out, int32_t depth) {
  RequireOrThrow(out.size() <= kMaxFlattenPoints, "铺底曲线过于复杂，请分批处理");
  const double d1 = DistanceToSegmentSquared(c1, p0, p3);
  const double d2 = DistanceToSegmentSquared(c2, p0, p3);
  // A curve stays inside the hull of its four points, so controls within tol of the chord keep the
  // curve within tol too. The depth limit ends the halving regardless.
  if (tol * tol >= std::max(d1, d2) || depth > kCurveDepthLimit) {
    // Only the end point is added, so the caller puts p0 in first and consecutive pieces do not
    // repeat their joint.
    out.push_back(p3);
    return;
  }
  const auto [first, second] = HalveCubic({p0, c1, c2, p3});
  FlattenCubic(first.p0, first.c1, first.c2, first.p3, tol, out, depth + 1);
  FlattenCubic(second.p0, second.c1, second.c2, second.p3, tol, out, depth + 1);
}

clip::PathD SimplifyClosedPolygon(const clip::PathD& poly, double tol) {
  const size_t n = poly.size();
  if (n <= 4) return poly;
  // The vertex farthest from vertex 0 splits the ring into two open chains, each with a proper
  // chord to measure from.
  size_t far = 1;
  for (size_t i = 2; i < n; ++i) {
    if (PointDistanceSquared(poly[0], poly[i]) > PointDistanceSquared(poly[0], poly[far])) far = i;
  }
  clip::PathD work = poly;
  work.push_back(poly[0]);
  std::vector<char> keep(n + 1, 0);
  keep[0] = keep[far] = keep[n] = 1;
  const double limit = tol * tol;
  std::vector<std::pair<size_t, size_t>> stack{{0, far}, {far, n}};
  while (!stack.empty()) {
    const auto [s, e] = stack.back();
    stack.pop_back();
    // Starting at the limit means only a vertex beyond the tolerance can be chosen; if index stays
    // at s, the whole stretch is dropped.
    double best = limit;
    size_t index = s;
    for (size_t j = s + 1; j < e; ++j) {
      const double d = DistanceToSegmentSquared(work[j], work[s], work[e]);
      if (d > best) {
        best = d;
        index = j;
      }
    }
    if (index != s) {
      keep[index] = 1;
      stack.push_back({s, index});
      stack.push_back({index, e});
    }
  }
  clip::PathD result;
  for (size_t k = 0; k < n; ++k) {
    if (keep[k]) result.push_back(poly[k]);
  }
  // Fewer than three vertices enclose no area, so the input is returned instead.
  if (result.size() < 3) return poly;
  return result;
}

// The integral of position relative to poly[0] along the outline, from vertex 0 to arc length s.
// Whole laps, whole edges and the part of the last edge are added up, so s may be negative or
// exceed the perimeter.
clip::PointD ArcMomentAt(const SmoothingContext& context, double s) {
  const clip::PathD& poly = *context.poly;
  const size_t n = context.n;
  // Rounding down keeps r from going negative: with perimeter 10, s = -2 gives laps = -1 and r =
  // 8.
  const double laps = std::floor(s / context.perimeter);
  const double r = s - laps * context.perimeter;
  // With cum 0, 2, 4, 6, 8, 10 and r = 4, the first greater entry is 6 at index 3, so the edge is
  // 2 and e is 0.
  const auto first_greater =
      std::upper_bound(context.cum.begin() + 1, context.cum.begin() + n, r);
  const size_t edge = first_greater == context.cum.begin() + n
                          ? n - 1
                          : static_cast<size_t>(first_greater - context.cum.begin()) - 1;
  const double e = r - context.cum[edge];
  const double length = context.cum[edge + 1] - context.cum[edge];
  // Half the covered fraction gives the midpoint of the covered part: 2 units into an edge of
  // length 4 makes t = 0.25.
  const double t = length > 0 ? e / (2 * length) : 0;
  const clip::PointD c = LerpPoint(poly[edge], poly[(edge + 1) % n], t);
  return context.mom[n] * laps + context.mom[edge] + (c - poly[0]) * e;
}

clip::PathD SmoothClosedPolygon(const clip::PathD& poly, double w) {
  const size_t n = poly.size();
  if (n <= 4) return poly;
  SmoothingContext context;
  context.poly = &poly;
  context.n = n;
  context.cum.assign(n + 1, 0);
  context.mom.assign(n + 1, clip::PointD{0, 0});
  for (size_t i = 0; i < n; ++i) {
    const clip::PointD b = poly[(i + 1) % n];
    const double length = std::sqrt(PointDistanceSquared(poly[i], b));
    context.cum[i + 1] = context.cum[i] + length;
    context.mom[i + 1] =
        context.mom[i] + (LerpPoint(poly[i], b, 0.5) - poly[0]) * length;
  }
  context.perimeter = context.cum[n];
  // A NaN or infinite coordinate makes the perimeter non-finite, and every window's moment NaN.
  if (!std::isfinite(context.perimeter)) return poly;
  // The window reaches w to either side, so it covers at most an eighth of the outline.
  w = std::min(w, context.perimeter / 16);
  // Also refuses a NaN window.
  if (!(w > 1e-10)) return poly;
  clip::PathD result(n);
  for (size_t k = 0; k < n; ++k) {
    const size_t prev = (k + n - 1) % n;
    const double length_next = context.cum[k + 1] - context.cum[k];
    const double length_prev = context.cum[prev + 1] - context.cum[prev];
    // Vertices beside a long edge stay put, as averaging would pull the ends of that edge inward.
    if (std::max(length_prev, length_next) > 2 * w) {
      result[k] = poly[k];
      continue;
    }
    const clip::PointD ahead = ArcMomentAt(context, context.cum[k] + w);
    const clip::PointD behind = ArcMomentAt(context, context.cum[k] - w);
    // The difference of the two integrals over the window's length 2w is the mean position, and
    // poly[0] is added back because the moments are relative to it.
    result[k] = poly[0] + (ahead - behind) * (0.5 / w);
  }
  return result;
}

std::vector<HostPathSegment> SmoothPolygonToSegments(const clip::PathD& poly, double tol,
                                                     bool clamp, double cosLimit) {
  const size_t n = poly.size();
  std::vector<HostPathSegment> segments;
  segments.reserve(n);
  for (const clip::PointD& p : poly) segments.push_back(CornerSegment(p));
  if (n < 4) return segments;
  const double limit = tol * tol;
  for (size_t i = 0; i < n; ++i) {
    const clip::PointD prev = poly[(i + n - 1) % n];
    const clip::PointD cur = poly[i];
    const clip::PointD next = poly[(i + 1) % n];
    const clip::PointD e1 = cur - prev;
    const clip::PointD e2 = next - cur;
    const double l1 = e1.Length();
    const double l2 = e2.Length();
    // A vertex that repeats its neighbour has no usable direction and stays a corner.
    if (l1 < 1e-8 || l2 < 1e-8) continue;
    const double cosine = clip::DotProduct(e1, e2) / (l1 * l2);
    if (cosLimit > cosine) continue;
    const clip::PointD d = next - prev;
    const double length = d.Length();
    const double m = std::min(l1, l2) / 3;
    if (length < 1e-8) continue;
    const clip::PointD handle = d / length * m;
    clip::PointD in = cur - handle;
    clip::PointD out = cur + handle;
    const double stray =
        std::max(DistanceToSegmentSquared(in, prev, cur), DistanceToSegmentSquared(out, cur, next));
    if (clamp && stray > limit) {
      // The distance from the edge shrinks in proportion to the handle: a stray of 4 is a distance
      // of 2, so with tol 1 both handles are halved.
      const double s = tol / std::sqrt(stray);
      in = LerpPoint(cur, in, s);
      out = LerpPoint(cur, out, s);
    } else if (stray > limit + 1e-16) {
      continue;
    }
    segments[i] = {ToHostPoint(cur), ToHostPoint(in), ToHostPoint(out), 0};
  }
  return segments;
}

}  // namespace pexa
