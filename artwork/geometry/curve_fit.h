// Fitting dense closed polygons with cubic spans that follow them within a tolerance, keeping
// corners and axis extremes as anchors and straightening curves that would crowd one another.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/geometry/cubic.h"
#include "artwork/geometry/host_geometry.h"
#include "artwork/geometry/primitives.h"

namespace pexa {

// One fitted piece: the cubic from points[first] to points[last] replacing edges first..last-1.
struct CurveFitSpan {
  uint64_t first = 0;
  uint64_t last = 0;
  clip::PointD c1;
  clip::PointD c2;
  // Set by the crowding check: emit points first+1..last as plain anchors instead of the curve.
  bool straight = false;

  bool CoversSeveralEdges() const { return first + 1 < last; }
};

// The fit of one closed polygon. When there are spans, points ends with a copy of points[0]
// (index n), and the spans run consecutively from 0 to n.
struct CurveFit {
  clip::PathD points;
  std::vector<CurveFitSpan> spans;
};

// Per vertex during a fit: unit directions into and out of it, and whether a span must end here.
struct VertexTangent {
  clip::PointD tin;
  clip::PointD tout;
  bool breakpoint = false;
};

// The signed position of x along an unnormalised direction.
struct ProjectAlong {
  clip::PointD origin;
  clip::PointD direction;
  double operator()(clip::PointD x) const {
    return (x - origin).Dot(direction);
  }
};

CubicBezier SpanCubic(const clip::PathD& points, const CurveFitSpan& span);

// One list of host segments per polygon, in order. Fewer than 3 points give no segments. Throws
// FlattenCubic's "铺底曲线过于复杂，请分批处理" when a span test would flatten too many points.
std::vector<std::vector<HostPathSegment>> FitClosedPathsToCurves(const clip::PathsD& polygons,
                                                                 double tol, bool smooth);

CurveFit FitCurvesToPolygon(const clip::PathD& poly, double tol, bool smooth);

// Whether edge i is much longer than its two neighbours on either side and turns noticeably at
// one of its ends. lens[i] is the length of the edge from points[i] to points[i + 1].
bool IsDominantEdge(const std::vector<double>& lens, uint64_t n, const clip::PathD& points,
                    double tol, uint64_t i);

// Appends the spans fitted over points a..b (a < b), halving the range until each follows.
void FitCurveSpan(const clip::PathD& points, const std::vector<VertexTangent>& records, uint64_t a,
                  uint64_t b, double tol, std::vector<CurveFitSpan>& spans);

// Whether the cubic (points[a], c1, c2, points[b]) and the polygon points a..b walk along the
// chord together within 0.8 tol, both advancing strictly.
bool SpanFollowsPolygon(const clip::PathD& points, uint64_t a, uint64_t b, clip::PointD c1,
                        clip::PointD c2, double tol);

// Marks straight every pair of curved spans, of one fit or of two, that come too close.
void StraightenCrowdedSpans(std::vector<CurveFit>& fits, double tol);

// For span B directly after span A: whether A lies wholly behind, and B wholly ahead of, the line
// through their shared anchor across the mean direction there.
bool AdjacentSpansSeparated(const CurveFit& fit, const CurveFitSpan& a, const CurveFitSpan& b);

std::vector<HostPathSegment> CurveFitToSegments(const CurveFit& fit);

}  // namespace pexa
