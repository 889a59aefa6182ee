// What the trap adjacency stage and its pair, junction and band builders share: a spatial index
// over the colour regions and their paths, and the result they count and collect into. All
// coordinates are the adjacency stage's working coordinates. Nothing here throws.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/box_tree.h"
#include "prepress/trap/trap_run_context.h"

namespace pexa {

// Box trees over regions as they are when it is built: one over each region's path bounds, in
// path order, and one over each region's whole bounds, in region order (the region boxes of the
// adjacency stage; an empty region's box is invalid and never found).
struct RegionIndex {
  explicit RegionIndex(const std::vector<TrapRegion>& regions);

  std::vector<BoxTree> pathTrees;
  BoxTree regionTree;
};

// Copies of those `paths` of one region whose boxes overlap `box` (touching counts), in
// ascending path order; `pathTree` is that region's tree.
[[nodiscard]] clip::PathsD PathsInBox(const BoxTree& pathTree, const clip::PathsD& paths, const clip::RectD& box);

// The result of one adjacency build. Bands are keyed by colour index into the run's colours and
// are in artwork coordinates once the build returns.
struct TrapAdjacency {
  std::map<int64_t, clip::PathsD> trapBands;       // painted in that colour, overprinting
  std::map<int64_t, clip::PathsD> pullbackBands;   // a rich black's black plate alone, knocking out
  std::map<int64_t, clip::PathsD> blackOnlyBands;  // a pulled-back rich black that spreads: its black plate
  uint64_t pairs = 0;         // region pairs with at least one ordinary trap pair
  uint64_t runs = 0;          // ordinary bands kept
  uint64_t noInkPairs = 0;    // a side carries no ink and traps to white are off
  uint64_t sameInkPairs = 0;  // plates within the threshold of each other
  uint64_t skippedPairs = 0;  // unsupported colours, image pairs not allowed
  uint64_t cmsFiltered = 0;   // colour difference below the minimum
  uint64_t pullbackRuns = 0;  // pullback bands kept
  uint64_t sampledRuns = 0;   // bands of sampled pairs
  double measuredMinDeltaE = -1;  // -1 until a difference is measured
  double measuredMaxDeltaE = -1;
  // Each region's visible outline less the overprinting areas, artwork coordinates; filled only
  // when some region is sampled.
  std::vector<clip::PathsD> regionOutlines;
};

}  // namespace pexa
