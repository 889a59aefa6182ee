#include "artwork/geometry/box_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pexa {
namespace {

// Orders by key, then by index. A NaN key (an infinite box's -inf + inf) sorts after every number,
// so the ordering stays strict and weak for the selection.
struct KeyThenIndex {
  const std::vector<clip::RectD>* boxes;
  bool x_axis;

  double Key(uint64_t i) const {
    const clip::RectD& box = (*boxes)[i];
    return x_axis ? box.left + box.right : box.MinY() + box.MaxY();
  }
  bool operator()(uint64_t a, uint64_t b) const {
    const double ka = Key(a);
    const double kb = Key(b);
    const bool nan_a = std::isnan(ka);
    const bool nan_b = std::isnan(kb);
    if (nan_a != nan_b) return nan_b;
    if (!nan_a && ka != kb) return ka < kb;
    return a < b;
  }
};

}  // namespace

BoxTree::BoxTree(std::vector<clip::RectD> boxes) : boxes_(std::move(boxes)) {
  for (uint64_t i = 0; i < boxes_.size(); ++i) {
    if (!boxes_[i].IsEmpty()) order_.push_back(i);
  }
  if (!order_.empty()) Build(0, order_.size());
}

uint64_t BoxTree::Build(uint64_t first, uint64_t last) {
  clip::RectD bounds = boxes_[order_[first]];
  for (uint64_t i = first + 1; i < last; ++i) bounds = UnionBoxes(bounds, boxes_[order_[i]]);
  const uint64_t index = nodes_.size();
  nodes_.push_back({bounds, first, last, UINT64_MAX, UINT64_MAX});
  if (last - first > kBoxTreeLeafSize) {
    const bool x_axis = bounds.Width() >= bounds.Height();
    const uint64_t mid = (first + last) / 2;
    std::nth_element(order_.begin() + first, order_.begin() + mid, order_.begin() + last,
                     KeyThenIndex{&boxes_, x_axis});
    const uint64_t left = Build(first, mid);
    const uint64_t right = Build(mid, last);
    nodes_[index].left = left;
    nodes_[index].right = right;
  }
  return index;
}

void BoxTree::Collect(uint64_t node_index, const clip::RectD& q,
                      std::vector<uint64_t>& hits) const {
  const BoxTreeNode& node = nodes_[node_index];
  if (!BoxesOverlap(node.bounds, q)) return;
  if (node.left == UINT64_MAX) {
    for (uint64_t i = node.first; i < node.last; ++i) {
      if (BoxesOverlap(boxes_[order_[i]], q)) hits.push_back(order_[i]);
    }
    return;
  }
  Collect(node.left, q, hits);
  Collect(node.right, q, hits);
}

std::vector<uint64_t> BoxTree::Query(const clip::RectD& q) const {
  std::vector<uint64_t> hits;
  if (nodes_.empty()) return hits;
  Collect(0, q, hits);
  std::sort(hits.begin(), hits.end());
  return hits;
}

}  // namespace pexa
