// Area, bounds and vector products of the polygon library interface.
#pragma once
#include "artwork/clip/types.h"

namespace clip {

// Signed shoelace area: positive for a counter-clockwise polygon in y-up coordinates
// (the orientation of outer polygons in the library's results); 0 below three points.
double Area(const PathD& path);
double Area(const Path64& path);

// Bounds of the points; an empty path (or set) gives InvalidRectD. NaN coordinates are skipped.
RectD GetBounds(const PathD& path);
RectD GetBounds(const PathsD& paths);

inline double DotProduct(const PointD& a, const PointD& b) { return a.x * b.x + a.y * b.y; }
// The library's sign: a.y*b.x - b.y*a.x, the negative of the usual a.x*b.y - a.y*b.x.
inline double CrossProduct(const PointD& a, const PointD& b) { return a.y * b.x - b.y * a.x; }

}  // namespace clip
