#include "prepress/trap/trap_adjacency_records.h"

#include "artwork/clip/measures.h"
#include "artwork/geometry/polygon_ops.h"

namespace pexa {
namespace {

std::vector<clip::RectD> RegionBoxes(const std::vector<TrapRegion>& regions) {
  std::vector<clip::RectD> boxes;
  boxes.reserve(regions.size());
  for (const TrapRegion& region : regions) boxes.push_back(clip::GetBounds(region.outline));
  return boxes;
}

}  // namespace

RegionIndex::RegionIndex(const std::vector<TrapRegion>& regions) : regionTree(RegionBoxes(regions)) {
  pathTrees.reserve(regions.size());
  for (const TrapRegion& region : regions) pathTrees.emplace_back(BoundsOfPaths(region.outline));
}

clip::PathsD PathsInBox(const BoxTree& pathTree, const clip::PathsD& paths, const clip::RectD& box) {
  clip::PathsD found;
  for (uint64_t i : pathTree.Query(box))
    if (i < paths.size()) found.push_back(paths[i]);
  return found;
}

}  // namespace pexa
