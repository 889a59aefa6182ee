#include "prepress/trap/sampled_trap_pair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"
#include "prepress/trap/delta_e2000.h"
#include "prepress/trap/junction_geometry.h"
#include "prepress/trap/shared_edges.h"

namespace pexa {
namespace {

using pexapro_trap_geometry::Sample;

constexpr double kMinSampledSegment = 6.4e-5;
constexpr double kOverlapMargin = 6.4e-5;
constexpr double kSharedEdgeTolerance = 4e-6;
constexpr double kProbeOffset = 0.25;  // of a step

size_t At(int64_t i) { return static_cast<size_t>(i); }

}  // namespace

Sample EdgeProbe::SampleBeside(int64_t region) const {
  const TrapRegion& r = regions[At(region)];
  if (!r.sampler) return {r.ink, r.colorIndex};
  const double offset = kProbeOffset * settings.sampleStep;
  clip::PointD q{mid.x + normal.x * offset, mid.y + normal.y * offset};
  const double half = settings.sampleStep;
  const clip::RectD around(q.x - half, q.y - half, q.x + half, q.y + half);
  if (!PathsContainPoint(PathsInBox(index.pathTrees[At(region)], r.outline, around), q))
    q = {mid.x - normal.x * offset, mid.y - normal.y * offset};
  return r.sampler({q.x * settings.horizontal, q.y * settings.vertical});
}

void SampleTrapPair(SampledPairContext& context, int64_t a, int64_t b) {
  const TrapSettings& s = context.settings;
  if (!std::isfinite(s.sampleStep) || !(s.sampleStep > 0)) throw std::runtime_error("陷印颜色采样间距无效");
  TrapAdjacency& result = context.result;
  const TrapRegion& regionA = context.regions[At(a)];
  const TrapRegion& regionB = context.regions[At(b)];
  if ((regionA.ink.image || regionB.ink.image) && !s.images) {
    ++result.skippedPairs;
    return;
  }
  const clip::RectD& boxA = context.index.regionTree.boxes()[At(a)];
  const clip::RectD& boxB = context.index.regionTree.boxes()[At(b)];
  clip::RectD overlap(std::max(boxA.left, boxB.left), std::max(boxA.top, boxB.top), std::min(boxA.right, boxB.right),
                      std::min(boxA.bottom, boxB.bottom));
  InflateBox(overlap, kOverlapMargin);
  const clip::PathsD pathsA = PathsInBox(context.index.pathTrees[At(a)], regionA.outline, overlap);
  const clip::PathsD pathsB = PathsInBox(context.index.pathTrees[At(b)], regionB.outline, overlap);

  bool made = false;
  for (const clip::PathD& line : FindSharedEdges(pathsA, pathsB, kSharedEdgeTolerance)) {
    for (size_t i = 1; i < line.size(); ++i) {
      const clip::PointD p0 = line[i - 1], p1 = line[i];
      const double length = PointDistance(p0, p1);
      if (length <= kMinSampledSegment) continue;
      const double n = std::ceil(length / s.sampleStep);
      // Counted as a double first: a huge segment must fail, not wrap.
      const double steps = static_cast<double>(context.steps) + n;
      if (!(steps <= static_cast<double>(kMaxTrapSampleSteps)))
        throw std::runtime_error("渐变／图片陷印边界过多，请分区选择后生成");
      context.steps = static_cast<uint64_t>(steps);
      const clip::PointD direction = UnitDirection(p0, p1);
      const clip::PointD normal{-direction.y, direction.x};
      const auto count = static_cast<uint64_t>(n);
      for (uint64_t j = 0; j < count; ++j) {
        CheckTrapDeadline(context.deadline);
        const clip::PointD s0 = LerpPoint(p0, p1, static_cast<double>(j) / n);
        const clip::PointD s1 = LerpPoint(p0, p1, static_cast<double>(j + 1) / n);
        const EdgeProbe probe{context.regions, {(s0.x + s1.x) / 2, (s0.y + s1.y) / 2}, normal, s, context.index};
        const Sample sa = probe.SampleBeside(a);
        const Sample sb = probe.SampleBeside(b);

        if (sa.ink.unsupported || sb.ink.unsupported) {
          ++result.skippedPairs;
          continue;
        }
        const bool noInkA = RegionHasNoInk(sa.ink);
        const bool noInkB = RegionHasNoInk(sb.ink);
        if ((noInkA || noInkB) && !s.toWhite) {
          ++result.noInkPairs;
          continue;
        }
        if (!noInkA && !noInkB && !InksDiffer(sa.ink, sb.ink, s.threshold)) {
          ++result.sameInkPairs;
          continue;
        }
        if (s.cms) {
          if (!sa.ink.hasLab || !sb.ink.hasLab) throw std::runtime_error("渐变／图片陷印缺少 CMS 颜色测量");
          const double deltaE = DeltaE2000(sa.ink.lab, sb.ink.lab);
          result.measuredMinDeltaE =
              result.measuredMinDeltaE < 0 ? deltaE : std::min(result.measuredMinDeltaE, deltaE);
          result.measuredMaxDeltaE = std::max(result.measuredMaxDeltaE, deltaE);
          if (s.minDeltaE > deltaE) {
            ++result.cmsFiltered;
            continue;
          }
        }
        bool aSpreads = s.cms ? sa.ink.lab.L > sb.ink.lab.L : sb.ink.density > sa.ink.density;
        if (s.reverse) aSpreads = !aSpreads;
        if (noInkA)
          aSpreads = false;
        else if (noInkB)
          aSpreads = true;
        const Sample& source = aSpreads ? sa : sb;
        if (RegionHasNoInk(source.ink)) continue;
        const Sample& other = aSpreads ? sb : sa;
        double width = s.distance;
        if (source.ink.dark || other.ink.dark)
          width = s.blackDistance;
        else if (source.ink.spot || other.ink.spot)
          width = s.spotDistance;

        TrapPair pair;
        pair.edge = {s0, s1};
        pair.from = aSpreads ? a : b;
        pair.to = aSpreads ? b : a;
        pair.width = RoundToMillionths(width);
        pair.colorIndex = source.colorIndex;
        pair.sampled = true;
        constexpr double kNoLimit = std::numeric_limits<double>::max();
        pair.start = ClassifyPairEnd(pair, true, context.regions, kNoLimit, &context.index);
        pair.end = ClassifyPairEnd(pair, false, context.regions, kNoLimit, &context.index);
        context.pairs.push_back(std::move(pair));
        made = true;
      }
    }
  }
  if (made) ++result.pairs;
}

}  // namespace pexa
