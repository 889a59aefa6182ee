#include "prepress/trap/trap_band.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"

namespace pexa {
namespace {

constexpr double kSmallestWidth = 4e-6;
constexpr double kClosedLoop = 1.6e-5;
constexpr double kAutomaticMiterLimit = 10000;
constexpr double kAxisParallel = 4e-6;
constexpr double kIntegerScale = 1e6;
constexpr double kBandBoxMargin = 4e-6;
constexpr double kShortSegment = 4e-6;
constexpr const char* kTaperFailed = "陷印交汇处变宽轮廓计算失败";

clip::JoinType JoinOf(int32_t corner) {
  return corner == 0 ? clip::JoinType::Round : corner == 1 ? clip::JoinType::Bevel : clip::JoinType::Miter;
}

clip::PathsD Inflate(const clip::PathD& path, double w, clip::JoinType join, clip::EndType end, double miterLimit,
                     double arcTolerance) {
  return clip::InflatePaths({path}, w, join, end, miterLimit, kClipperPrecision, arcTolerance);
}

// The integer point of a working point.
clip::Point64 ToInteger(clip::PointD p) {
  return {std::llrint(p.x * kIntegerScale), std::llrint(p.y * kIntegerScale)};
}

// The open edge offset by a width that grows from the start walk to w over w - start walk, stays
// w, and falls to the end walk at the end.
clip::PathsD TaperedBand(const clip::PathD& path, const TrapPair& pair, double w, clip::JoinType join,
                         double miterLimit, double arcTolerance) {
  // Arc length at each vertex.
  std::vector<double> at(path.size(), 0);
  for (size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + PointDistance(path[i - 1], path[i]);
  const double length = at.back();
  const double startWalk = pair.start.walk;
  const double endWalk = pair.end.walk;
  std::set<double> stations{0, length, std::min(length, w - startWalk), std::max(0.0, length - w + endWalk)};
  stations.insert(at.begin() + 1, at.end());

  clip::Path64 integerPath;
  BandWidthTable widths;
  size_t segment = 0;  // the segment that holds the station: stations ascend
  for (double d : stations) {
    while (segment + 2 < path.size() && at[segment + 1] < d) ++segment;
    const double segmentLength = at[segment + 1] - at[segment];
    const clip::PointD point =
        segmentLength <= kShortSegment
            ? path[segment]
            : LerpPoint(path[segment], path[segment + 1], std::clamp((d - at[segment]) / segmentLength, 0.0, 1.0));
    const clip::Point64 p = ToInteger(point);
    if (!integerPath.empty() && integerPath.back() == p) continue;
    integerPath.push_back(p);
    widths.Record(p, std::min({w, startWalk + d, endWalk + length - d}) * kIntegerScale);
  }

  clip::ClipperOffset offsetter(miterLimit, arcTolerance * kIntegerScale);
  offsetter.AddPath(integerPath, join, clip::EndType::Round);
  clip::Paths64 solution;
  offsetter.Execute([&widths](const clip::Path64& p, const clip::PathD& normals, size_t index,
                              size_t) { return widths.BandWidthAt(p, normals, index); },
                    solution);
  if (offsetter.ErrorCode() != 0) throw std::runtime_error(kTaperFailed);
  clip::PathsD band;
  band.reserve(solution.size());
  for (const clip::Path64& ring : solution) {
    clip::PathD& out = band.emplace_back();
    out.reserve(ring.size());
    for (const clip::Point64& p : ring)
      out.emplace_back(static_cast<double>(p.x) / kIntegerScale, static_cast<double>(p.y) / kIntegerScale);
  }
  return band;
}

}  // namespace

void BandWidthTable::Record(const clip::Point64& point, double offset) {
  const auto [it, inserted] = offsets_.emplace(std::pair{point.x, point.y}, offset);
  if (!inserted) it->second = std::min(it->second, offset);
}

double BandWidthTable::BandWidthAt(const clip::Path64& path, const clip::PathD&, size_t index) const {
  const auto it = offsets_.find({path[index].x, path[index].y});
  if (it == offsets_.end()) throw std::runtime_error(kTaperFailed);
  return it->second;
}

clip::PathsD BuildTrapBand(const TrapPair& pair, const std::vector<TrapRegion>& regions, const TrapSettings& settings,
                           const RegionIndex* regionIndex) {
  const double w = pair.width;
  if (w < kSmallestWidth) return {};
  const double miterLimit = settings.miter < 0 ? kAutomaticMiterLimit : settings.miter;
  const clip::JoinType join = JoinOf(settings.corner);
  const double arcTolerance = settings.outlineTolerance;

  clip::PathD path = pair.edge;
  if (pair.closed && path.size() > 1 && PointDistance(path.back(), path.front()) <= kClosedLoop) path.pop_back();
  if (path.empty()) return {};

  clip::PathsD band;
  if (pair.sampled) {
    band = Inflate(path, w, join, clip::EndType::Round, miterLimit, arcTolerance);
  } else {
    if (!pair.closed && path.size() >= 2 &&
        (w - kSmallestWidth > pair.start.walk || w - kSmallestWidth > pair.end.walk)) {
      band = TaperedBand(path, pair, w, join, miterLimit, arcTolerance);
    } else if (!pair.closed && path.size() == 2 &&
               (std::fabs(path[0].x - path[1].x) < kAxisParallel || std::fabs(path[0].y - path[1].y) < kAxisParallel)) {
      if (settings.corner == 0) {
        band = Inflate(path, w, clip::JoinType::Round, clip::EndType::Round, miterLimit, arcTolerance);
      } else {
        const clip::RectD box = BoxFromPoints(path[0], path[1]);
        band = {{{box.left - w, box.top - w},
                 {box.right + w, box.top - w},
                 {box.right + w, box.bottom + w},
                 {box.left - w, box.bottom + w}}};
      }
    } else {
      band = Inflate(path, w, join, pair.closed ? clip::EndType::Joined : clip::EndType::Round, miterLimit,
                     arcTolerance);
    }
    if (!pair.closed && path.size() >= 2) {
      band = CutBandAtEnd(band, pair.start, path[1]);
      band = CutBandAtEnd(band, pair.end, path[path.size() - 2]);
    }
  }

  const clip::PathsD& toOutline = regions[static_cast<size_t>(pair.to)].outline;
  if (!regionIndex) return IntersectPaths(band, toOutline);
  clip::RectD box = clip::GetBounds(band);
  InflateBox(box, kBandBoxMargin);
  return IntersectPaths(band, PathsInBox(regionIndex->pathTrees[static_cast<size_t>(pair.to)], toOutline, box));
}

clip::PathsD CutBandAtEnd(const clip::PathsD& band, const TrapPairEnd& end, clip::PointD neighbour) {
  if (band.empty() || end.corner == 5 || PointDistance(end.fromWalk, end.toWalk) < 4e-6) return band;
  const clip::PointD p = UnitDirection(end.fromWalk, end.toWalk);
  clip::PointD q(-p.y, p.x);
  const clip::PointD m = (end.fromWalk + end.toWalk) * 0.5;
  if ((neighbour - m).Dot(q) < 0) q = -q;  // towards the shared edge
  // The neighbour, a point of the edge, lies in the band's box, so every band point lies within
  // the box's diagonal of it and within x of m: the quad holds the whole band on the edge's side
  // (the larger side of the box alone falls short along a diagonal edge).
  const clip::RectD box = clip::GetBounds(band);
  const double x = std::hypot(box.Width(), box.Height()) + PointDistance(m, neighbour) + 4 * end.walk + 1;
  const clip::PointD a = m - p * x;
  const clip::PointD b = m + p * x;
  return IntersectPaths(band, {{a, b, b + q * x, a + q * x}});
}

}  // namespace pexa
