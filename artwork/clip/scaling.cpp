/*
 * Converts paths between double coordinates and the integer grid: the way in checks each scaled
 * coordinate before rounding it, the way back only multiplies by the inverse scale its caller
 * passes.
 */
#include <cmath>

#include "artwork/clip/range_error.h"

namespace clip {

double ScaleForPrecision(int precision) {
  if (precision < -8 || precision > 8) throw Clipper2Exception(kPrecisionError);
  return std::pow(10.0, precision);
}

double BooleanScaleForPrecision(int precision) {
  // The binary exponent plus one gives the next power up: at precision -1, 0.1 has exponent -4, so
  // the scale is 2^-3 = 0.125.
  return std::ldexp(1.0, std::ilogb(ScaleForPrecision(precision)) + 1);
}

bool ScaledValueInRange(double v) {
  // Doubles just below 2^61 are 256 apart, so "< 2^61" is exactly "rounds to at most kMaxCoord".
  return std::fabs(v) < 2305843009213693952.0;  // also false for NaN
}

Paths64 ScalePathsToInt(const PathsD& paths, double scale) {
  Paths64 result;
  result.reserve(paths.size());
  for (const PathD& path : paths) {
    Path64& out = result.emplace_back();
    out.reserve(path.size());
    for (const PointD& p : path) {
      const double x = p.x * scale;
      const double y = p.y * scale;
      // Must come before the casts, as converting NaN or a too large double to int64_t is
      // undefined behaviour.
      if (!ScaledValueInRange(x) || !ScaledValueInRange(y)) throw Clipper2Exception(kRangeError);
      out.emplace_back(static_cast<int64_t>(std::round(x)), static_cast<int64_t>(std::round(y)));
    }
  }
  return result;
}

PathsD ScalePathsToDouble(const Paths64& paths, double inverse_scale) {
  PathsD result;
  result.reserve(paths.size());
  for (const Path64& path : paths) {
    PathD& out = result.emplace_back();
    out.reserve(path.size());
    for (const Point64& p : path)
      out.emplace_back(static_cast<double>(p.x) * inverse_scale, static_cast<double>(p.y) * inverse_scale);
  }
  return result;
}

}  // namespace clip
