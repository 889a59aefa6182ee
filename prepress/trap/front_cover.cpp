#include "prepress/trap/front_cover.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "artwork/clip/measures.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"

namespace pexa {
namespace {

// Paths further than this from every outline edge, and outside the outline, are clear of it.
constexpr double kClearance = 4e-6;
// A front path whose box meets more outline edges than this, times its own edge count, goes to
// the library rather than being tried edge by edge.
constexpr size_t kEdgePairBudget = 4096;

struct Edge {
  clip::PointD a, b;
  clip::RectD box;  // grown by the clearance
};

clip::RectD Grown(clip::RectD box, double margin) { return InflateBox(box, margin); }

// Whether two segments come within kClearance of each other (crossing included).
bool EdgesNear(clip::PointD a, clip::PointD b, const Edge& f) {
  const double limit = kClearance * kClearance;
  if (DistanceToSegmentSquared(a, f.a, f.b) <= limit || DistanceToSegmentSquared(b, f.a, f.b) <= limit ||
      DistanceToSegmentSquared(f.a, a, b) <= limit || DistanceToSegmentSquared(f.b, a, b) <= limit)
    return true;
  const clip::PointD de = b - a;
  const clip::PointD df = f.b - f.a;
  const double s1 = de.Cross(f.a - a), s2 = de.Cross(f.b - a);
  const double s3 = df.Cross(a - f.a), s4 = df.Cross(b - f.a);
  return ((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0));
}

// The winding number of one closed path around q (edges half-open as in PathsContainPoint).
int Winding(const clip::PathD& path, clip::PointD q) {
  int winding = 0;
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    const clip::PointD& a = path[i];
    const clip::PointD& b = path[(i + 1) % n];
    const double d = (b - a).Cross(q - a);
    if (a.y <= q.y && q.y < b.y && d > 0)
      ++winding;
    else if (b.y <= q.y && q.y < a.y && d < 0)
      --winding;
  }
  return winding;
}

// The outline's edges, found by box: through a tree when there are many.
class OutlineEdges {
 public:
  explicit OutlineEdges(const clip::PathsD& outline) {
    for (const clip::PathD& path : outline)
      for (size_t i = 0, n = path.size(); i < n; ++i) {
        const clip::PointD a = path[i];
        const clip::PointD b = path[(i + 1) % n];
        edges_.push_back({a, b, Grown(BoxFromPoints(a, b), kClearance)});
      }
    if (edges_.size() > kLinearEdges) {
      std::vector<clip::RectD> boxes;
      boxes.reserve(edges_.size());
      for (const Edge& e : edges_) boxes.push_back(e.box);
      tree_.emplace(std::move(boxes));
    }
  }

  // Whether some edge of `front` may come within the clearance of the outline: true also when
  // telling would cost more than handing the path to the library.
  bool Reach(const FrontPath& front) {
    hits_.clear();
    if (tree_) {
      QueryBoxes(*tree_, front.box, hits_);
    } else {
      for (uint64_t i = 0; i < edges_.size(); ++i)
        if (edges_[i].box.Intersects(front.box)) hits_.push_back(i);
    }
    if (hits_.empty()) return false;
    const clip::PathD& path = *front.path;
    if (hits_.size() * path.size() > kEdgePairBudget) return true;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
      const clip::PointD a = path[i];
      const clip::PointD b = path[(i + 1) % n];
      const clip::RectD box = BoxFromPoints(a, b);
      for (uint64_t h : hits_)
        if (edges_[h].box.Intersects(box) && EdgesNear(a, b, edges_[h])) return true;
    }
    return false;
  }

 private:
  static constexpr size_t kLinearEdges = 32;
  std::vector<Edge> edges_;
  std::optional<BoxTree> tree_;
  std::vector<uint64_t> hits_;
};

clip::PathsD Copies(const std::vector<FrontPath>& front) {
  clip::PathsD paths;
  paths.reserve(front.size());
  for (const FrontPath& f : front) paths.push_back(*f.path);
  return paths;
}

void Collect(const BoxTree& tree, uint64_t node, const clip::RectD& q, std::vector<uint64_t>& hits) {
  const BoxTreeNode& n = tree.nodes()[node];
  if (!n.bounds.Intersects(q)) return;
  if (n.left == UINT64_MAX) {
    for (uint64_t i = n.first; i < n.last; ++i)
      if (tree.boxes()[tree.order()[i]].Intersects(q)) hits.push_back(tree.order()[i]);
    return;
  }
  Collect(tree, n.left, q, hits);
  Collect(tree, n.right, q, hits);
}

}  // namespace

void QueryBoxes(const BoxTree& tree, const clip::RectD& q, std::vector<uint64_t>& hits) {
  hits.clear();
  if (tree.nodes().empty()) return;
  Collect(tree, 0, q, hits);
  std::sort(hits.begin(), hits.end());
}

clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const std::vector<FrontPath>& front) {
  if (front.empty() || outline.empty()) return outline;
  OutlineEdges edges(outline);
  const clip::RectD bounds = clip::GetBounds(outline);
  std::vector<FrontPath> reaching;  // paths that may cut the outline
  std::vector<FrontPath> clear;     // paths whose whole boundary lies outside it, away from its edges
  for (const FrontPath& f : front) {
    if (f.path->empty()) continue;
    const clip::PointD first = f.path->front();
    if (edges.Reach(f) || (bounds.Contains(first) && PathsContainPoint(outline, first)))
      reaching.push_back(f);
    else
      clear.push_back(f);
  }
  if (clear.empty()) return DifferencePaths(outline, Copies(front));
  // The clear paths' winding is the same all over each connected part of the outline, and every
  // part has a path of the outline on its boundary.
  size_t paths = 0;
  size_t covered = 0;
  for (const clip::PathD& path : outline) {
    if (path.empty()) continue;
    ++paths;
    int winding = 0;
    for (const FrontPath& f : clear)
      if (f.box.Contains(path.front())) winding += Winding(*f.path, path.front());
    if (winding != 0) ++covered;
  }
  if (covered == 0) return DifferencePaths(outline, Copies(reaching));
  if (reaching.empty() && covered == paths) return {};
  return DifferencePaths(outline, Copies(front));
}

}  // namespace pexa
