/*
 * Finds where two regions touch and records a pair for each usable stretch. Both outlines are
 * first cut down to the area where their boxes meet, so the shared-edge search works on nearby
 * paths only. Each stretch then becomes a pair whose ends are classified against the regions, and
 * the walks found there limit its width.
 */
#include "prepress/trap/trap_pair_builder.h"

#include <algorithm>
#include <limits>

#include "artwork/geometry/primitives.h"
#include "prepress/trap/junction_geometry.h"
#include "prepress/trap/shared_edges.h"

namespace pexa {
namespace {

constexpr double kOverlapMargin = 6.4e-5;
constexpr double kShortestStretch = 6.4e-5;
constexpr double kSharedEdgeTolerance = 4e-6;
constexpr double kClosedLoop = 1.6e-5;

double PolylineLength(const clip::PathD& line) {
  double length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += PointDistance(line[i - 1], line[i]);
  return length;
}

}  // namespace

void TrapPairBuilder::Add(int64_t from, int64_t to, double width, bool pullback, bool blackOnly) {
  CheckTrapDeadline(deadline_);
  const size_t f = static_cast<size_t>(from);
  const size_t t = static_cast<size_t>(to);
  const clip::RectD& a = index_.regionTree.boxes()[f];
  const clip::RectD& b = index_.regionTree.boxes()[t];
  // Boxes further apart than twice the margin leave this inverted: it matches nothing.
  clip::RectD overlap(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
  // Regions that merely touch have an overlap of zero width: boxes meeting at x = 10 give 10 to
  // 10, which the margin opens to 9.999936 to 10.000064.
  InflateBox(overlap, kOverlapMargin);
  const clip::PathsD toPaths = PathsInBox(index_.pathTrees[t], regions_[t].outline, overlap);
  const clip::PathsD fromPaths = PathsInBox(index_.pathTrees[f], regions_[f].outline, overlap);

  bool appended = false;
  for (clip::PathD& stretch : FindSharedEdges(fromPaths, toPaths, kSharedEdgeTolerance)) {
    CheckTrapDeadline(deadline_);
    if (PolylineLength(stretch) <= kShortestStretch) continue;
    TrapPair pair;
    // Must be tested before the move below, which takes the points out of `stretch`.
    pair.closed = PointDistance(stretch.front(), stretch.back()) <= kClosedLoop;
    pair.edge = std::move(stretch);
    pair.from = from;
    pair.to = to;
    // Rounding comes before classification and the cap after it, so a capped width keeps the
    // walk's exact value.
    pair.width = RoundToMillionths(width);
    pair.pullback = pullback;
    pair.blackOnly = blackOnly;
    constexpr double kNoLimit = std::numeric_limits<double>::max();
    pair.start = ClassifyPairEnd(pair, true, regions_, kNoLimit, &index_);
    pair.end = ClassifyPairEnd(pair, false, regions_, kNoLimit, &index_);
    // No band is wider than half the shorter outline's perimeter at either end.
    pair.width = std::min({pair.width, pair.start.walk, pair.end.walk});
    pairs_.push_back(std::move(pair));
    appended = true;
  }
  // Counts calls, not stretches: three stretches append three pairs but add one here.
  if (appended && !pullback) ++result_.pairs;
}

}  // namespace pexa
