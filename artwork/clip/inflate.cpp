/*
 * Scales the paths up onto an integer grid, offsets them there, turns an error code into an
 * exception and scales the result back.
 */
#include "artwork/clip/inflate.h"

namespace clip {

PathsD InflatePaths(const PathsD& paths, double delta, JoinType join, EndType end, double miter_limit,
                    int precision, double arc_tolerance) {
  const double scale = ScaleForPrecision(precision);
  if (delta == 0) return paths;
  // The miter limit is a ratio, so it alone stays unscaled.
  ClipperOffset offsetter(miter_limit, arc_tolerance * scale);
  offsetter.AddPaths(ScalePathsToInt(paths, scale), join, end);
  Paths64 solution;
  offsetter.Execute(delta * scale, solution);
  switch (offsetter.ErrorCode()) {
    case 0: break;
    case kRangeErrorCode: throw Clipper2Exception(kRangeError);
    default: throw Clipper2Exception(kUndefinedError);
  }
  return ScalePathsToDouble(solution, 1.0 / scale);
}

}  // namespace clip
