#include "prepress/outline/region_stack.h"

#include <optional>
#include <vector>

#include "artwork/clip/clipper.h"

namespace pexa {
namespace {

std::optional<clip::RectD> BoxOf(const clip::PathsD& a, const clip::PathsD& b) {
  std::optional<clip::RectD> box;
  for (const clip::PathsD* set : {&a, &b})
    for (const clip::RectD& r : BoundsOfPaths(*set)) {
      if (!(r.left <= r.right && r.top <= r.bottom)) continue;
      if (!box) {
        box = r;
        continue;
      }
      box->left = std::min(box->left, r.left);
      box->top = std::min(box->top, r.top);
      box->right = std::max(box->right, r.right);
      box->bottom = std::max(box->bottom, r.bottom);
    }
  return box;
}

// Touching boxes count as meeting, so rings that share an edge are still united.
bool Meet(const clip::RectD& a, const clip::RectD& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Splits `rings` into those whose boxes meet `box` (near) and the others (far).
void Split(const clip::PathsD& rings, const clip::RectD& box, clip::PathsD& near, clip::PathsD& far) {
  const std::vector<clip::RectD> boxes = BoundsOfPaths(rings);
  for (size_t i = 0; i < rings.size(); ++i) (Meet(boxes[i], box) ? near : far).push_back(rings[i]);
}

}  // namespace

RegionPair StackRegionPair(const RegionPair& accumulated, const RegionPair& next) {
  const std::optional<clip::RectD> box = BoxOf(next.paint, next.knockout);
  if (!box) return ComposeRegionPair(accumulated, next);
  RegionPair near, result;
  Split(accumulated.paint, *box, near.paint, result.paint);
  Split(accumulated.knockout, *box, near.knockout, result.knockout);
  const RegionPair composed = ComposeRegionPair(near, next);
  result.paint.insert(result.paint.end(), composed.paint.begin(), composed.paint.end());
  result.knockout.insert(result.knockout.end(), composed.knockout.begin(), composed.knockout.end());
  return result;
}

}  // namespace pexa
