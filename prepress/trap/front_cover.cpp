#include "prepress/trap/front_cover.h"

#include <algorithm>

#include "artwork/clip/measures.h"
#include "artwork/geometry/box_tree.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"

namespace pexa {
namespace {

// Paths further than this from every outline edge, and outside the outline, are clear of it.
constexpr double kClearance = 4e-6;
// A front path whose box meets more outline edges than this, times its own edge count, goes to
// the library whole rather than edge by edge.
constexpr size_t kEdgePairBudget = 4096;

struct Edge {
  clip::PointD a, b;
};

clip::RectD EdgeBox(const Edge& e, double margin) {
  clip::RectD box = BoxFromPoints(e.a, e.b);
  return InflateBox(box, margin);
}

// Whether two segments come within kClearance of each other (crossing included).
bool EdgesNear(const Edge& e, const Edge& f) {
  const double limit = kClearance * kClearance;
  if (DistanceToSegmentSquared(e.a, f.a, f.b) <= limit || DistanceToSegmentSquared(e.b, f.a, f.b) <= limit ||
      DistanceToSegmentSquared(f.a, e.a, e.b) <= limit || DistanceToSegmentSquared(f.b, e.a, e.b) <= limit)
    return true;
  const clip::PointD de = e.b - e.a;
  const clip::PointD df = f.b - f.a;
  const double s1 = de.Cross(f.a - e.a), s2 = de.Cross(f.b - e.a);
  const double s3 = df.Cross(e.a - f.a), s4 = df.Cross(e.b - f.a);
  return ((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0));
}

// The outline's edges, each under its box grown by the clearance.
class OutlineEdges {
 public:
  explicit OutlineEdges(const clip::PathsD& outline) : tree_(Boxes(outline, edges_)) {}

  // Whether some edge of `path` may come within the clearance of the outline: true also when
  // telling would cost more than handing the path to the library.
  bool Reach(const clip::PathD& path) const {
    clip::RectD box = clip::GetBounds(path);
    const std::vector<uint64_t> hits = tree_.Query(InflateBox(box, kClearance));
    if (hits.empty()) return false;
    if (hits.size() * path.size() > kEdgePairBudget) return true;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
      const Edge e{path[i], path[(i + 1) % n]};
      const clip::RectD eBox = EdgeBox(e, 0);
      for (uint64_t h : hits)
        if (tree_.boxes()[h].Intersects(eBox) && EdgesNear(e, edges_[h])) return true;
    }
    return false;
  }

 private:
  static std::vector<clip::RectD> Boxes(const clip::PathsD& outline, std::vector<Edge>& edges) {
    std::vector<clip::RectD> boxes;
    for (const clip::PathD& path : outline)
      for (size_t i = 0, n = path.size(); i < n; ++i) {
        edges.push_back({path[i], path[(i + 1) % n]});
        boxes.push_back(EdgeBox(edges.back(), kClearance));
      }
    return boxes;
  }

  std::vector<Edge> edges_;
  BoxTree tree_;
};

}  // namespace

clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const clip::PathsD& front) {
  if (front.empty() || outline.empty()) return outline;
  const OutlineEdges edges(outline);
  clip::PathsD reaching;  // paths that may cut the outline
  clip::PathsD clear;     // paths whose whole boundary lies outside it, away from its edges
  for (const clip::PathD& path : front) {
    if (path.empty()) continue;
    if (edges.Reach(path) || PathsContainPoint(outline, path.front()))
      reaching.push_back(path);
    else
      clear.push_back(path);
  }
  if (clear.empty()) return DifferencePaths(outline, front);
  // The clear paths' winding is the same all over each connected part of the outline, and every
  // part has a path of the outline on its boundary.
  size_t paths = 0;
  size_t covered = 0;
  for (const clip::PathD& path : outline) {
    if (path.empty()) continue;
    ++paths;
    if (PathsContainPoint(clear, path.front())) ++covered;
  }
  if (covered == 0) return DifferencePaths(outline, reaching);
  if (reaching.empty() && covered == paths) return {};
  return DifferencePaths(outline, front);
}

}  // namespace pexa
