// The polygon painted for one trap pair: the shared edge offset by the trap width, cut off at
// each end along the line between the two outlines' walk points, and clipped to the region it
// spreads into. Where a junction shortened an end's walk below the width, the band starts that
// narrow and widens linearly to its full width. Working coordinates.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "artwork/clip/types.h"
#include "prepress/trap/trap_adjacency_records.h"
#include "prepress/trap/trap_pair.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_settings.h"

namespace pexa {

// The band of one pair, empty when there is none (a width below 4e-6). `corner` shapes the joins
// (0 round, 1 bevel, else miter, a negative `miter` meaning a limit of 10,000) and
// `outlineTolerance` the arcs. Sampled pairs are offset whole, without end cuts. `regionIndex`
// may be null: the whole outline of `to` then clips. Throws "陷印交汇处变宽轮廓计算失败" when the
// tapered offset fails; the library's range error passes through.
[[nodiscard]] clip::PathsD BuildTrapBand(const TrapPair& pair, const std::vector<TrapRegion>& regions,
                                         const TrapSettings& settings, const RegionIndex* regionIndex);

// The band less what lies beyond the line through the end's two walk points, on the side away
// from `neighbour` (the edge point next to the end). A concave `from` vertex (corner 5), or walk
// points less than 4e-6 apart, leave it whole.
[[nodiscard]] clip::PathsD CutBandAtEnd(const clip::PathsD& band, const TrapPairEnd& end, clip::PointD neighbour);

// The offset of each vertex of a tapered band's integer path (coordinates times 1e6), by vertex.
class BandWidthTable {
 public:
  // Keeps the smaller offset when the point is already there.
  void Record(const clip::Point64& point, double offset);
  // The width callback of the offsetter: the recorded offset of the vertex at `index` of `path`.
  // Throws "陷印交汇处变宽轮廓计算失败" for a vertex that was never recorded.
  [[nodiscard]] double BandWidthAt(const clip::Path64& path, const clip::PathD& normals, size_t index) const;

 private:
  std::map<std::pair<int64_t, int64_t>, double> offsets_;
};

}  // namespace pexa
