/*
 * Decides whether artwork is touched or enclosed by a freehand fence or by a rectangle. Build
 * closes the drawn points into a polygon and sorts its edges into a tree of bounding boxes, which
 * the point, box and segment queries descend to skip distant edges. RegionHits settles what it can
 * from boxes alone, then flattens the outlines into a cache and tests segment by segment. Build
 * must run before the queries; a fence without nodes hits nothing. The rectangle test needs no
 * fence and subdivides the curves directly.
 */
#include "tools/marquee/lasso_fence.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace pexa {
namespace {

constexpr int64_t kFenceLeafSize = 8;
// Lets a crossing right at the end of a segment count despite rounding; the parameters are clamped
// to 0..1 afterwards.
constexpr double kParamSlack = 1e-10;
constexpr double kParamEnd = 1.0000000001;

clip::PointD P(Vec2 v) { return clip::PointD(v); }

clip::RectD EdgeBox(Vec2 a, Vec2 b) { return BoxFromPoints(P(a), P(b)); }

// De Casteljau at t = 0.5.
std::pair<CubicBezierVec2, CubicBezierVec2> Halve(const CubicBezierVec2& c) {
  const Vec2 m01 = MidpointVec2(c.p0, c.c1);
  const Vec2 m12 = MidpointVec2(c.c1, c.c2);
  const Vec2 m23 = MidpointVec2(c.c2, c.p3);
  const Vec2 m012 = MidpointVec2(m01, m12);
  const Vec2 m123 = MidpointVec2(m12, m23);
  const Vec2 m = MidpointVec2(m012, m123);
  return {{c.p0, m01, m012, m}, {m, m123, m23, c.p3}};
}

}  // namespace

double Clamp01(double x) { return std::max(0.0, std::min(1.0, x)); }

// Leaves the node list empty for fewer than three points, for points all on one line, or for fewer
// than three usable edges. Non-finite coordinates throw.
void LassoFence::Build(const std::vector<Vec2>& points) {
  edges_.clear();
  nodes_.clear();
  if (points.size() < 3) return;
  const Vec2 first = points.front();
  bounds_ = EdgeBox(first, first);
  bool haveDirection = false;
  bool collinear = true;
  Vec2 direction;
  for (const Vec2& p : points) {
    RequireOrThrow(std::isfinite(p.x) && std::isfinite(p.y), "Invalid lasso coordinates");
    bounds_ = UnionBoxes(bounds_, EdgeBox(p, p));
    // The first point clearly away from the start fixes a direction; a later point with a non-zero
    // cross product against it proves that the fence has area.
    const Vec2 d = p - first;
    if (!haveDirection) {
      if (d.LengthSquared() > 1e-20) {
        direction = d;
        haveDirection = true;
      }
    } else if (std::fabs(CrossProduct(direction, d)) > 1e-10) {
      collinear = false;
    }
  }
  if (collinear) return;
  // The tolerance grows with the fence: 1e-9 for sizes up to 1, and 2e-6 for a fence 2000 wide.
  eps_ = 1e-9 * std::max({1.0, bounds_.Width(), bounds_.Height()});
  const size_t n = points.size();
  edges_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = points[i];
    // The modulo joins the last point to the first, so the drawn stroke need not be closed. Edges
    // no longer than 1e-10 are dropped, as they have no usable direction.
    const Vec2 b = points[(i + 1) % n];
    if ((b - a).LengthSquared() <= 1e-20) continue;
    edges_.push_back({a, b, EdgeBox(a, b)});
  }
  if (edges_.size() < 3) return;
  nodes_.reserve(2 * (edges_.size() / kFenceLeafSize + 1));
  BuildTree(0, static_cast<int64_t>(edges_.size()));
}

int64_t LassoFence::BuildTree(int64_t first, int64_t end) {
  clip::RectD box = edges_[first].box;
  for (int64_t i = first + 1; i < end; ++i) box = UnionBoxes(box, edges_[i].box);
  const int64_t index = static_cast<int64_t>(nodes_.size());
  // The node is added before its children, so the root is index 0, where the queries start. The
  // children are filled in by index afterwards, because the recursion may reallocate nodes_ and
  // invalidate a reference.
  nodes_.push_back({box, first, end, -1, -1});
  if (end - first <= kFenceLeafSize) return index;
  const bool xAxis = box.Width() >= box.Height();
  const int64_t mid = first + (end - first) / 2;
  // Splits at the median edge centre along the longer side, comparing doubled centres to save a
  // division. It reorders edges_, but only within this node's range, so ranges already stored stay
  // valid. With 20 edges the split is 10 and 10, then 5 and 5, giving four leaves.
  std::nth_element(edges_.begin() + first, edges_.begin() + mid, edges_.begin() + end,
                   [xAxis](const FenceEdge& l, const FenceEdge& r) {
                     return xAxis ? l.box.left + l.box.right < r.box.left + r.box.right
                                  : l.box.MinY() + l.box.MaxY() < r.box.MinY() + r.box.MaxY();
                   });
  const int64_t left = BuildTree(first, mid);
  const int64_t right = BuildTree(mid, end);
  nodes_[index].left = left;
  nodes_[index].right = right;
  return index;
}

clip::RectD LassoFence::Inflate(clip::RectD box) const { return InflateBox(box, eps_); }

// A point within eps_ of an edge counts as inside, whatever the parity says.
bool LassoFence::Contains(Vec2 point) const {
  if (nodes_.empty()) return false;
  if (!BoxContainsPoint(Inflate(bounds_), P(point))) return false;
  bool inside = false;
  bool onEdge = false;
  WalkParity(0, point, inside, onEdge);
  return inside || onEdge;
}

// Counts crossings of a ray going right from p, so a box entirely to the left, above or below can
// be skipped. Finding p on an edge ends the walk early, leaving a parity that no longer matters.
void LassoFence::WalkParity(int64_t index, Vec2 p, bool& inside, bool& onEdge) const {
  if (onEdge) return;
  const FenceNode& node = nodes_[index];
  if (node.box.MinY() - eps_ > p.y || p.y > node.box.MaxY() + eps_ || p.x > node.box.right + eps_) return;
  if (node.left >= 0) {
    WalkParity(node.left, p, inside, onEdge);
    WalkParity(node.right, p, inside, onEdge);
    return;
  }
  for (int64_t i = node.first; i < node.end; ++i) {
    const FenceEdge& e = edges_[i];
    if (BoxContainsPoint(Inflate(e.box), P(p)) && DistanceToSegmentVec2(p, e.a, e.b) <= eps_) {
      onEdge = true;
      return;
    }
    // An end level with p counts as not above it, so a vertex shared by two edges is not counted
    // twice as the ray passes through. Horizontal edges fail the first test, which also keeps the
    // division from being by zero.
    if ((e.a.y > p.y) != (e.b.y > p.y) && p.x < e.a.x + (p.y - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y)) {
      inside = !inside;
    }
  }
}

bool LassoFence::EdgesTouchBox(int64_t index, const clip::RectD& box) const {
  const FenceNode& node = nodes_[index];
  if (!BoxesOverlap(node.box, box)) return false;
  if (node.left < 0) {
    for (int64_t i = node.first; i < node.end; ++i) {
      const FenceEdge& e = edges_[i];
      if (BoxesOverlap(e.box, box) && SegmentIntersectsBox(box, P(e.a), P(e.b))) return true;
    }
    return false;
  }
  return EdgesTouchBox(node.left, box) || EdgesTouchBox(node.right, box);
}

// Appends, in no order and possibly with duplicates, the positions along a-b where it meets fence
// edges. A segment no longer than eps_ adds nothing, leaving the decision to its end points.
void LassoFence::CollectIntersections(int64_t index, Vec2 a, Vec2 b, const clip::RectD& segmentBox,
                                      std::vector<double>& params) const {
  const FenceNode& node = nodes_[index];
  if (!BoxesOverlap(node.box, segmentBox)) return;
  if (node.left >= 0) {
    CollectIntersections(node.left, a, b, segmentBox, params);
    CollectIntersections(node.right, a, b, segmentBox, params);
    return;
  }
  const Vec2 r = b - a;
  const double length = r.LengthSquared();
  if (length <= eps_ * eps_) return;
  for (int64_t i = node.first; i < node.end; ++i) {
    const FenceEdge& e = edges_[i];
    if (!BoxesOverlap(e.box, segmentBox)) continue;
    const Vec2 s = e.b - e.a;
    const Vec2 w = e.a - a;
    const double c = CrossProduct(r, s);
    if (std::fabs(c) > 1e-12 * (1 + std::sqrt(length * s.LengthSquared()))) {
      // For a-b from (0,0) to (10,0) and an edge from (4,-2) to (4,2), c is 40, t is 16/40 = 0.4
      // along a-b and u is 20/40 = 0.5 along the edge, so 0.4 is added.
      const double t = CrossProduct(w, s) / c;
      const double u = CrossProduct(w, r) / c;
      if (t >= -kParamSlack && t <= kParamEnd && u >= -kParamSlack && u <= kParamEnd) params.push_back(Clamp01(t));
    } else if (std::fabs(CrossProduct(w, r)) <= eps_ * std::sqrt(length)) {
      double t0 = w.Dot(r) / length;
      double t1 = (e.b - a).Dot(r) / length;
      if (t0 > t1) std::swap(t0, t1);
      if (t1 >= -kParamSlack && t0 <= kParamEnd) {
        params.push_back(Clamp01(t0));
        params.push_back(Clamp01(t1));
      }
    }
  }
}

bool LassoFence::SegmentHits(Vec2 a, Vec2 b, bool touching) const {
  const bool inA = Contains(a);
  const bool inB = Contains(b);
  if (touching && (inA || inB)) return true;
  if (!touching && !(inA && inB)) return false;
  // The list starts with both ends, so for Touching a third entry means that at least one fence
  // edge was met.
  std::vector<double> params{0, 1};
  const clip::RectD segmentBox = Inflate(EdgeBox(b, a));
  CollectIntersections(0, a, b, segmentBox, params);
  if (touching) return params.size() >= 3;
  std::sort(params.begin(), params.end());
  // Both ends being inside is not enough, as a concave fence can leave the middle outside. Between
  // neighbouring crossings the segment cannot change sides, so one midpoint decides each piece: 0,
  // 0.4, 1 is tested at 0.2 and 0.7.
  for (size_t i = 1; i < params.size(); ++i) {
    if (params[i] - params[i - 1] <= 1e-10) continue;
    const double t = (params[i] + params[i - 1]) / 2;
    if (!Contains(a + (b - a) * t)) return false;
  }
  return true;
}

bool LassoFence::RegionHits(const clip::RectD& bounds, const std::vector<CubicBezierVec2>& outlines,
                            SegmentCache& cache, bool touching, double tolerance) const {
  if (nodes_.empty()) return false;
  const clip::RectD grown = Inflate(bounds_);
  if (!BoxesOverlap(bounds, grown)) return false;
  if (!touching && !BoxContainsBox(grown, bounds)) return false;
  // With no edge touching the box, the box is wholly inside or wholly outside, so its centre
  // answers for both modes and the outlines are never flattened.
  if (!EdgesTouchBox(0, Inflate(bounds))) {
    return Contains(Vec2((bounds.left + bounds.right) / 2, (bounds.MinY() + bounds.MaxY()) / 2));
  }
  // Flattening happens once per cache, so a later call reuses the segments whatever tolerance it
  // passes.
  if (!cache.flattened) {
    for (const CubicBezierVec2& cubic : outlines) FlattenCubicForLasso(cubic, tolerance, cache, 0);
    cache.flattened = true;
  }
  if (cache.segments.empty()) return false;
  // Touching stops at the first segment that hits, Enclosed at the first that fails; running out
  // of segments therefore means the opposite answer for each.
  for (const auto& [a, b] : cache.segments) {
    const bool hit = SegmentHits(a, b, touching);
    if (touching && hit) return true;
    if (!touching && !hit) return false;
  }
  return !touching;
}

// A piece becomes its chord once both control points lie within the tolerance of it. The cubic
// (0,0), (0,4), (4,4), (4,0) with tolerance 1.2 splits once, at (2,3), into two segments. A piece
// still too curved at depth 24 throws.
void FlattenCubicForLasso(const CubicBezierVec2& cubic, double tolerance, SegmentCache& cache, int depth) {
  const double d = std::max(DistanceToSegmentVec2(cubic.c2, cubic.p0, cubic.p3),
                            DistanceToSegmentVec2(cubic.c1, cubic.p0, cubic.p3));
  if (tolerance >= d) {
    cache.segments.emplace_back(cubic.p0, cubic.p3);
    return;
  }
  RequireOrThrow(depth <= 23, "Lasso curve subdivision limit exceeded");
  const auto [first, second] = Halve(cubic);
  FlattenCubicForLasso(first, tolerance, cache, depth + 1);
  FlattenCubicForLasso(second, tolerance, cache, depth + 1);
}

bool RectRegionHits(const clip::RectD& rectangle, const clip::RectD& bounds,
                    const std::vector<CubicBezierVec2>& outlines, bool touching, double tolerance) {
  // Bounds lying inside the rectangle satisfy both modes; for Enclosed that is the whole test, so
  // the outlines matter only for Touching.
  if (BoxContainsBox(rectangle, bounds)) return true;
  if (!touching || !BoxesOverlap(bounds, rectangle)) return false;
  for (const CubicBezierVec2& cubic : outlines) {
    if (CubicTouchesRect(rectangle, cubic, tolerance, 0)) return true;
  }
  return false;
}

// The curve stays within the box of its control points, so a box clear of the rectangle rules it
// out. Pieces that reach the depth limit or shrink to the tolerance count as touching, so near
// misses of that size are reported as hits.
bool CubicTouchesRect(const clip::RectD& rectangle, const CubicBezierVec2& cubic, double tolerance, int depth) {
  const clip::RectD box = CubicControlBounds(cubic);
  if (!BoxesOverlap(box, rectangle)) return false;
  if (BoxContainsPoint(rectangle, P(cubic.p0)) || BoxContainsPoint(rectangle, P(cubic.p3))) return true;
  if (depth >= 24) return true;
  if (tolerance >= box.Width() && tolerance >= box.Height()) return true;
  // With the control points on the ends the curve is a straight line, so one segment test gives
  // the answer without further halving.
  if (cubic.c1 == cubic.p0 && cubic.c2 == cubic.p3) return SegmentIntersectsBox(rectangle, P(cubic.p0), P(cubic.p3));
  const auto [first, second] = Halve(cubic);
  return CubicTouchesRect(rectangle, first, tolerance, depth + 1) ||
         CubicTouchesRect(rectangle, second, tolerance, depth + 1);
}

}  // namespace pexa
