// Offsetting of double-precision paths through the integer offsetter.
#pragma once
#include "artwork/clip/offset.h"
#include "artwork/clip/range_error.h"

namespace clip {

// Grows (delta > 0) or shrinks the paths by delta artwork units, with coordinates scaled by
// 10^precision. arc_tolerance is in artwork units (0: 1/500 of delta). A zero delta gives the
// paths back unchanged. Throws kPrecisionError, or kRangeError when a coordinate or a result
// does not fit once scaled.
PathsD InflatePaths(const PathsD& paths, double delta, JoinType join, EndType end, double miter_limit = 2.0,
                    int precision = 2, double arc_tolerance = 0.0);

}  // namespace clip
