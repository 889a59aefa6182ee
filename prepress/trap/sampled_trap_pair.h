// Trap pairs along the boundary of a sampled gradient or image, where the colour changes along
// the edge: the shared edges are walked in steps of `sampleStep`, both sides are sampled a
// quarter step beside each step, and each step that needs a trap becomes one short pair painted
// with the spreading sample's colour. Working coordinates of the adjacency stage; samplers are
// asked in artwork coordinates.
//
// Failures throw: "陷印颜色采样间距无效", "渐变／图片陷印边界过多，请分区选择后生成" past
// kMaxTrapSampleSteps steps in one build, "渐变／图片陷印缺少 CMS 颜色测量", the deadline's text
// and what the samplers, the shared edges and the end classification throw.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/clip/types.h"
#include "prepress/trap/trap_adjacency_records.h"
#include "prepress/trap/trap_deadline.h"
#include "prepress/trap/trap_pair.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_settings.h"

namespace pexa {

inline constexpr uint64_t kMaxTrapSampleSteps = 200000;

// What the adjacency stage shares with every sampled pair of one build; it keeps references,
// and counts the build's steps.
struct SampledPairContext {
  const TrapSettings& settings;
  const std::vector<TrapRegion>& regions;
  TrapAdjacency& result;
  const RegionIndex& index;
  const TrapDeadline* deadline;
  std::vector<TrapPair>& pairs;
  uint64_t steps = 0;
};

// The two sides of one step: its midpoint and the left unit normal of its segment.
struct EdgeProbe {
  const std::vector<TrapRegion>& regions;
  clip::PointD mid;
  clip::PointD normal;
  const TrapSettings& settings;
  const RegionIndex& index;

  // A plain region's own ink and colour; a sampled region's sample a quarter step to the left of
  // the step, or to the right where the left point lies outside it.
  [[nodiscard]] pexapro_trap_geometry::Sample SampleBeside(int64_t region) const;
};

// Decides the pair of regions `a` and `b` step by step and appends its pairs.
void SampleTrapPair(SampledPairContext& context, int64_t a, int64_t b);

}  // namespace pexa
