// Walking along closed contours and telling which way along them leads away from a point.
#pragma once
#include <cstdint>

#include "artwork/clip/types.h"

namespace pexa {

// A position on one polygon of a contour set, as a nearest-point search finds it: on the edge
// from point `edge` to point edge + 1 (cyclically), a fraction t along it.
struct ContourPosition {
  uint64_t contour = 0;
  uint64_t edge = 0;
  double t = 0;
  double distanceSquared = 0;  // of the searched point
};

// Perimeter, the closing edge included.
double ClosedPolylineLength(const clip::PathD& poly);

// The point dist along the polygon from pos, forwards (dir > 0) or backwards. The distance is
// clamped to [0, perimeter]; edges of 4e-6 or less are passed over whole (ending at their far
// vertex when the distance runs out on one), and a polygon made of such edges only gives the
// last vertex reached. Throws "轮廓位置无效" for an empty polygon or
// an edge index outside it.
clip::PointD WalkAlongClosedPolygon(const clip::PathD& poly, const ContourPosition& pos, double dist, int32_t dir);

// +1 when q lies backwards along the contour from p (the point at pos), so that walking forwards
// leads away from q; else -1. Throws as WalkAlongClosedPolygon does.
int32_t ContourSideSign(const clip::PathD& poly, const ContourPosition& pos, clip::PointD p, clip::PointD q);

}  // namespace pexa
