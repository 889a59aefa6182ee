#include "artwork/geometry/cubic.h"

#include <cmath>

#include "artwork/geometry/primitives.h"

namespace pexa {

double CubicCoordinate(double a, double b, double c, double d, double t) {
  const double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

int CubicAxisExtent(double p0, double p1, double p2, double p3, double& min, double& max) {
  min = MinOf(p0, p3);
  max = MaxOf(p0, p3);
  // The derivative over 3 is A t^2 + B t + C.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  double roots[2];
  int count = 0;
  if (std::fabs(a) < 1e-12) {
    if (std::fabs(b) >= 1e-12) roots[count++] = -c / b;
  } else {
    const double discriminant = b * b - 4 * a * c;
    if (discriminant >= 0) {
      const double root = std::sqrt(discriminant);
      roots[count++] = (root - b) / (2 * a);
      roots[count++] = (-b - root) / (2 * a);
    }
  }
  for (int i = 0; i < count; ++i) {
    const double t = roots[i];
    if (!(t > 0 && t < 1)) continue;
    const double v = CubicCoordinate(p0, p1, p2, p3, t);
    min = MinOf(min, v);
    max = MaxOf(max, v);
  }
  return count;
}

}  // namespace pexa
