#include "artwork/geometry/curve_proximity.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pexa {
namespace {

clip::PointD Minus(clip::PointD a, clip::PointD b) { return {a.x - b.x, a.y - b.y}; }

// Whether the control polygons lie more than tol apart across the normal of this chord.
bool SeparatedAcross(clip::PointD chord, const CubicBezier& a, const CubicBezier& b, double tol) {
  const clip::PointD normal{-chord.y, chord.x};
  const clip::PointD pa[4] = {a.p0, a.c1, a.c2, a.p3};
  const clip::PointD pb[4] = {b.p0, b.c1, b.c2, b.p3};
  double min_a = 0, max_a = 0;
  const double s = clip::DotProduct(Minus(b.p0, a.p0), normal);
  double min_b = s, max_b = s;
  for (int i = 1; i < 4; ++i) {
    const double va = clip::DotProduct(Minus(pa[i], a.p0), normal);
    const double vb = clip::DotProduct(Minus(pb[i], a.p0), normal);
    min_a = std::min(min_a, va);
    max_a = std::max(max_a, va);
    min_b = std::min(min_b, vb);
    max_b = std::max(max_b, vb);
  }
  return std::max(min_b - max_a, min_a - max_b) > tol * std::hypot(normal.x, normal.y);
}

double LargerSide(const clip::RectD& box) {
  return std::max(box.right - box.left, box.bottom - box.top);
}

std::pair<CubicBezier, CubicBezier> Halves(const CubicBezier& c) {
  const clip::PointD m01 = LerpPoint(c.p0, c.c1, 0.5);
  const clip::PointD m12 = LerpPoint(c.c1, c.c2, 0.5);
  const clip::PointD m23 = LerpPoint(c.c2, c.p3, 0.5);
  const clip::PointD m012 = LerpPoint(m01, m12, 0.5);
  const clip::PointD m123 = LerpPoint(m12, m23, 0.5);
  const clip::PointD m = LerpPoint(m012, m123, 0.5);
  return {{c.p0, m01, m012, m}, {m, m123, m23, c.p3}};
}

}  // namespace

bool CurvesComeClose(const CubicBezier& a, const CubicBezier& b, double tol, int32_t& budget) {
  const clip::RectD box_a = ControlPointBounds(a);
  const clip::RectD box_b = ControlPointBounds(b);
  clip::RectD grown_a = box_a;
  if (!BoxesOverlap(InflateBox(grown_a, tol), box_b)) return false;

  if (SeparatedAcross(Minus(a.p3, a.p0), a, b, tol)) return false;
  if (SeparatedAcross(Minus(b.p3, b.p0), a, b, tol)) return false;

  const double size_a = LargerSide(box_a);
  const double size_b = LargerSide(box_b);
  --budget;
  if (budget <= 0) return true;
  if (tol >= std::max(size_a, size_b)) return true;

  const bool halve_a = size_a >= size_b;
  const CubicBezier& whole = halve_a ? b : a;
  const auto [first, second] = Halves(halve_a ? a : b);
  if (CurvesComeClose(first, whole, tol, budget)) return true;
  return CurvesComeClose(second, whole, tol, budget);
}

}  // namespace pexa
