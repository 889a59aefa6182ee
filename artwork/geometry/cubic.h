// Cubic Bezier segments: evaluation and exact extents.
#pragma once
#include <utility>
#include <vector>

#include "artwork/geometry/primitives.h"

namespace pexa {

// One cubic segment: start anchor, two control points, end anchor. A straight edge has its
// control points on its ends.
template <class Point>
struct BasicCubicBezier {
  Point p0;
  Point c1;
  Point c2;
  Point p3;
};
using CubicBezier = BasicCubicBezier<clip::PointD>;  // prepress geometry
using CubicBezierVec2 = BasicCubicBezier<Vec2>;      // selection tools

// One coordinate of a cubic at t, in Bernstein form.
double CubicCoordinate(double a, double b, double c, double d, double t);

// Exact range of one coordinate over t in [0, 1]. Returns how many roots of the derivative it found
// (0, 1 or 2), inside [0, 1] or not.
int CubicAxisExtent(double p0, double p1, double p2, double p3, double& min, double& max);

// Exact box of the curve.
clip::RectD CubicBounds(const CubicBezierVec2& curve);
// Union of the exact boxes; an empty list gives the inverted, invalid box.
clip::RectD CubicListBounds(const std::vector<CubicBezierVec2>& curves);
// Box of the four points, never smaller than the exact box.
clip::RectD CubicControlBounds(const CubicBezierVec2& curve);
clip::RectD ControlPointBounds(const CubicBezier& curve);

// The curve split at t = 0.5 (de Casteljau): the half from p0, then the half to p3.
std::pair<CubicBezier, CubicBezier> HalveCubic(const CubicBezier& curve);

// Appends the box's four edges as straight segments, from (left, MinY) round to (left, MaxY).
void AppendBoxEdgesAsCubics(const clip::RectD& box, std::vector<CubicBezierVec2>& out);

}  // namespace pexa
