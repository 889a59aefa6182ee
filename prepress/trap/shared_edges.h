// Where two colour regions touch. After occlusion two touching regions no longer overlap; their
// outlines run side by side within rounding. The shared edges are the pieces of the first set's
// outline that lie within a tolerance of the second set's area, joined into as few polylines as
// possible, their ragged ends trimmed.
#pragma once
#include "artwork/clip/types.h"

namespace pexa {

// Open polylines along which the closed polygons of `first` run within `tol` of `second`, each
// in the direction of the first set's outline; a closed loop ends where it starts. Pieces of one
// or two points are kept (callers drop what is too short). Throws "陷印共边计算失败" when the
// clipping fails; the library's range error passes through.
[[nodiscard]] clip::PathsD FindSharedEdges(const clip::PathsD& first, const clip::PathsD& second, double tol);

}  // namespace pexa
