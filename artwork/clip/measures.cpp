/*
 * Computes signed areas and bounding boxes, each in one pass over the points. Two helpers do the
 * work: a shoelace sum for integer and double paths alike, and a box widened point by point.
 */
#include "artwork/clip/measures.h"

#include <cstddef>

namespace clip {
namespace {

template <typename Path>
double ShoelaceArea(const Path& path) {
  const std::size_t n = path.size();
  if (n < 3) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
    // Converted before the arithmetic, since products of large 64-bit coordinates would overflow.
    const double prev_x = static_cast<double>(path[prev].x);
    const double prev_y = static_cast<double>(path[prev].y);
    const double x = static_cast<double>(path[i].x);
    const double y = static_cast<double>(path[i].y);
    // For (0,0), (2,0), (0,2) the terms are 0, 0 and 4, giving area 2.
    sum += (prev_y + y) * (prev_x - x);
  }
  return sum * 0.5;
}

void Widen(RectD& box, const PathD& path) {
  for (const PointD& p : path) {
    if (p.x < box.left) box.left = p.x;
    if (p.x > box.right) box.right = p.x;
    if (p.y < box.top) box.top = p.y;
    if (p.y > box.bottom) box.bottom = p.y;
  }
}

}  // namespace

double Area(const PathD& path) { return ShoelaceArea(path); }
double Area(const Path64& path) { return ShoelaceArea(path); }
double Area(const PathsD& paths) {
  double area = 0;
  for (const PathD& path : paths) area += ShoelaceArea(path);
  return area;
}

RectD GetBounds(const PathD& path) {
  RectD box = InvalidRectD;
  Widen(box, path);
  return box;
}

RectD GetBounds(const PathsD& paths) {
  RectD box = InvalidRectD;
  // One box runs through the whole set, so an empty path leaves it unchanged.
  for (const PathD& path : paths) Widen(box, path);
  return box;
}

}  // namespace clip
