// The geometry of the selection tools' drag: the lasso fence (a closed polygon over the lasso
// points with a tree over its edges, taken with the even-odd rule, a point on an edge inside),
// and the region tests that decide whether one candidate is hit by the marquee rectangle or by
// the fence, Enclosed or Touching. Pure computation in artwork coordinates; a non-finite fence
// point throws "Invalid lasso coordinates", an outline that stays curved after 24 halvings
// "Lasso curve subdivision limit exceeded". A fence of fewer than 3 points or edges, or of
// collinear points, is unusable: it hits nothing.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "artwork/geometry/cubic.h"
#include "artwork/geometry/primitives.h"

namespace pexa {

// A candidate's outline flattened into straight segments, filled by the first lasso test that
// needs it and reused for the rest of the session.
struct SegmentCache {
  bool flattened = false;
  std::vector<std::pair<Vec2, Vec2>> segments;
};

struct FenceEdge {
  Vec2 a;
  Vec2 b;
  clip::RectD box;
};

struct FenceNode {
  clip::RectD box;
  int64_t first = 0;  // the edges [first, end)
  int64_t end = 0;
  int64_t left = -1;  // both -1 in a leaf
  int64_t right = -1;
};

class LassoFence {
 public:
  // Replaces edges, tree, bounds and eps.
  void Build(const std::vector<Vec2>& points);
  bool HasTree() const { return !nodes_.empty(); }
  clip::RectD Inflate(clip::RectD box) const;
  // Even-odd; a point within eps of an edge is inside.
  bool Contains(Vec2 point) const;
  bool EdgesTouchBox(int64_t node, const clip::RectD& box) const;
  void CollectIntersections(int64_t node, Vec2 a, Vec2 b, const clip::RectD& segmentBox,
                            std::vector<double>& parameters) const;
  bool SegmentHits(Vec2 a, Vec2 b, bool touching) const;
  bool RegionHits(const clip::RectD& candidateBounds, const std::vector<CubicBezierVec2>& outlines,
                  SegmentCache& cache, bool touching, double tolerance) const;

  const std::vector<FenceEdge>& edges() const { return edges_; }
  const std::vector<FenceNode>& nodes() const { return nodes_; }
  const clip::RectD& bounds() const { return bounds_; }
  double eps() const { return eps_; }

 private:
  int64_t BuildTree(int64_t first, int64_t end);
  void WalkParity(int64_t node, Vec2 p, bool& inside, bool& onEdge) const;

  std::vector<FenceEdge> edges_;
  std::vector<FenceNode> nodes_;
  clip::RectD bounds_;
  double eps_ = 1e-9;
};

// The marquee rectangle's test of one candidate: inside (edges included) hits in both modes;
// Touching also hits when an outline cubic reaches the rectangle.
bool RectRegionHits(const clip::RectD& rectangle, const clip::RectD& candidateBounds,
                    const std::vector<CubicBezierVec2>& outlines, bool touching, double tolerance);
bool CubicTouchesRect(const clip::RectD& rectangle, const CubicBezierVec2& cubic, double tolerance, int depth);
void FlattenCubicForLasso(const CubicBezierVec2& cubic, double tolerance, SegmentCache& cache, int depth);
double Clamp01(double x);

}  // namespace pexa
