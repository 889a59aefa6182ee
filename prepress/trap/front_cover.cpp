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

// The winding number of one closed path around q, edges half-open as in PathsContainPoint.
// Plain arithmetic: this runs for every front path against every outline.
int Winding(const clip::PathD& path, clip::PointD q) {
  int winding = 0;
  const size_t n = path.size();
  const clip::PointD* p = path.data();
  for (size_t i = 0; i < n; ++i) {
    const double ax = p[i].x, ay = p[i].y;
    const double bx = p[i + 1 == n ? 0 : i + 1].x, by = p[i + 1 == n ? 0 : i + 1].y;
    if (ay <= q.y && q.y < by) {
      if ((bx - ax) * (q.y - ay) - (by - ay) * (q.x - ax) > 0) ++winding;
    } else if (by <= q.y && q.y < ay) {
      if ((bx - ax) * (q.y - ay) - (by - ay) * (q.x - ax) < 0) --winding;
    }
  }
  return winding;
}

int Winding(const clip::PathsD& paths, clip::PointD q) {
  int winding = 0;
  for (const clip::PathD& path : paths) winding += Winding(path, q);
  return winding;
}

bool Overlap(const clip::RectD& a, const clip::RectD& b) {
  return b.right >= a.left && a.right >= b.left && b.bottom >= a.top && a.bottom >= b.top;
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
        if (Overlap(edges_[i].box, front.box)) hits_.push_back(i);
    }
    if (hits_.empty()) return false;
    const clip::PathD& path = *front.path;
    if (hits_.size() * path.size() > kEdgePairBudget) return true;
    for (size_t i = 0, n = path.size(); i < n; ++i) {
      const clip::PointD a = path[i];
      const clip::PointD b = path[(i + 1) % n];
      const clip::RectD box = BoxFromPoints(a, b);
      for (uint64_t h : hits_)
        if (Overlap(edges_[h].box, box) && EdgesNear(a, b, edges_[h])) return true;
    }
    return false;
  }

 private:
  static constexpr size_t kLinearEdges = 32;
  std::vector<Edge> edges_;
  std::optional<BoxTree> tree_;
  std::vector<uint64_t> hits_;
};

clip::PathsD Copies(std::vector<FrontPath> front) {
  std::sort(front.begin(), front.end(), [](const FrontPath& a, const FrontPath& b) {
    return a.region != b.region ? a.region < b.region : a.index < b.index;
  });
  clip::PathsD paths;
  paths.reserve(front.size());
  for (const FrontPath& f : front) paths.push_back(*f.path);
  return paths;
}

struct TreeView {
  const BoxTreeNode* nodes;
  const clip::RectD* boxes;
  const uint64_t* order;
};

void Collect(const TreeView& tree, uint64_t node, const clip::RectD& q, std::vector<uint64_t>& hits) {
  const BoxTreeNode& n = tree.nodes[node];
  if (!Overlap(n.bounds, q)) return;
  if (n.left == UINT64_MAX) {
    for (uint64_t i = n.first; i < n.last; ++i)
      if (Overlap(tree.boxes[tree.order[i]], q)) hits.push_back(tree.order[i]);
    return;
  }
  Collect(tree, n.left, q, hits);
  Collect(tree, n.right, q, hits);
}

}  // namespace

void QueryBoxes(const BoxTree& tree, const clip::RectD& q, std::vector<uint64_t>& hits, bool sorted) {
  hits.clear();
  if (tree.nodes().empty()) return;
  Collect({tree.nodes().data(), tree.boxes().data(), tree.order().data()}, 0, q, hits);
  if (sorted) std::sort(hits.begin(), hits.end());
}

clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const std::vector<FrontPath>& front) {
  if (front.empty() || outline.empty()) return outline;
  OutlineEdges edges(outline);
  const clip::RectD bounds = clip::GetBounds(outline);
  // Paths that may cut the outline go to the library. Every other path's boundary lies outside
  // the outline, away from its edges, so its winding is the same all over each connected part of
  // the outline, and every part has a path of the outline on its boundary: the windings at the
  // outline paths' first points tell what those paths cover.
  std::vector<FrontPath> reaching;
  std::vector<int> windings(outline.size(), 0);
  bool anyClear = false;
  for (const FrontPath& f : front) {
    if (f.path->empty()) continue;
    const clip::PointD first = f.path->front();
    if (edges.Reach(f) || (bounds.Contains(first) && Winding(outline, first) != 0)) {
      reaching.push_back(f);
      continue;
    }
    anyClear = true;
    for (size_t j = 0; j < outline.size(); ++j)
      if (!outline[j].empty() && f.box.Contains(outline[j].front())) windings[j] += Winding(*f.path, outline[j].front());
  }
  if (!anyClear) return DifferencePaths(outline, Copies(front));
  size_t paths = 0;
  size_t covered = 0;
  for (size_t j = 0; j < outline.size(); ++j) {
    if (outline[j].empty()) continue;
    ++paths;
    if (windings[j] != 0) ++covered;
  }
  if (covered == 0) return DifferencePaths(outline, Copies(reaching));
  if (reaching.empty() && covered == paths) return {};
  return DifferencePaths(outline, Copies(front));
}

}  // namespace pexa
