// Geometry and colour measures of the older "Trap" selector: box tests, polygon tests and the
// ink density that decides which of two neighbours takes the trap. Pure except ColorDensity,
// which reads a custom colour's definition and answers "no density" on any failure.
#pragma once
#include <optional>
#include <vector>

#include "artwork/geometry/host_geometry.h"
#include "sdk/suites/ai_custom_color.h"

namespace pexa {

using TrapPoint = HostPoint;

TrapPoint CubicBezierPoint(TrapPoint p0, TrapPoint c1, TrapPoint c2, TrapPoint p3, double t);
// The gap between two boxes: the smaller of the horizontal and vertical gaps when both are
// positive, else the positive one, else 0.
double RectGap(const HostRect& a, const HostRect& b);
// Whether b comes within d of a on both axes.
bool RectsWithin(const HostRect& a, const HostRect& b, double d);
bool PointInRectTolerance(TrapPoint p, const HostRect& r, double t);
// The segment's box against the widened rectangle, then p, q and the five points at 1/6 .. 5/6.
bool SegmentNearRect(TrapPoint p, TrapPoint q, const HostRect& r, double t);
HostRect PolygonBounds(const std::vector<TrapPoint>& points);
// Even-odd crossing test; fewer than 3 points hold nothing.
bool PolygonContainsPoint(const std::vector<TrapPoint>& polygon, TrapPoint p);

double InkDensityCmyk(double c, double m, double y, double k);
double InkDensityRgb(double r, double g, double b);
std::optional<double> ColorDensity(const AICustomColorSuite* customColors, const AIColor& color);
// Same kind and every component within 0.004; custom colours by handle and tint.
bool TrapColorsEqual(const AIColor& a, const AIColor& b);

}  // namespace pexa
