// Points, paths, rectangles and option enums of the polygon library interface.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace clip {

struct PointD {
  double x = 0;
  double y = 0;
  constexpr PointD() = default;
  constexpr PointD(double x_, double y_) : x(x_), y(y_) {}
  constexpr PointD operator+(const PointD& b) const { return {x + b.x, y + b.y}; }
  constexpr PointD operator-(const PointD& b) const { return {x - b.x, y - b.y}; }
  constexpr PointD operator-() const { return {-x, -y}; }
  friend constexpr bool operator==(const PointD& a, const PointD& b) = default;
};

// The integer point the library computes with, in grid steps (see the scales in range_error.h).
struct Point64 {
  int64_t x = 0;
  int64_t y = 0;
  constexpr Point64() = default;
  constexpr Point64(int64_t x_, int64_t y_) : x(x_), y(y_) {}
  friend constexpr bool operator==(const Point64& a, const Point64& b) = default;
};

// A closed polygon unless said otherwise; the closing edge is implicit.
using PathD = std::vector<PointD>;
using PathsD = std::vector<PathD>;
using Path64 = std::vector<Point64>;
using Paths64 = std::vector<Path64>;

// Axis-aligned box: left = smallest x, top = smallest y, right = largest x, bottom = largest y.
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
  constexpr double Width() const { return right - left; }
  constexpr double Height() const { return bottom - top; }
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
