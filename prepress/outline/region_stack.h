// ComposeRegionPair without the work that cannot change anything: only the accumulated rings
// whose boxes meet the next pair's box take part in the Boolean operations; the others are kept
// as they are. Under the non-zero rule the region is the same, so a fold of many objects apart
// from each other stays near linear.
#pragma once
#include "artwork/geometry/polygon_ops.h"

namespace pexa {

[[nodiscard]] RegionPair StackRegionPair(const RegionPair& accumulated, const RegionPair& next);

}  // namespace pexa
