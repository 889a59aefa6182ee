/*
 * Supplies the measures that the trapping code decides by: distances between boxes, points and
 * segments, and the density and equality of colours. The box functions expect left not above right
 * and bottom not above top, with v growing upwards. Limits are inclusive, so boxes exactly d apart
 * still count as near.
 */
#include "prepress/legacy/trap_selector_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kColorTolerance = 0.004;

// The limit itself is excluded: 0.500 and 0.503 match, 0.500 and 0.505 do not.
bool Near(double a, double b) { return std::fabs(a - b) < kColorTolerance; }

}  // namespace

// The four weights sum to 1, so t = 0 gives p0 and t = 1 gives p3. At t = 0.5 they are 1/8, 3/8,
// 3/8 and 1/8.
TrapPoint CubicBezierPoint(TrapPoint p0, TrapPoint c1, TrapPoint c2, TrapPoint p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.h + b * c1.h + c * c2.h + d * p3.h, a * p0.v + b * c1.v + c * c2.v + d * p3.v};
}

double RectGap(const HostRect& a, const HostRect& b) {
  double gx = 0, gy = 0;
  if (b.left > a.right) gx = b.left - a.right;
  else if (a.left > b.right) gx = a.left - b.right;
  if (b.bottom > a.top) gy = b.bottom - a.top;
  else if (a.bottom > b.top) gy = a.bottom - b.top;
  if (gx <= 0 && gy <= 0) return 0;
  if (gx <= 0) return gy;
  if (gy <= 0) return gx;
  // Boxes apart by 3 across and 4 up give 3, not the diagonal 5.
  return std::min(gx, gy);
}

bool RectsWithin(const HostRect& a, const HostRect& b, double d) {
  return !(b.left > a.right + d || a.left > b.right + d || b.bottom > a.top + d || a.bottom > b.top + d);
}

bool PointInRectTolerance(TrapPoint p, const HostRect& r, double t) {
  return r.left - t <= p.h && p.h <= r.right + t && r.bottom - t <= p.v && p.v <= r.top + t;
}

bool SegmentNearRect(TrapPoint p, TrapPoint q, const HostRect& r, double t) {
  // Cheap rejection by the segment's own box. Passing it is not enough: the segment from (0, 0) to
  // (10, 10) has a box that covers a rectangle spanning 8 to 10 across and 0 to 2 up, yet the line
  // passes it by.
  if (r.left - t > std::max(p.h, q.h) || r.right + t < std::min(p.h, q.h) || r.bottom - t > std::max(p.v, q.v) ||
      r.top + t < std::min(p.v, q.v))
    return false;
  if (PointInRectTolerance(p, r, t) || PointInRectTolerance(q, r, t)) return true;
  for (int i = 1; i <= 5; ++i) {
    const double f = i / 6.0;
    if (PointInRectTolerance({p.h + (q.h - p.h) * f, p.v + (q.v - p.v) * f}, r, t)) return true;
  }
  return false;
}

HostRect PolygonBounds(const std::vector<TrapPoint>& points) {
  // Starts inside out so that the first point replaces all four sides. An empty list returns this
  // inverted box, which RectsWithin reports as near to no ordinary box.
  HostRect r{1e30, -1e30, -1e30, 1e30};  // left, top, right, bottom
  for (const TrapPoint& p : points) {
    r.left = std::min(r.left, p.h);
    r.right = std::max(r.right, p.h);
    r.top = std::max(r.top, p.v);
    r.bottom = std::min(r.bottom, p.v);
  }
  return r;
}

bool PolygonContainsPoint(const std::vector<TrapPoint>& polygon, TrapPoint p) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const TrapPoint& a = polygon[i];
    const TrapPoint& b = polygon[j];
    // The first test passes just when the two ends lie on different sides of p.v, so the division
    // never meets a zero height. For a square from 0 to 10 and the point (5, 5), the right side
    // crosses at 10 and flips the state, the left side at 0 does not: inside.
    if ((a.v > p.v) != (b.v > p.v) && p.h < (b.h - a.h) * (p.v - a.v) / (b.v - a.v) + a.h) inside = !inside;
  }
  return inside;
}

double InkDensityCmyk(double c, double m, double y, double k) { return 0.61 * c + 0.76 * m + 0.16 * y + 1.7 * k; }

// White gives 0 and black 1.7, the same as full black ink in InkDensityCmyk, so colours of
// different kinds can be ranked together.
double InkDensityRgb(double r, double g, double b) { return 1.7 * (1 - (0.3 * r + 0.59 * g + 0.11 * b)); }

// An empty result makes AddTrapCandidate drop the path, so candidates carry one of the four colour
// kinds handled here.
std::optional<double> ColorDensity(const AICustomColorSuite* customColors, const AIColor& color) {
  switch (color.kind) {
    case kGrayColor:
      return 1.7 * color.c.g.gray;
    case kFourColor:
      return InkDensityCmyk(color.c.f.cyan, color.c.f.magenta, color.c.f.yellow, color.c.f.black);
    case kThreeColor:
      return InkDensityRgb(color.c.rgb.red, color.c.rgb.green, color.c.rgb.blue);
    case kCustomColor: {
      if (color.c.c.color == nullptr) return std::nullopt;
      AICustomColor definition{};
      if (HostCall(customColors, &AICustomColorSuite::GetCustomColor, color.c.c.color, &definition) != kNoErr)
        return std::nullopt;
      const double* v = definition.values;
      double full = 0;
      if (definition.kind == kCustomFourColor) full = InkDensityCmyk(v[0], v[1], v[2], v[3]);
      else if (definition.kind == kCustomThreeColor) full = InkDensityRgb(v[0], v[1], v[2]);
      else if (definition.kind == kCustomLabColor) full = 1.7 * (1 - v[0] / 100);
      else return std::nullopt;
      // A tint of 0 keeps the full density and 0.5 halves it; the clamp holds odd tints within
      // that scale.
      return full * std::clamp(1 - color.c.c.tint, 0.0, 1.0);
    }
    default:
      return std::nullopt;
  }
}

bool TrapColorsEqual(const AIColor& a, const AIColor& b) {
  // Colours of different kinds count as different even when they look alike, so such neighbours
  // get a trap.
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case kGrayColor:
      return Near(a.c.g.gray, b.c.g.gray);
    case kFourColor:
      return Near(a.c.f.cyan, b.c.f.cyan) && Near(a.c.f.magenta, b.c.f.magenta) && Near(a.c.f.yellow, b.c.f.yellow) &&
             Near(a.c.f.black, b.c.f.black);
    case kThreeColor:
      return Near(a.c.rgb.red, b.c.rgb.red) && Near(a.c.rgb.green, b.c.rgb.green) && Near(a.c.rgb.blue, b.c.rgb.blue);
    case kCustomColor:
      return a.c.c.color == b.c.c.color && Near(a.c.c.tint, b.c.c.tint);
    default:
      return false;
  }
}

}  // namespace pexa
