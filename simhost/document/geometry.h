// Points, boxes and affine matrices of the page frame (y pointing up), and the exact box of a
// cubic Bezier.
#pragma once
#include <cmath>
#include <optional>

namespace simhost {

// A point or vector. Each operator computes a coordinate as the hand-written form would
// (a - b is {a.x - b.x, a.y - b.y}).
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;

  Point operator+(Point b) const { return {x + b.x, y + b.y}; }
  Point operator-(Point b) const { return {x - b.x, y - b.y}; }
  Point operator-() const { return {-x, -y}; }
  Point operator*(double s) const { return {x * s, y * s}; }
  friend Point operator*(double s, Point p) { return {s * p.x, s * p.y}; }
  Point operator/(double s) const { return {x / s, y / s}; }
  double Dot(Point b) const { return x * b.x + y * b.y; }
  // Positive when b turns counter-clockwise from this.
  double Cross(Point b) const { return x * b.y - y * b.x; }
  double Length() const { return std::hypot(x, y); }
};

// An axis-aligned box in the page frame: top is the largest y, bottom the smallest. Read y
// through MinY() and MaxY() rather than guess from the names.
struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool operator==(const Rect&) const = default;

  double MinY() const { return bottom; }
  double MaxY() const { return top; }
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }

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
