// One host path flattened into a polygon at the engine's tolerance.
#include <cmath>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/flatten_simplify_smooth.h"
#include "artwork/geometry/primitives.h"
#include "core/errors.h"
#include "core/suites/host_call.h"
#include "prepress/engine/craft_outline_engine.h"

namespace pexa {
namespace {

// Bounded before flattening, so neither the flattening nor the polygon library meets a value
// that overflows.
constexpr double kMaxOutlineCoordinate = 1e8;

bool InRange(const AIRealPoint& p) {
  return std::isfinite(p.h) && std::isfinite(p.v) && std::fabs(p.h) < kMaxOutlineCoordinate &&
         std::fabs(p.v) < kMaxOutlineCoordinate;
}

clip::PointD PointOf(const AIRealPoint& p) { return {p.h, p.v}; }

}  // namespace

clip::PathD CraftOutlineEngine::ReadPathPolygon(AIArtHandle path, bool closed) {
  const AIPathSuite* suite = suites_->Path();
  // The host's count is unsigned 16-bit, so it is never negative.
  uint16_t count = 0;
  ThrowIfSdkError(HostCall(suite, &AIPathSuite::GetPathSegmentCount, path, &count), "读取铺底曲线数量");
  clip::PathD polygon;
  if (count < 2) return polygon;

  pathRead = true;
  std::vector<AIPathSegment> segments(count);
  ThrowIfSdkError(HostCall(suite, &AIPathSuite::GetPathSegments, path, 0, count, segments.data()),
                  "读取铺底贝塞尔曲线");
  polygon.push_back(PointOf(segments[0].p));
  const size_t pieces = closed ? count : count - 1u;
  for (size_t i = 0; i < pieces; ++i) {
    const AIPathSegment& from = segments[i];
    const AIPathSegment& to = segments[(i + 1) % count];
    RequireOrThrow(InRange(from.p) && InRange(from.out) && InRange(to.in) && InRange(to.p), "铺底曲线坐标超限");
    FlattenCubic(PointOf(from.p), PointOf(from.out), PointOf(to.in), PointOf(to.p), arcTolerance_, polygon);
  }
  // A closing anchor drawn onto the first one would otherwise repeat it, once for the anchor and
  // once for the closing piece; every such repeat goes.
  while (polygon.size() > 1 && PointDistanceSquared(polygon.back(), polygon.front()) <= 1e-20) polygon.pop_back();
  return polygon;
}

}  // namespace pexa
