// Area, bounds and vector products of the polygon library interface.
#pragma once
#include "artwork/clip/types.h"

namespace clip {

// Signed shoelace area: positive for a counter-clockwise polygon in y-up coordinates
// (the orientation of outer polygons in the library's results); 0 below three points.
double Area(const PathD& path);
double Area(const Path64& path);
// The sum of the paths' signed areas: holes, wound the other way, count against their outers.
double Area(const PathsD& paths);

// Bounds of the points; an empty path (or set) gives InvalidRectD. NaN coordinates are skipped.
RectD GetBounds(const PathD& path);
RectD GetBounds(const PathsD& paths);

inline double DotProduct(const PointD& a, const PointD& b) { return a.Dot(b); }
// The library's sign: a.y*b.x - b.y*a.x, the negative of the usual a.Cross(b). Written as
// b.Cross(a), which is that expression term for term (a.Cross(b) negated would turn +0 to -0).
inline double CrossProduct(const PointD& a, const PointD& b) { return b.Cross(a); }

}  // namespace clip
