// Vector trapping: from a run's colour regions (front to back) to the trap bands to be written,
// grouped by the colour that paints them, with the counts and the colour-difference range the run
// reports. Hidden parts of regions are removed, a paper region is added around the artwork when
// traps to white or pullbacks are asked for, every pair of regions whose boxes touch is decided
// (a trap, a rich-black pullback, both or nothing; which side spreads and how wide), junctions of
// three regions narrow the bands meeting there, and each band is built and clipped.
//
// The geometry runs in working coordinates: x divided by `horizontal`, y by `vertical`, rounded
// to millionths; widths stay in document units and are not scaled, so a band of width w is
// w x horizontal wide across vertical edges in the artwork. The bands come back in artwork
// coordinates.
//
// Failures throw and abandon the whole build: "陷印相邻关系过多，请分区选择后生成" past 2,000,000
// candidate pairs, "陷印缺少有效的 CMS 颜色测量" when a colour difference needs a Lab that a region
// lacks, the deadline's text, and whatever the shared edges, end classification and bands throw.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/box_tree.h"
#include "prepress/trap/ink.h"
#include "prepress/trap/trap_adjacency_records.h"
#include "prepress/trap/trap_deadline.h"
#include "prepress/trap/trap_pair.h"
#include "prepress/trap/trap_pair_builder.h"
#include "prepress/trap/sampled_trap_pair.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_settings.h"

namespace pexa {

inline constexpr uint64_t kMaxTrapRelations = 2000000;

// A copy of `paths` in working coordinates (x / horizontal, y / vertical), or back in artwork
// coordinates (multiplied) when `toArtwork`, each coordinate rounded to millionths.
[[nodiscard]] clip::PathsD ScaleTrapPaths(const clip::PathsD& paths, const TrapSettings& settings, bool toArtwork);

// The cell of a grid of 3.2e-5 that holds a point (rounded to nearest, ties to even), x first.
using TrapPointKey = std::pair<int64_t, int64_t>;
[[nodiscard]] TrapPointKey PointKey(clip::PointD point);

// Whether rich black `a` is pulled back where it meets `b`: pullbacks on, `a` a rich black with a
// Lab, `b` a measured colour lighter by at least `pullbackLightness` that is no image and not
// unsupported, and the black plate alone within `pullbackMaxDeltaE` of `a`.
[[nodiscard]] bool ShouldPullBack(const TrapSettings& settings, const Ink& a, const Ink& b);

// The build in its stages, in this order; BuildTrapAdjacency runs them all.
class TrapAdjacencyBuild {
 public:
  // `deadline` may be null: the build then gives itself 30,000 ms from now.
  TrapAdjacencyBuild(std::vector<TrapRegion> regions, const TrapSettings& settings, const TrapDeadline* deadline);
  TrapAdjacencyBuild(const TrapAdjacencyBuild&) = delete;
  TrapAdjacencyBuild& operator=(const TrapAdjacencyBuild&) = delete;

  // Working outlines, what each region leaves visible of those behind it, the paper region, the
  // index over them all and, when a region is sampled, the regions' outlines for the result.
  void FindVisibleOutlines();
  // Every candidate pair decided, its trap pairs recorded, and the junction limits.
  void DecidePairs();
  // Each pair's band, narrowed at junctions, cut by overprinting areas, counted and grouped.
  void BuildBands();
  // The bands united per colour and scaled back to artwork coordinates.
  [[nodiscard]] TrapAdjacency Finish();

 private:
  using JunctionLimits = std::map<TrapPointKey, double>;

  void DecidePair(TrapPairBuilder& builder, int64_t y, int64_t x);
  void RecordJunction(JunctionLimits& limits, const TrapPairEnd& end);
  // The smallest walk recorded in the cell of `point` and the eight around it.
  [[nodiscard]] double JunctionLimit(const JunctionLimits& limits, clip::PointD point) const;
  [[nodiscard]] const TrapRegion& Region(int64_t i) const { return regions_[static_cast<size_t>(i)]; }

  std::vector<TrapRegion> regions_;
  const TrapSettings& settings_;
  TrapDeadline ownDeadline_;
  const TrapDeadline* deadline_;
  std::optional<RegionIndex> index_;
  clip::PathsD overprintAreas_;  // visible outlines of overprinting regions, path by path
  std::optional<BoxTree> overprintTree_;
  std::vector<TrapPair> pairs_;
  std::optional<SampledPairContext> sampled_;
  JunctionLimits ordinaryLimits_;
  JunctionLimits pullbackLimits_;
  uint64_t candidatePairs_ = 0;
  TrapAdjacency result_;
};

// `regions` front to back, in artwork coordinates; settings in document units. `deadline` may be
// null (30,000 ms from the call).
[[nodiscard]] TrapAdjacency BuildTrapAdjacency(std::vector<TrapRegion> regions, const TrapSettings& settings,
                                               const TrapDeadline* deadline);

}  // namespace pexa
