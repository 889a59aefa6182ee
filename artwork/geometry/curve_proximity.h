// Whether two cubic segments come within a distance of each other.
#pragma once
#include <cstdint>

#include "artwork/geometry/cubic.h"

namespace pexa {

// Conservative: true means within tol, or pieces already no larger than tol, or the budget spent.
// Separating-axis tests on the control polygons, then halving the larger segment. Every call,
// recursive ones included, takes one from the shared budget.
bool CurvesComeClose(const CubicBezier& a, const CubicBezier& b, double tol, int32_t& budget);

}  // namespace pexa
