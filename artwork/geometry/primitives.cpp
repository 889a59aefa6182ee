#include "artwork/geometry/primitives.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

// Every member is compiled here for both point types of this header, used or not.
template struct clip::Point<double, pexa::Vec2Coordinates>;
template struct clip::Point<double, pexa::SceneCoordinates>;

namespace pexa {

// Written so that NaN fails too.
double SceneCoordinates::Checked(double v) {
  if (!(std::fabs(v) <= kMaxSceneCoordinate)) RequireOrThrow(false, "Numeric result out of range");
  return v;
}

Vec2 SubtractVec2(Vec2 a, Vec2 b) { return a - b; }

Vec2 MidpointVec2(Vec2 a, Vec2 b) { return (a + b) * 0.5; }

double LengthSquaredVec2(Vec2 v) { return v.LengthSquared(); }

double CrossProduct(Vec2 a, Vec2 b) { return a.Cross(b); }

double CrossProduct(clip::PointD a, clip::PointD b) { return a.Cross(b); }

double DistanceToSegmentVec2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const Vec2 from_a = p - a;
  const double length_squared = d.LengthSquared();
  double t = 0;
  if (length_squared != 0) t = from_a.Dot(d) / length_squared;
  if (t > 1) t = 1;
  if (t < 0) t = 0;
  return (from_a - t * d).Length();
}

ScenePoint AddScenePoints(ScenePoint a, ScenePoint b) { return a + b; }

ScenePoint SubtractScenePoints(ScenePoint a, ScenePoint b) { return a - b; }

ScenePoint ScaleScenePoint(ScenePoint p, double s) { return p * s; }

double ScenePointLength(ScenePoint p) { return p.Length(); }

bool PointsEqual(clip::PointD a, clip::PointD b) { return a == b; }

double PointDistance(clip::PointD a, clip::PointD b) { return (b - a).Length(); }

double PointDistanceSquared(clip::PointD a, clip::PointD b) { return (a - b).LengthSquared(); }

clip::PointD LerpPoint(clip::PointD a, clip::PointD b, double t) { return a + (b - a) * t; }

clip::PointD UnitDirection(clip::PointD a, clip::PointD b) {
  const double length = PointDistance(a, b);
  if (length <= 4e-6) return {0, 0};
  return (b - a) / length;
}

clip::PointD UnitVector(clip::PointD v) {
  const double length = v.Length();
  if (!(length > 0)) return {0, 0};
  const double inverse = 1 / length;
  // A subnormal length has no finite inverse; dividing still gives the unit vector.
  if (std::isinf(inverse)) return v / length;
  return v * inverse;
}

double DistanceToSegmentSquared(clip::PointD p, clip::PointD a, clip::PointD b) {
  const double length_squared = PointDistanceSquared(a, b);
  if (length_squared < 1e-24) return PointDistanceSquared(p, a);
  double t = (p - a).Dot(b - a) / length_squared;
  t = std::min(1.0, t);
  t = std::max(0.0, t);
  return PointDistanceSquared(p, LerpPoint(a, b, t));
}

double MaxOf(double a, double b) { return a > b ? a : b; }

double MinOf(double a, double b) { return a < b ? a : b; }

double RoundToMillionths(double x) {
  const double scaled = x * 1000000.0;
  // Beyond about 1.8e302 the product overflows; such values have no fraction left to round.
  if (std::isinf(scaled) && std::isfinite(x)) return x;
  return std::round(scaled) / 1000000.0;
}

bool BoxesOverlap(const clip::RectD& a, const clip::RectD& b) { return a.Intersects(b); }

bool BoxContainsPoint(const clip::RectD& box, clip::PointD p) { return box.Contains(p); }

bool BoxContainsBox(const clip::RectD& outer, const clip::RectD& inner) {
  return outer.Contains(inner);
}

bool SegmentIntersectsBox(const clip::RectD& box, clip::PointD p0, clip::PointD p1) {
  const clip::PointD d = p1 - p0;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {p0.x - box.left, box.right - p0.x, p0.y - box.MinY(), box.MaxY() - p0.y};
  double t0 = 0;
  double t1 = 1;
  for (int i = 0; i < 4; ++i) {
    // NaN compares false everywhere; it must not pass for "meets the box".
    if (p[i] == 0) {
      if (!(q[i] >= 0)) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (std::isnan(r)) return false;
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  return true;
}

clip::RectD InflateBox(clip::RectD& box, double m) {
  box.left -= m;
  box.top -= m;
  box.right += m;
  box.bottom += m;
  return box;
}

clip::RectD UnionBoxes(const clip::RectD& a, const clip::RectD& b) {
  return {std::min(a.left, b.left), std::min(a.MinY(), b.MinY()), std::max(a.right, b.right),
          std::max(a.MaxY(), b.MaxY())};
}

clip::RectD BoxFromPoints(clip::PointD p, clip::PointD q) {
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

bool IsSolidColorKind(int32_t kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 5; }

}  // namespace pexa
