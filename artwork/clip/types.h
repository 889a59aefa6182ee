// Points, paths, rectangles and option enums of the polygon library interface.
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <vector>

namespace clip {

// What a point checks its coordinates against: this policy takes every coordinate as it is.
struct AnyCoordinate {
  template <class T>
  static constexpr T Checked(T v) {
    return v;
  }
};

// A point or vector, as Clipper2's Point<T>. Every coordinate a point is built with, by a
// constructor or as an operator's result, passes Policy::Checked. Each operator computes a
// coordinate as the hand-written form would (a - b is {a.x - b.x, a.y - b.y}), so results are
// the same to the bit.
template <class T, class Policy = AnyCoordinate>
struct Point {
  T x = 0;
  T y = 0;
  constexpr Point() = default;
  constexpr Point(T x_, T y_) : x(Policy::Checked(x_)), y(Policy::Checked(y_)) {}
  // Another point type only on request: each coordinate converted, then checked as this type's.
  template <class U, class P>
  constexpr explicit Point(const Point<U, P>& p)
      : Point(static_cast<T>(p.x), static_cast<T>(p.y)) {}

  constexpr Point operator+(const Point& b) const { return {x + b.x, y + b.y}; }
  constexpr Point operator-(const Point& b) const { return {x - b.x, y - b.y}; }
  constexpr Point operator-() const { return {-x, -y}; }
  constexpr Point operator*(T s) const { return {x * s, y * s}; }
  friend constexpr Point operator*(T s, const Point& p) { return {s * p.x, s * p.y}; }
  constexpr Point operator/(T s) const { return {x / s, y / s}; }
  // Exact: a NaN coordinate never compares equal.
  friend constexpr bool operator==(const Point& a, const Point& b) = default;

  constexpr T Dot(const Point& b) const { return x * b.x + y * b.y; }
  // x*b.y - y*b.x: positive when b turns counter-clockwise from this in y-up coordinates. The
  // library's CrossProduct (measures.h) has the opposite sign.
  constexpr T Cross(const Point& b) const { return x * b.y - y * b.x; }
  constexpr T LengthSquared() const { return x * x + y * y; }
  T Length() const
    requires std::floating_point<T>
  {
    return std::hypot(x, y);
  }
};

using PointD = Point<double>;
// The integer point the library computes with, in grid steps (see the scales in range_error.h).
using Point64 = Point<int64_t>;

// A closed polygon unless said otherwise; the closing edge is implicit.
using PathD = std::vector<PointD>;
using PathsD = std::vector<PathD>;
using Path64 = std::vector<Point64>;
using Paths64 = std::vector<Path64>;

// Axis-aligned box: left = smallest x, top = smallest y, right = largest x, bottom = largest y.
// Read y through MinY() and MaxY(): the host's rectangles keep the largest y in their top.
struct RectD {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  constexpr RectD() = default;
  constexpr RectD(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  // An invalid box is inverted (left and top at the largest double, right and bottom at the
  // lowest), so that widening it by any point gives that point's box.
  constexpr explicit RectD(bool is_valid)
      : left(is_valid ? 0 : std::numeric_limits<double>::max()),
        top(is_valid ? 0 : std::numeric_limits<double>::max()),
        right(is_valid ? 0 : std::numeric_limits<double>::lowest()),
        bottom(is_valid ? 0 : std::numeric_limits<double>::lowest()) {}
  constexpr double MinY() const { return top; }
  constexpr double MaxY() const { return bottom; }
  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
  // Edges count as inside in all three; a NaN anywhere answers false.
  constexpr bool Contains(const PointD& p) const {
    return p.x >= left && right >= p.x && p.y >= top && bottom >= p.y;
  }
  constexpr bool Contains(const RectD& inner) const {
    return inner.left >= left && inner.top >= top && right >= inner.right && bottom >= inner.bottom;
  }
  constexpr bool Intersects(const RectD& b) const {
    return b.right >= left && right >= b.left && b.bottom >= top && bottom >= b.top;
  }
  // Holds no point: inverted (as InvalidRectD) or with a NaN edge. A box of no width or height
  // still holds the points of its edge.
  constexpr bool IsEmpty() const { return !(right >= left && bottom >= top); }
  friend constexpr bool operator==(const RectD& a, const RectD& b) = default;
};

inline constexpr RectD InvalidRectD = RectD(false);

enum class FillRule { EvenOdd, NonZero, Positive, Negative };
enum class ClipType { Intersection, Union, Difference };
enum class JoinType { Square, Bevel, Round, Miter };
// Polygon offsets closed paths on one side; Joined offsets both sides of a path as if closed;
// Butt, Square and Round offset open paths with that kind of cap.
enum class EndType { Polygon, Joined, Butt, Square, Round };

}  // namespace clip
