#include "artwork/geometry/contour_walk.h"

#include <algorithm>
#include <cstddef>

#include "artwork/clip/measures.h"
#include "artwork/geometry/primitives.h"
#include "core/errors.h"

namespace pexa {

double ClosedPolylineLength(const clip::PathD& poly) {
  double length = 0;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) length += PointDistance(poly[i], poly[(i + 1) % n]);
  return length;
}

clip::PointD WalkAlongClosedPolygon(const clip::PathD& poly, const ContourPosition& pos, double dist, int32_t dir) {
  const size_t n = poly.size();
  RequireOrThrow(n > 0 && pos.edge < n, "轮廓位置无效");
  size_t c = static_cast<size_t>(pos.edge);
  clip::PointD cur = LerpPoint(poly[c], poly[(c + 1) % n], pos.t);
  double remaining = std::clamp(dist, 0.0, ClosedPolylineLength(poly));
  for (size_t step = 0; step <= n; ++step) {
    const clip::PointD& vertex = dir > 0 ? poly[(c + 1) % n] : poly[c];
    const double e = PointDistance(cur, vertex);
    if (e > 4e-6 && e >= remaining) return LerpPoint(cur, vertex, remaining / e);
    // Passing over a tiny edge must not leave a negative distance, which would step back off
    // the contour on the next edge.
    remaining = std::max(0.0, remaining - e);
    cur = vertex;
    c = dir > 0 ? (c + 1) % n : (c + n - 1) % n;
  }
  return cur;
}

int32_t ContourSideSign(const clip::PathD& poly, const ContourPosition& pos, clip::PointD p, clip::PointD q) {
  const double probe = std::min(ClosedPolylineLength(poly) / 4, std::max(PointDistance(p, q) / 8, 3.2e-5));
  const clip::PointD forward = WalkAlongClosedPolygon(poly, pos, probe, +1);
  const clip::PointD backward = WalkAlongClosedPolygon(poly, pos, probe, -1);
  const clip::PointD towards_q = UnitDirection(p, q);
  const double back_score = clip::DotProduct(UnitDirection(p, backward), towards_q);
  const double forward_score = clip::DotProduct(UnitDirection(p, forward), towards_q);
  return back_score > forward_score ? 1 : -1;
}

}  // namespace pexa
