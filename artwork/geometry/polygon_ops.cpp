#include "artwork/geometry/polygon_ops.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "artwork/geometry/flatten_simplify_smooth.h"
#include "core/errors.h"

namespace pexa {

namespace {
constexpr clip::FillRule kFillRule = clip::FillRule::NonZero;
constexpr double kMinArcTolerance = 1e-3;
}  // namespace

clip::PathsD UnionPaths(const clip::PathsD& a) { return clip::Union(a, kFillRule, kClipperPrecision); }

clip::PathsD UnionPathSets(const clip::PathsD& a, const clip::PathsD& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return clip::Union(a, b, kFillRule, kClipperPrecision);
}

clip::PathsD IntersectPaths(const clip::PathsD& a, const clip::PathsD& b) {
  if (a.empty() || b.empty()) return {};
  return clip::Intersect(a, b, kFillRule, kClipperPrecision);
}

clip::PathsD DifferencePaths(const clip::PathsD& a, const clip::PathsD& b) {
  if (a.empty() || b.empty()) return a;
  return clip::Difference(a, b, kFillRule, kClipperPrecision);
}

clip::PathsD OffsetPaths(const clip::PathsD& a, double delta, int32_t join, double miter_limit, double arc_tolerance) {
  clip::PathsD united = UnionPaths(a);
  if (std::fabs(delta) < 1e-10) return united;
  const clip::JoinType type = join == 0   ? clip::JoinType::Round
                              : join == 1 ? clip::JoinType::Bevel
                                          : clip::JoinType::Miter;
  // A tolerance finer than a thousandth of a unit shows nowhere but in the step count; it is
  // never raised above the default (1/500 of the offset) either. 0 keeps the default.
  const double finest = std::min(kMinArcTolerance, std::fabs(delta) / 500);
  if (arc_tolerance > 0 && arc_tolerance < finest) arc_tolerance = finest;
  return clip::InflatePaths(united, delta, type, clip::EndType::Polygon, miter_limit, kClipperPrecision, arc_tolerance);
}

clip::PathsD CollectUnionTree(const clip::PathsD& a, double min_area, double min_size) {
  clip::ClipperD clipper(kClipperPrecision);
  clipper.AddSubject(a);
  clip::PolyTreeD tree;
  RequireOrThrow(clipper.Execute(clip::ClipType::Union, kFillRule, tree), "铺底轮廓整理失败");

  clip::PathsD result;
  // Outer polygons in tree order: each one, then the outers inside its holes, then its next sibling.
  std::vector<const clip::PolyPathD*> pending;
  for (auto it = tree.end(); it != tree.begin();) pending.push_back((--it)->get());
  while (!pending.empty()) {
    const clip::PolyPathD* outer = pending.back();
    pending.pop_back();
    double net_area = std::fabs(clip::Area(outer->Polygon()));
    for (const auto& hole : *outer) net_area -= std::fabs(clip::Area(hole->Polygon()));
    bool keep = net_area + 1e-12 >= min_area;
    if (!keep && min_size > 0) {
      const clip::RectD box = clip::GetBounds(outer->Polygon());
      keep = std::max(box.Width(), box.Height()) > min_size;
    }
    if (keep) {
      result.push_back(outer->Polygon());
      for (const auto& hole : *outer) result.push_back(hole->Polygon());
    }
    for (auto hole = outer->end(); hole != outer->begin();) {
      --hole;
      for (auto island = (*hole)->end(); island != (*hole)->begin();) pending.push_back((--island)->get());
    }
  }
  return result;
}

clip::PathsD SimplifyContoursAndUnion(const clip::PathsD& contours, double simplify_tolerance, double min_area) {
  clip::PathsD working;
  working.reserve(contours.size());
  for (const clip::PathD& contour : contours) {
    clip::PathD simplified = simplify_tolerance > 0 ? SimplifyClosedPolygon(contour, simplify_tolerance) : contour;
    if (clip::Area(simplified) * clip::Area(contour) <= 0) simplified = contour;
    working.push_back(std::move(simplified));
  }
  return CollectUnionTree(working, min_area, 0);
}

RegionPair ComposeRegionPair(const RegionPair& accumulated, const RegionPair& next) {
  return {UnionPathSets(DifferencePaths(accumulated.paint, next.knockout), next.paint),
          UnionPathSets(accumulated.knockout, next.knockout)};
}

bool PathsContainPoint(const clip::PathsD& paths, clip::PointD q) {
  int winding = 0;
  for (const clip::PathD& path : paths) {
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
      const clip::PointD& a = path[i];
      const clip::PointD& b = path[(i + 1) % n];
      const double d = (b - a).Cross(q - a);
      if (a.y <= q.y && q.y < b.y && d > 0)
        ++winding;
      else if (b.y <= q.y && q.y < a.y && d < 0)
        --winding;
    }
  }
  return winding != 0;
}

std::vector<clip::RectD> BoundsOfPaths(const clip::PathsD& paths) {
  std::vector<clip::RectD> boxes;
  boxes.reserve(paths.size());
  for (const clip::PathD& path : paths) boxes.push_back(clip::GetBounds(path));
  return boxes;
}

}  // namespace pexa
