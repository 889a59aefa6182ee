#include "prepress/trap/trap_adjacency.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "artwork/clip/measures.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"
#include "prepress/trap/delta_e2000.h"
#include "prepress/trap/front_cover.h"
#include "prepress/trap/junction_geometry.h"
#include "prepress/trap/sampled_trap_pair.h"
#include "prepress/trap/trap_band.h"

namespace pexa {
namespace {

constexpr double kPointGrid = 3.2e-5;
constexpr double kBoxSlack = 4e-6;

clip::RectD Grown(clip::RectD box, double margin) { return InflateBox(box, margin); }

void Append(clip::PathsD& to, const clip::PathsD& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

clip::PathsD ScaleTrapPaths(const clip::PathsD& paths, const TrapSettings& settings, bool toArtwork) {
  clip::PathsD scaled;
  scaled.reserve(paths.size());
  for (const clip::PathD& path : paths) {
    clip::PathD& out = scaled.emplace_back();
    out.reserve(path.size());
    for (const clip::PointD& p : path) {
      const double x = toArtwork ? p.x * settings.horizontal : p.x / settings.horizontal;
      const double y = toArtwork ? p.y * settings.vertical : p.y / settings.vertical;
      out.emplace_back(RoundToMillionths(x), RoundToMillionths(y));
    }
  }
  return scaled;
}

TrapPointKey PointKey(clip::PointD point) {
  return {std::llrint(point.x / kPointGrid), std::llrint(point.y / kPointGrid)};
}

bool ShouldPullBack(const TrapSettings& settings, const Ink& a, const Ink& b) {
  return settings.pullback && a.richBlack && a.hasLab && b.hasLab && !b.image && !b.unsupported &&
         b.lab.L - a.lab.L >= settings.pullbackLightness && b.lab.L > a.lab.L + 1e-7 &&
         DeltaE2000(a.lab, a.blackLab) <= settings.pullbackMaxDeltaE;
}

TrapAdjacencyBuild::TrapAdjacencyBuild(std::vector<TrapRegion> regions, const TrapSettings& settings,
                                       const TrapDeadline* deadline)
    : regions_(std::move(regions)),
      settings_(settings),
      ownDeadline_(TrapDeadlineFrom(TrapClockNow())),
      deadline_(deadline ? deadline : &ownDeadline_) {}

void TrapAdjacencyBuild::FindVisibleOutlines() {
  for (TrapRegion& region : regions_) {
    CheckTrapDeadline(deadline_);
    region.outline = UnionPaths(ScaleTrapPaths(region.outline, settings_, false));
  }
  std::vector<clip::PathsD> full;
  full.reserve(regions_.size());
  for (const TrapRegion& region : regions_) full.push_back(region.outline);

  // Each region keeps what no region in front of it covers; overprinting regions hide nothing.
  const bool paper = settings_.toWhite || settings_.pullback;
  clip::PathsD coverage;
  {
    const RegionIndex index(regions_);
    const std::vector<clip::RectD>& boxes = index.regionTree.boxes();
    std::vector<uint64_t> behind;
    std::vector<uint64_t> paths;
    std::vector<FrontPath> front;
    for (size_t i = 0; i < regions_.size(); ++i) {
      // The paths of the regions in front whose boxes overlap this region's box, by reference.
      front.clear();
      QueryBoxes(index.regionTree, boxes[i], behind, false);
      for (uint64_t w : behind) {
        if (w >= i || regions_[w].overprint) continue;
        QueryBoxes(index.pathTrees[w], boxes[i], paths, false);
        for (uint64_t p : paths) front.push_back({&full[w][p], index.pathTrees[w].boxes()[p], w, p});
      }
      regions_[i].outline = SubtractFrontPaths(full[i], front);
      if (regions_[i].overprint)
        Append(overprintAreas_, regions_[i].outline);
      else if (paper)
        Append(coverage, full[i]);
    }
  }
  if (!coverage.empty()) {
    CheckTrapDeadline(deadline_);
    coverage = UnionPaths(coverage);
  }

  // Paper around the artwork: it carries no ink, so it never spreads; it takes traps to white and
  // lets rich blacks at the artwork's edge be pulled back.
  if (paper && !coverage.empty()) {
    const double m = 2 * std::max({settings_.pullbackDistance, settings_.distance, settings_.blackDistance,
                                   settings_.spotDistance}) +
                     1;
    const clip::RectD box = clip::GetBounds(coverage);
    const clip::PathD frame{{box.left - m, box.top - m},
                            {box.right + m, box.top - m},
                            {box.right + m, box.bottom + m},
                            {box.left - m, box.bottom + m}};
    TrapRegion region;
    region.outline = DifferencePaths({frame}, coverage);
    region.ink.lab = settings_.paperLab;
    region.ink.hasLab = 1;
    region.colorIndex = -1;
    regions_.push_back(std::move(region));
  }

  CheckTrapDeadline(deadline_);
  index_.emplace(regions_);
  overprintTree_.emplace(BoundsOfPaths(overprintAreas_));

  const bool sampled =
      std::any_of(regions_.begin(), regions_.end(), [](const TrapRegion& r) { return static_cast<bool>(r.sampler); });
  if (sampled) {
    for (const TrapRegion& region : regions_) {
      clip::PathsD outline = region.outline;
      if (!overprintAreas_.empty() && !outline.empty())
        outline = DifferencePaths(outline, PathsInBox(*overprintTree_, overprintAreas_, clip::GetBounds(outline)));
      result_.regionOutlines.push_back(ScaleTrapPaths(outline, settings_, true));
    }
  }
}

void TrapAdjacencyBuild::DecidePairs() {
  const std::vector<clip::RectD>& boxes = index_->regionTree.boxes();
  std::vector<int64_t> listed;
  for (size_t i = 0; i < regions_.size(); ++i)
    if (!regions_[i].outline.empty() && !regions_[i].overprint) listed.push_back(static_cast<int64_t>(i));
  std::stable_sort(listed.begin(), listed.end(),
                   [&](int64_t a, int64_t b) { return boxes[static_cast<size_t>(a)].left < boxes[static_cast<size_t>(b)].left; });
  std::vector<int64_t> rank(regions_.size(), -1);
  for (size_t r = 0; r < listed.size(); ++r) rank[static_cast<size_t>(listed[r])] = static_cast<int64_t>(r);

  TrapPairBuilder builder(deadline_, *index_, regions_, pairs_, result_);
  sampled_.emplace(SampledPairContext{settings_, regions_, result_, *index_, deadline_, pairs_});
  // Each unordered pair once: a region meets only those that rank after it.
  std::vector<uint64_t> hits;
  std::vector<int64_t> later;  // ranks
  for (int64_t y : listed) {
    const int64_t rankY = rank[static_cast<size_t>(y)];
    QueryBoxes(index_->regionTree, Grown(boxes[static_cast<size_t>(y)], kBoxSlack), hits, false);
    later.clear();
    for (uint64_t hit : hits)
      if (rank[hit] > rankY) later.push_back(rank[hit]);
    std::sort(later.begin(), later.end());
    for (int64_t r : later) {
      CheckTrapDeadline(deadline_);
      DecidePair(builder, y, listed[static_cast<size_t>(r)]);
    }
  }

  for (const TrapPair& pair : pairs_) {
    JunctionLimits& limits = pair.pullback ? pullbackLimits_ : ordinaryLimits_;
    RecordJunction(limits, pair.start);
    RecordJunction(limits, pair.end);
  }
}

void TrapAdjacencyBuild::DecidePair(TrapPairBuilder& builder, int64_t y, int64_t x) {
  if (++candidatePairs_ > kMaxTrapRelations) throw std::runtime_error("陷印相邻关系过多，请分区选择后生成");
  const TrapRegion& regionY = Region(y);
  const TrapRegion& regionX = Region(x);
  const Ink& a = regionY.ink;
  const Ink& b = regionX.ink;
  if (a.unsupported || b.unsupported) {
    ++result_.skippedPairs;
    return;
  }
  // A sampled region's colour changes along the edge: its pairs are decided step by step.
  if (regionY.sampler || regionX.sampler) {
    SampleTrapPair(*sampled_, y, x);
    return;
  }
  const bool anyImage = a.image || b.image;
  if ((settings_.cms || settings_.pullback) && !anyImage && !(a.hasLab && b.hasLab))
    throw std::runtime_error("陷印缺少有效的 CMS 颜色测量");

  const bool pullY = ShouldPullBack(settings_, a, b);
  if (pullY) builder.Add(x, y, settings_.pullbackDistance, true, false);
  const bool pullX = ShouldPullBack(settings_, b, a);
  if (pullX) builder.Add(y, x, settings_.pullbackDistance, true, false);

  const bool noInkY = RegionHasNoInk(a);
  const bool noInkX = RegionHasNoInk(b);
  if ((noInkY || noInkX) && !settings_.toWhite) {
    ++result_.noInkPairs;
    return;
  }
  if (!anyImage && !noInkY && !noInkX && !InksDiffer(a, b, settings_.threshold)) {
    ++result_.sameInkPairs;
    return;
  }
  if ((a.image && b.image) || (anyImage && !settings_.images)) {
    ++result_.skippedPairs;
    return;
  }
  const bool measured = settings_.cms && !anyImage;
  if (measured) {
    const double deltaE = DeltaE2000(a.lab, b.lab);
    result_.measuredMinDeltaE =
        result_.measuredMinDeltaE < 0 ? deltaE : std::min(result_.measuredMinDeltaE, deltaE);
    result_.measuredMaxDeltaE = std::max(result_.measuredMaxDeltaE, deltaE);
    if (settings_.minDeltaE > deltaE) {
      ++result_.cmsFiltered;
      return;
    }
  }

  // The lighter side spreads into the darker one; on a tie X spreads.
  bool ySpreads = measured ? a.lab.L > b.lab.L : b.density > a.density;
  if (settings_.reverse) ySpreads = !ySpreads;
  if (a.image)
    ySpreads = false;
  else if (b.image)
    ySpreads = true;
  if (noInkY)
    ySpreads = false;
  else if (noInkX)
    ySpreads = true;
  const Ink& spreader = ySpreads ? a : b;
  if (RegionHasNoInk(spreader) || spreader.image) return;

  double width = settings_.distance;
  if (a.dark || b.dark)
    width = settings_.blackDistance;
  else if (a.spot || b.spot)
    width = settings_.spotDistance;
  const bool blackOnly = ySpreads ? pullY : pullX;
  builder.Add(ySpreads ? y : x, ySpreads ? x : y, RoundToMillionths(width), false, blackOnly);
}

void TrapAdjacencyBuild::RecordJunction(JunctionLimits& limits, const TrapPairEnd& end) {
  const auto [it, inserted] = limits.emplace(PointKey(end.point), end.walk);
  if (!inserted) it->second = std::min(it->second, end.walk);
}

double TrapAdjacencyBuild::JunctionLimit(const JunctionLimits& limits, clip::PointD point) const {
  // Ends of pairs meeting at one junction lie up to twice the shared-edge tolerance apart, so
  // they may fall on either side of a cell boundary: the neighbouring cells count too.
  const TrapPointKey key = PointKey(point);
  double limit = std::numeric_limits<double>::max();
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) {
      const auto it = limits.find({key.first + dx, key.second + dy});
      if (it != limits.end()) limit = std::min(limit, it->second);
    }
  return limit;
}

void TrapAdjacencyBuild::BuildBands() {
  for (TrapPair& pair : pairs_) {
    CheckTrapDeadline(deadline_);
    const JunctionLimits& limits = pair.pullback ? pullbackLimits_ : ordinaryLimits_;
    const double startLimit = pair.start.side == 1 ? JunctionLimit(limits, pair.start.point) : pair.start.walk;
    pair.start = ClassifyPairEnd(pair, true, regions_, startLimit, &*index_);
    const double endLimit = pair.end.side == 1 ? JunctionLimit(limits, pair.end.point) : pair.end.walk;
    pair.end = ClassifyPairEnd(pair, false, regions_, endLimit, &*index_);

    clip::PathsD band = BuildTrapBand(pair, regions_, settings_, &*index_);
    if (band.empty()) continue;
    if (!overprintAreas_.empty()) {
      band = DifferencePaths(band, PathsInBox(*overprintTree_, overprintAreas_, Grown(clip::GetBounds(band), kBoxSlack)));
      if (band.empty()) continue;
    }
    if (pair.pullback)
      ++result_.pullbackRuns;
    else
      ++result_.runs;
    if (pair.sampled) ++result_.sampledRuns;
    std::map<int64_t, clip::PathsD>& group = pair.pullback    ? result_.pullbackBands
                                             : pair.blackOnly ? result_.blackOnlyBands
                                                              : result_.trapBands;
    const int64_t key = pair.colorIndex != -1 ? pair.colorIndex
                        : pair.pullback       ? Region(pair.to).colorIndex
                                              : Region(pair.from).colorIndex;
    Append(group[key], band);
  }
}

TrapAdjacency TrapAdjacencyBuild::Finish() {
  for (auto* group : {&result_.trapBands, &result_.pullbackBands, &result_.blackOnlyBands})
    for (auto& [key, paths] : *group) paths = ScaleTrapPaths(UnionPaths(paths), settings_, true);
  CheckTrapDeadline(deadline_);
  return std::move(result_);
}

TrapAdjacency BuildTrapAdjacency(std::vector<TrapRegion> regions, const TrapSettings& settings,
                                 const TrapDeadline* deadline) {
  TrapAdjacencyBuild build(std::move(regions), settings, deadline);
  build.FindVisibleOutlines();
  build.DecidePairs();
  build.BuildBands();
  return build.Finish();
}

}  // namespace pexa
