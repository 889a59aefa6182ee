// Turning curves into points and tidying closed polygons: adaptive flattening, Douglas-Peucker
// simplification, arc-length smoothing and quick smooth host segments. Polygons are closed; the
// closing edge is implicit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"

namespace pexa {

inline constexpr int32_t kCurveDepthLimit = 23;
inline constexpr size_t kMaxFlattenPoints = 2000000;

// Appends the end point of every final piece of the cubic, in curve order; the caller has appended
// p0. A piece is final when its control points lie within tol of its chord or at depth 24. Throws
// "铺底曲线过于复杂，请分批处理" when a call finds more than kMaxFlattenPoints points in out.
void FlattenCubic(clip::PointD p0, clip::PointD c1, clip::PointD c2, clip::PointD p3, double tol,
                  clip::PathD& out, int32_t depth = 0);

// Douglas-Peucker on a closed polygon, anchored at point 0 and the point farthest from it. A point
// exactly tol from its chord is dropped. Four points or fewer, or a result of fewer than three,
// give the input back.
clip::PathD SimplifyClosedPolygon(const clip::PathD& poly, double tol);

// What smoothing needs of the outline: perimeter, cumulative edge lengths and cumulative first
// moments about poly[0], each with n + 1 entries.
struct SmoothingContext {
  double perimeter = 0;
  std::vector<double> cum;
  const clip::PathD* poly = nullptr;
  size_t n = 0;
  std::vector<clip::PointD> mom;
};

// M(s): the integral of (position - poly[0]) over arc length from poly[0] to s, continued
// periodically so that negative and past-the-end positions wrap.
clip::PointD ArcMomentAt(const SmoothingContext& context, double s);

// Moves every vertex to the mean position of the outline over [s - w, s + w] of arc length,
// w at most a sixteenth of the perimeter. Vertices beside an edge longer than 2 w stay put.
clip::PathD SmoothClosedPolygon(const clip::PathD& poly, double w);

// One host segment per point: smooth handles, along prev-to-next and a third of the shorter edge
// long, at vertices turning less than cosLimit allows and whose handles stray at most tol from
// their edges (with clamp, handles that stray further are shortened instead); corners elsewhere.
std::vector<HostPathSegment> SmoothPolygonToSegments(const clip::PathD& poly, double tol,
                                                     bool clamp, double cosLimit);

}  // namespace pexa
