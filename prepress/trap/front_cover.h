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

// A path of a front region, by reference, with its bounds.
struct FrontPath {
  const clip::PathD* path;
  clip::RectD box;
};

// `outline` minus the front paths (DifferencePaths); `outline` itself when nothing in front
// reaches it. The library's range error passes through.
[[nodiscard]] clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const std::vector<FrontPath>& front);

// BoxTree::Query into a vector the caller keeps: `hits` becomes the indices of the boxes that
// overlap `q` (touching counts), ascending.
void QueryBoxes(const BoxTree& tree, const clip::RectD& q, std::vector<uint64_t>& hits);

}  // namespace pexa
