/*
 * Decides closeness by elimination: cheap box and separating-axis tests reject pairs that are
 * clearly apart, and the undecided ones are halved and tried again. The first close pair of pieces
 * ends the search.
 */
#include "artwork/geometry/curve_proximity.h"

#include <algorithm>
#include <cmath>

namespace pexa {
namespace {

// Whether the control polygons lie more than tol apart across the normal of this chord.
bool SeparatedAcross(clip::PointD chord, const CubicBezier& a, const CubicBezier& b, double tol) {
  const clip::PointD normal{-chord.y, chord.x};
  const clip::PointD pa[4] = {a.p0, a.c1, a.c2, a.p3};
  const clip::PointD pb[4] = {b.p0, b.c1, b.c2, b.p3};
  double min_a = 0, max_a = 0;
  // Projections are measured from a.p0, which is therefore 0 itself. A zero-length chord gives a
  // zero normal, and the pair counts as not separated.
  const double s = clip::DotProduct(b.p0 - a.p0, normal);
  double min_b = s, max_b = s;
  for (int i = 1; i < 4; ++i) {
    const double va = clip::DotProduct(pa[i] - a.p0, normal);
    const double vb = clip::DotProduct(pb[i] - a.p0, normal);
    min_a = std::min(min_a, va);
    max_a = std::max(max_a, va);
    min_b = std::min(min_b, vb);
    max_b = std::max(max_b, vb);
  }
  // With a over 0 to 2 and b over 5 to 6 the gap is 3. The normal is not of unit length, so tol is
  // scaled to match.
  return std::max(min_b - max_a, min_a - max_b) > tol * normal.Length();
}

double LargerSide(const clip::RectD& box) {
  return std::max(box.Width(), box.Height());
}

}  // namespace

bool CurvesComeClose(const CubicBezier& a, const CubicBezier& b, double tol, int32_t& budget) {
  const clip::RectD box_a = ControlPointBounds(a);
  const clip::RectD box_b = ControlPointBounds(b);
  clip::RectD grown_a = box_a;
  if (!BoxesOverlap(InflateBox(grown_a, tol), box_b)) return false;

  if (SeparatedAcross(a.p3 - a.p0, a, b, tol)) return false;
  if (SeparatedAcross(b.p3 - b.p0, a, b, tol)) return false;

  const double size_a = LargerSide(box_a);
  const double size_b = LargerSide(box_b);
  --budget;
  if (budget <= 0) return true;
  if (tol >= std::max(size_a, size_b)) return true;

  const bool halve_a = size_a >= size_b;
  const CubicBezier& whole = halve_a ? b : a;
  const auto [first, second] = HalveCubic(halve_a ? a : b);
  // The second half gets only the budget the first one left.
  if (CurvesComeClose(first, whole, tol, budget)) return true;
  return CurvesComeClose(second, whole, tol, budget);
}

}  // namespace pexa
