// The host's own geometry records and the operations on them.
#pragma once
#include <cstdint>

#include "artwork/geometry/primitives.h"
#include "sdk/ai_geometry.h"

namespace pexa {

using HostPoint = AIRealPoint;            // h, v
using HostRect = AIRealRect;              // y up: top >= bottom when normalised
using HostMatrix = AIRealMatrix;          // (x, y) -> (a*x + c*y + tx, b*x + d*y + ty)
using HostPathSegment = AIPathSegment;    // anchor, in and out handles, corner flag

Vec2 Vec2FromPair(HostPoint p);

// The y-up rectangle read as a box: its bottom is the box's smallest y.
clip::RectD BoxFromHostRect(HostRect r);

HostRect NormalizeHostRect(HostRect r);
HostRect UnionHostRects(HostRect a, HostRect b);
// Edges count as inside; a NaN anywhere answers false.
bool HostRectContains(HostRect outer, HostRect inner);

// Moves the matrix's origin by a whole number of its own units along its axes.
HostMatrix TranslateMatrixByPixelOffset(HostMatrix m, int32_t dx, int32_t dy);

}  // namespace pexa
