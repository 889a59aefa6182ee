// Shapes and sums shared by the polygon library tests.
#pragma once
#include <cmath>
#include <cstddef>

#include "artwork/clip/clipper.h"

namespace clip_test {

// Axis-aligned rectangle, counter-clockwise in y-up coordinates (positive area).
inline clip::PathD Rect(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

inline clip::PathD Reversed(clip::PathD path) { return clip::PathD(path.rbegin(), path.rend()); }

inline double TotalArea(const clip::PathsD& paths) {
  double sum = 0;
  for (const clip::PathD& path : paths) sum += clip::Area(path);
  return sum;
}

inline size_t VertexCount(const clip::PathsD& paths) {
  size_t n = 0;
  for (const clip::PathD& path : paths) n += path.size();
  return n;
}

// The summed lengths of the closed outlines.
inline double TotalPerimeter(const clip::PathsD& paths) {
  double sum = 0;
  for (const clip::PathD& path : paths)
    for (size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++)
      sum += std::hypot(path[i].x - path[prev].x, path[i].y - path[prev].y);
  return sum;
}

inline double TotalArea(const clip::Paths64& paths) {
  double sum = 0;
  for (const clip::Path64& path : paths) sum += clip::Area(path);
  return sum;
}

}  // namespace clip_test
