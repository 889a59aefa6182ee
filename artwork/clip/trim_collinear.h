// Removal of the points where a path runs straight on, as Clipper2's TrimCollinear does: on the
// integer grid of 10^precision, a point is dropped when its two edges are exactly collinear,
// which takes repeated points and spikes (an edge doubling back on itself) too. The test is
// exact (128-bit products), never a distance, so a point a hair off the line stays.
#pragma once
#include "artwork/clip/range_error.h"
#include "artwork/clip/types.h"

namespace clip {

// A closed path (the closing edge included) comes back without such points, or empty when
// fewer than three are left; an open path keeps its two ends, and one of fewer than two
// distinct points comes back empty. Throws kPrecisionError outside -8..8 and kRangeError for a
// coordinate that does not fit once scaled.
PathD TrimCollinear(const PathD& path, int precision, bool is_open_path = false);
Path64 TrimCollinear(const Path64& path, bool is_open_path = false);

}  // namespace clip
