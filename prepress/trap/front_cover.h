// What of a region's outline the regions in front of it leave visible: the outline minus the
// front regions' paths under the non-zero rule. Many front paths often lie clear of the outline
// (rings nested around or inside it); they cannot cut it, only cover it whole or not at all, and
// are settled by winding tests instead of a run of the library over them all.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/box_tree.h"

namespace pexa {

// A path of a front region, by reference, with its bounds, its region's index and its own
// index in the region's outline.
struct FrontPath {
  const clip::PathD* path;
  clip::RectD box;
  uint64_t region;
  uint64_t index;
};

// `outline` minus the front paths (DifferencePaths, the paths in region and then path order);
// `outline` itself when nothing in front reaches it. The library's range error passes through.
[[nodiscard]] clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const std::vector<FrontPath>& front);

// BoxTree::Query into a vector the caller keeps: `hits` becomes the indices of the boxes that
// overlap `q` (touching counts), ascending, or in the tree's own order when not `sorted`.
void QueryBoxes(const BoxTree& tree, const clip::RectD& q, std::vector<uint64_t>& hits, bool sorted = true);

}  // namespace pexa
