// A static bounding-volume tree over axis-aligned boxes, built once and queried many times.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/geometry/primitives.h"

namespace pexa {

inline constexpr uint64_t kBoxTreeLeafSize = 8;

struct BoxTreeNode {
  clip::RectD bounds;  // union of the boxes of its range
  uint64_t first = 0;  // the range [first, last) of the tree's order
  uint64_t last = 0;
  uint64_t left = UINT64_MAX;  // child nodes; both all bits set for a leaf
  uint64_t right = UINT64_MAX;
};

class BoxTree {
 public:
  // Empty boxes (right < left, bottom < top, or NaN) are kept in boxes() but never indexed.
  explicit BoxTree(std::vector<clip::RectD> boxes);

  // Indices of the valid boxes that overlap q (touching counts), each once, ascending.
  std::vector<uint64_t> Query(const clip::RectD& q) const;

  const std::vector<clip::RectD>& boxes() const { return boxes_; }
  const std::vector<uint64_t>& order() const { return order_; }
  // Pre-order: node 0 is the root, each node comes before its left subtree, that before its right.
  const std::vector<BoxTreeNode>& nodes() const { return nodes_; }

 private:
  uint64_t Build(uint64_t first, uint64_t last);
  void Collect(uint64_t node, const clip::RectD& q, std::vector<uint64_t>& hits) const;

  std::vector<clip::RectD> boxes_;
  std::vector<uint64_t> order_;
  std::vector<BoxTreeNode> nodes_;
};

}  // namespace pexa
