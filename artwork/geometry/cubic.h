// Cubic Bezier segments: evaluation and exact extents.
#pragma once

namespace pexa {

// One coordinate of a cubic at t, in Bernstein form.
double CubicCoordinate(double a, double b, double c, double d, double t);

// Exact range of one coordinate over t in [0, 1]. Returns how many roots of the derivative it found
// (0, 1 or 2), inside [0, 1] or not.
int CubicAxisExtent(double p0, double p1, double p2, double p3, double& min, double& max);

}  // namespace pexa
