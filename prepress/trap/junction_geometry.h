// The two ends of a trap pair: where the shared edge stops, the points reached by walking away
// from it along each of the two outlines, how the `from` outline turns there and whether a third
// region meets the point. The band builder shapes a band's ends from this; the adjacency stage
// recomputes the ends with a shorter walk where three regions meet. Working coordinates.
#pragma once
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/box_tree.h"
#include "artwork/geometry/contour_walk.h"
#include "prepress/trap/trap_adjacency_records.h"
#include "prepress/trap/trap_pair.h"
#include "prepress/trap/trap_run_context.h"

namespace pexa {

// The nearest point of an outline set: path `contour`, on the edge from point `edge` to the next
// (the last edge back to point 0), a fraction t along it, and the squared distance to it.
using OutlineProjection = ContourPosition;

// The nearest point of the closed paths of `outline` to `point`. With a tree (the region's path
// tree) only paths whose boxes lie within 6.4e-5 of the point are searched, unless none do. Edges
// shorter than 4e-6 are passed over; of equal distances the first edge wins. With nothing
// measured, path 0, edge 0, t 0 at the largest distance.
[[nodiscard]] OutlineProjection ProjectOntoOutline(const clip::PathsD& outline, clip::PointD point,
                                                   const BoxTree* pathTree);

// The end at the pair edge's first point (atStart) or last point, walking at most `limit` (the
// largest double for no cap), the pair's width and half the shorter outline's perimeter.
// `regionIndex` may be null: every region is then tried as the third. Throws "轮廓位置无效" when
// an outline has no edge to walk.
[[nodiscard]] TrapPairEnd ClassifyPairEnd(const TrapPair& pair, bool atStart, const std::vector<TrapRegion>& regions,
                                          double limit, const RegionIndex* regionIndex);

}  // namespace pexa
