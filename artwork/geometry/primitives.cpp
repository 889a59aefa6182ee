#include "artwork/geometry/primitives.h"

#include <cmath>

namespace pexa {

Vec2 SubtractVec2(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

Vec2 MidpointVec2(Vec2 a, Vec2 b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

double LengthSquaredVec2(Vec2 v) { return v.x * v.x + v.y * v.y; }

double CrossProduct(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

double DistanceToSegmentVec2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = SubtractVec2(b, a);
  const double length_squared = LengthSquaredVec2(d);
  double t = 0;
  if (length_squared != 0) t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length_squared;
  if (t > 1) t = 1;
  if (t < 0) t = 0;
  return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
}

double MaxOf(double a, double b) { return a > b ? a : b; }

double MinOf(double a, double b) { return a < b ? a : b; }

double RoundToMillionths(double x) {
  const double scaled = x * 1000000.0;
  // Beyond about 1.8e302 the product overflows; such values have no fraction left to round.
  if (std::isinf(scaled) && std::isfinite(x)) return x;
  return std::round(scaled) / 1000000.0;
}

bool IsSolidColorKind(int32_t kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 5; }

}  // namespace pexa
