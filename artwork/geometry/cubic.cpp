/*
 * Evaluates cubics coordinate by coordinate and derives boxes from them. CubicBounds runs the
 * one-axis solver on x and on y, and CubicListBounds joins those exact boxes, while the
 * control-point boxes skip root solving and may be larger. Halving and the box-to-cubic conversion
 * produce new segments in travel order, each starting where the one before it ends.
 */
#include "artwork/geometry/cubic.h"

#include <cmath>

namespace pexa {

double CubicCoordinate(double a, double b, double c, double d, double t) {
  const double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

int CubicAxisExtent(double p0, double p1, double p2, double p3, double& min, double& max) {
  min = MinOf(p0, p3);
  max = MaxOf(p0, p3);
  // The derivative over 3 is A t^2 + B t + C.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  double roots[2];
  int count = 0;
  // A vanishing quadratic term leaves a linear derivative. For values 0, 1, 1, 0 this gives a = 0,
  // b = -2, c = 1 and the root 0.5, where the curve reaches 0.75, so the range is 0 to 0.75
  // although the controls reach 1.
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) >= 1e-12) roots[count++] = -c / b;
  } else {
    const double discriminant = b * b - 4 * a * c;
    if (discriminant >= 0) {
      const double root = std::sqrt(discriminant);
      roots[count++] = (root - b) / (2 * a);
      roots[count++] = (-b - root) / (2 * a);
    }
  }
  for (int i = 0; i < count; ++i) {
    const double t = roots[i];
    // The ends are in the range already, and a root outside (0, 1) is not on the segment. Such
    // roots still count in the return value.
    if (!(t > 0 && t < 1)) continue;
    const double v = CubicCoordinate(p0, p1, p2, p3, t);
    min = MinOf(min, v);
    max = MaxOf(max, v);
  }
  return count;
}

namespace {

template <class Point>
clip::RectD BoxOfFourPoints(const BasicCubicBezier<Point>& curve) {
  const Point points[4] = {curve.p0, curve.c1, curve.c2, curve.p3};
  clip::RectD box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    box.left = MinOf(box.left, p.x);
    box.top = MinOf(box.top, p.y);
    box.right = MaxOf(box.right, p.x);
    box.bottom = MaxOf(box.bottom, p.y);
  }
  return box;
}

}  // namespace

clip::RectD CubicBounds(const CubicBezierVec2& curve) {
  clip::RectD box;
  CubicAxisExtent(curve.p0.x, curve.c1.x, curve.c2.x, curve.p3.x, box.left, box.right);
  CubicAxisExtent(curve.p0.y, curve.c1.y, curve.c2.y, curve.p3.y, box.top, box.bottom);
  return box;
}

clip::RectD CubicListBounds(const std::vector<CubicBezierVec2>& curves) {
  if (curves.empty()) return clip::InvalidRectD;
  clip::RectD box = CubicBounds(curves.front());
  for (size_t i = 1; i < curves.size(); ++i) box = UnionBoxes(box, CubicBounds(curves[i]));
  return box;
}

clip::RectD CubicControlBounds(const CubicBezierVec2& curve) { return BoxOfFourPoints(curve); }

clip::RectD ControlPointBounds(const CubicBezier& curve) { return BoxOfFourPoints(curve); }

// For one coordinate running 0, 0, 1, 1 the halves are 0, 0, 0.25, 0.5 and 0.5, 0.75, 1, 1. Both
// hold the same m, so they meet without a gap.
std::pair<CubicBezier, CubicBezier> HalveCubic(const CubicBezier& c) {
  const clip::PointD m01 = LerpPoint(c.p0, c.c1, 0.5);
  const clip::PointD m12 = LerpPoint(c.c1, c.c2, 0.5);
  const clip::PointD m23 = LerpPoint(c.c2, c.p3, 0.5);
  const clip::PointD m012 = LerpPoint(m01, m12, 0.5);
  const clip::PointD m123 = LerpPoint(m12, m23, 0.5);
  const clip::PointD m = LerpPoint(m012, m123, 0.5);
  return {{c.p0, m01, m012, m}, {m, m123, m23, c.p3}};
}

void AppendBoxEdgesAsCubics(const clip::RectD& box, std::vector<CubicBezierVec2>& out) {
  const Vec2 corners[4] = {{box.left, box.MinY()},
                           {box.right, box.MinY()},
                           {box.right, box.MaxY()},
                           {box.left, box.MaxY()}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 from = corners[i];
    // The modulo joins the last corner back to the first, which closes the outline.
    const Vec2 to = corners[(i + 1) % 4];
    out.push_back({from, from, to, to});
  }
}

}  // namespace pexa
