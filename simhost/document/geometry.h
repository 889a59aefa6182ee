// Points, boxes and affine matrices of the page frame (y pointing up), and the exact box of a
// cubic Bezier.
#pragma once
#include <optional>

namespace simhost {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

// An axis-aligned box in the page frame: top is the largest y, bottom the smallest.
struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const Rect&) const = default;

  static Rect At(Point p) { return {p.x, p.y, p.x, p.y}; }
  void Include(Point p);
  void Include(const Rect& r);
  // Grows the box by d on every side.
  Rect Outset(double d) const { return {left - d, top + d, right + d, bottom - d}; }
};

// Grows `into` by `r`; an absent box takes r as it is.
void Unite(std::optional<Rect>& into, const Rect& r);

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const Matrix&) const = default;
  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// The exact box of the cubic p0 p1 p2 p3: its end points and the points where x or y turn.
Rect CubicBounds(Point p0, Point p1, Point p2, Point p3);

}  // namespace simhost
