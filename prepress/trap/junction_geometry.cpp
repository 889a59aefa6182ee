/*
 * Describes one end of a trap pair's edge: where it lies on both region outlines, where each
 * outline continues beyond it, and what kind of corner it forms. The end is first projected onto
 * both outlines; the contour, edge and position found there drive the walks, and the walked points
 * give the directions used for classification. Box trees from an optional index only narrow the
 * search; without one, every path and region is examined.
 */
#include "prepress/trap/junction_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "artwork/clip/measures.h"
#include "artwork/geometry/primitives.h"

namespace pexa {
namespace {

// A squared length: edges shorter than 4e-6 are ignored.
constexpr double kDegenerateEdgeSquared = 1.6e-11;
constexpr double kCandidateMargin = 6.4e-5;
// A fraction of the edge, not a length: on an edge 100 units long it reaches 4e-4 from each
// vertex.
constexpr double kVertexWindow = 4e-6;
constexpr double kStraight = 1e-7;
constexpr double kThirdRegionMargin = 1.6e-5;
// The square of `kThirdRegionMargin`, so the box query and the exact distance test use the same
// reach.
constexpr double kThirdRegionTouchSquared = 2.56e-10;

clip::RectD BoxAround(clip::PointD p, double margin) {
  clip::RectD box(p.x, p.y, p.x, p.y);
  return InflateBox(box, margin);
}

// The path a projection lies on; an empty path when the outline has none, which the walk refuses.
const clip::PathD& PathOf(const clip::PathsD& outline, const OutlineProjection& projection) {
  // Static, so the returned reference stays valid after the call.
  static const clip::PathD kNone;
  return projection.contour < outline.size() ? outline[projection.contour] : kNone;
}

const BoxTree* PathTreeOf(const RegionIndex* regionIndex, int64_t region) {
  return regionIndex ? &regionIndex->pathTrees[static_cast<size_t>(region)] : nullptr;
}

// 1 straight on, 4 convex, 5 concave: the turn of `path` at its vertex `vertex`, counted in the
// path's own sense of rotation.
int32_t VertexCorner(const clip::PathD& path, size_t vertex) {
  const size_t n = path.size();
  const clip::PointD& at = path[vertex];
  const clip::PointD& prev = path[(vertex + n - 1) % n];
  const clip::PointD& next = path[(vertex + 1) % n];
  // Reversing a path negates both its area and the cross product, so the result is the same for
  // either orientation.
  const double sense = clip::Area(path) >= 0 ? 1 : -1;
  const double turn = pexa::CrossProduct(UnitDirection(prev, at), UnitDirection(at, next)) * sense;
  if (std::fabs(turn) < kStraight) return 1;
  return turn > 0 ? 4 : 5;
}

}  // namespace

// Finds the nearest point over all usable edges. If there is none, the distance stays at the
// largest double.
OutlineProjection ProjectOntoOutline(const clip::PathsD& outline, clip::PointD point, const BoxTree* pathTree) {
  OutlineProjection best;
  best.distanceSquared = std::numeric_limits<double>::max();
  std::vector<uint64_t> candidates;
  if (pathTree) candidates = pathTree->Query(BoxAround(point, kCandidateMargin));
  // A point far from every path finds no box, so all paths are searched rather than returning
  // nothing.
  if (candidates.empty())
    for (uint64_t i = 0; i < outline.size(); ++i) candidates.push_back(i);
  for (uint64_t index : candidates) {
    if (index >= outline.size()) continue;
    const clip::PathD& path = outline[index];
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
      const clip::PointD a = path[i];
      const clip::PointD ab = path[(i + 1) % n] - a;
      const double lengthSquared = ab.LengthSquared();
      if (lengthSquared < kDegenerateEdgeSquared) continue;
      // Clamping keeps the foot on the edge: for (0, 0) to (10, 0) and point (12, 1), 1.2 becomes
      // 1 and the squared distance is 5.
      const double t = std::clamp((point - a).Dot(ab) / lengthSquared, 0.0, 1.0);
      const double d2 = (point - (a + ab * t)).LengthSquared();
      // Strictly less, so on a tie the earlier edge wins. A vertex may therefore be reported as t
      // = 1 on the edge before it.
      if (d2 < best.distanceSquared) best = {index, i, t, d2};
    }
  }
  return best;
}

TrapPairEnd ClassifyPairEnd(const TrapPair& pair, bool atStart, const std::vector<TrapRegion>& regions, double limit,
                            const RegionIndex* regionIndex) {
  const clip::PathD& edge = pair.edge;
  const size_t n = edge.size();
  if (n < 2) throw std::runtime_error("轮廓位置无效");
  // `q` is the edge's next point inwards from `p`, so the code below treats both ends alike.
  const clip::PointD p = atStart ? edge[0] : edge[n - 1];
  const clip::PointD q = atStart ? edge[1] : edge[n - 2];

  const clip::PathsD& fromOutline = regions[static_cast<size_t>(pair.from)].outline;
  const clip::PathsD& toOutline = regions[static_cast<size_t>(pair.to)].outline;
  const OutlineProjection onFrom = ProjectOntoOutline(fromOutline, p, PathTreeOf(regionIndex, pair.from));
  const OutlineProjection onTo = ProjectOntoOutline(toOutline, p, PathTreeOf(regionIndex, pair.to));
  const clip::PathD& fromPath = PathOf(fromOutline, onFrom);
  const clip::PathD& toPath = PathOf(toOutline, onTo);

  const double toPerimeter = ClosedPolylineLength(toPath);
  // Half the shorter perimeter caps the walk so it cannot pass the far side of a small contour:
  // limit 5, width 2 and perimeters 12 and 3 give 1.5.
  const double walk = std::min({limit, pair.width, std::min(ClosedPolylineLength(fromPath), toPerimeter) / 2});
  const int32_t fromAway = ContourSideSign(fromPath, onFrom, p, q);
  const int32_t toAway = ContourSideSign(toPath, onTo, p, q);

  TrapPairEnd end;
  end.point = p;
  end.walk = walk;
  end.fromWalk = WalkAlongClosedPolygon(fromPath, onFrom, walk, fromAway);
  // Round the closed outline the other way: the point `walk` away from the edge in toAway.
  end.toWalk = WalkAlongClosedPolygon(toPath, onTo, toPerimeter - walk, -toAway);

  const clip::PointD u = UnitDirection(q, p);
  const clip::PointD v = UnitDirection(p, end.fromWalk);
  const clip::PointD w = UnitDirection(p, end.toWalk);
  if (onFrom.t < kVertexWindow || onFrom.t > 1 - kVertexWindow) {
    // The end of the last edge wraps round to vertex 0.
    const size_t vertex = onFrom.t < 0.5 ? onFrom.edge : (onFrom.edge + 1) % fromPath.size();
    end.corner = VertexCorner(fromPath, vertex);
  } else {
    // Away from a vertex, the corner compares the direction of arrival `u` with the onward
    // direction `v`: (1, 0) then (0, 1) has cross product 1 and gives 2, the opposite turn 3.
    const double c = pexa::CrossProduct(u, v);
    end.corner = std::fabs(c) < kStraight ? 1 : c > 0 ? 2 : 3;
  }
  // Parallel directions count as 2. The search below may still replace the value with 1.
  end.side = pexa::CrossProduct(v, w) < 0 ? 3 : 2;

  std::vector<uint64_t> candidates;
  if (regionIndex) {
    candidates = regionIndex->regionTree.Query(BoxAround(p, kThirdRegionMargin));
  } else {
    for (uint64_t i = 0; i < regions.size(); ++i) candidates.push_back(i);
  }
  for (uint64_t c : candidates) {
    const int64_t region = static_cast<int64_t>(c);
    // The pair's own regions always touch this point, and overprinting or empty regions do not
    // count as a third neighbour.
    if (region == pair.from || region == pair.to || regions[c].overprint || regions[c].outline.empty()) continue;
    if (ProjectOntoOutline(regions[c].outline, p, PathTreeOf(regionIndex, region)).distanceSquared <=
        kThirdRegionTouchSquared) {
      // One touching region settles it, so the search stops.
      end.side = 1;
      break;
    }
  }
  return end;
}

}  // namespace pexa
