// The host's own geometry records and the operations on them.
#pragma once
#include <cstdint>

#include "artwork/geometry/primitives.h"
#include "sdk/ai_geometry.h"

namespace pexa {

using HostPoint = AIRealPoint;            // h, v
using HostRect = AIRealRect;              // y up: top >= bottom when normalised
using HostMatrix = AIRealMatrix;          // (x, y) -> (a*x + c*y + tx, b*x + d*y + ty)
using HostPathSegment = AIPathSegment;    // anchor, in and out handles, corner flag

// The host's y-up rectangle read by which way y points: its top is the largest y, its bottom
// the smallest (clip::RectD keeps them the other way round).
inline double MinY(const HostRect& r) { return r.bottom; }
inline double MaxY(const HostRect& r) { return r.top; }

// Between our points and the host's point record: x and y are its h and v, unchanged. A scene
// point made from a host point is range-checked as every scene point is.
template <class Point = clip::PointD>
Point PointFromHost(HostPoint p) {
  return Point(p.h, p.v);
}
template <class Policy>
HostPoint ToHostPoint(const clip::Point<double, Policy>& p) {
  return {p.x, p.y};
}

Vec2 Vec2FromPair(HostPoint p);

// The y-up rectangle read as a box: its bottom is the box's smallest y.
clip::RectD BoxFromHostRect(HostRect r);

HostRect NormalizeHostRect(HostRect r);
HostRect UnionHostRects(HostRect a, HostRect b);
// Edges count as inside; a NaN anywhere answers false.
bool HostRectContains(HostRect outer, HostRect inner);

// Moves the matrix's origin by a whole number of its own units along its axes.
HostMatrix TranslateMatrixByPixelOffset(HostMatrix m, int32_t dx, int32_t dy);

}  // namespace pexa
