#include "simhost/document/geometry.h"

#include <algorithm>
#include <cmath>

namespace simhost {

void Rect::Include(Point p) {
  left = std::min(left, p.x);
  right = std::max(right, p.x);
  bottom = std::min(bottom, p.y);
  top = std::max(top, p.y);
}

void Rect::Include(const Rect& r) {
  left = std::min(left, r.left);
  right = std::max(right, r.right);
  bottom = std::min(bottom, r.bottom);
  top = std::max(top, r.top);
}

void Unite(std::optional<Rect>& into, const Rect& r) {
  if (into)
    into->Include(r);
  else
    into = r;
}

namespace {

double CubicAt(double p0, double p1, double p2, double p3, double t) {
  double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Calls `turn` with each t in (0, 1) where the coordinate's derivative vanishes.
template <class F>
void Turns(double p0, double p1, double p2, double p3, F turn) {
  // B'(t) / 3 = a t^2 + b t + c
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  auto inside = [&](double t) {
    if (t > 0 && t < 1) turn(t);
  };
  double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
  if (!(scale > 0) || !std::isfinite(scale)) return;
  if (std::fabs(a) <= 1e-12 * scale) {
    if (b != 0) inside(-c / b);
    return;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  // The stable form of the two roots: no cancellation between b and the root of disc.
  double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  inside(q / a);
  if (q != 0) inside(c / q);
}

}  // namespace

Rect CubicBounds(Point p0, Point p1, Point p2, Point p3) {
  Rect r = Rect::At(p0);
  r.Include(p3);
  Turns(p0.x, p1.x, p2.x, p3.x, [&](double t) {
    double x = CubicAt(p0.x, p1.x, p2.x, p3.x, t);
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
  });
  Turns(p0.y, p1.y, p2.y, p3.y, [&](double t) {
    double y = CubicAt(p0.y, p1.y, p2.y, p3.y, t);
    r.bottom = std::min(r.bottom, y);
    r.top = std::max(r.top, y);
  });
  return r;
}

}  // namespace simhost
