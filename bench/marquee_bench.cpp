// The selection tools' drag: one update (the rectangle, or a lasso of 2,000 points, also
// self-crossing, with its fence and edge tree rebuilt) over 1,000 to 100,000 candidates whose box
// tree the press built, in both hit modes; building a fence of 100 to 100,000 points; and the
// press itself on 100,000 paths through the plug-in. Each should grow as n log n or better; an
// update over 100,000 candidates is meant to fit a 16 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "artwork/geometry/box_tree.h"
#include "simhost/host.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/marquee/lasso_fence.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace pexa {
namespace {

constexpr double kField = 10000;

CubicBezierVec2 Line(Vec2 a, Vec2 b) { return {a, a, b, b}; }

// `count` squares of 1 to 20 points spread over the field, as the press would keep them.
std::vector<MarqueeCandidate> Candidates(int64_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, kField), side(1, 20);
  std::vector<MarqueeCandidate> candidates(static_cast<size_t>(count));
  for (MarqueeCandidate& c : candidates) {
    const double x = at(random), y = at(random), s = side(random);
    c.outlines = {Line({x, y}, {x + s, y}), Line({x + s, y}, {x + s, y + s}), Line({x + s, y + s}, {x, y + s}),
                  Line({x, y + s}, {x, y})};
    c.bounds = {x, y, x + s, y + s};
  }
  return candidates;
}

std::unique_ptr<BoxTree> TreeOf(const std::vector<MarqueeCandidate>& candidates) {
  std::vector<clip::RectD> boxes;
  for (const MarqueeCandidate& c : candidates) boxes.push_back(c.bounds);
  return std::make_unique<BoxTree>(std::move(boxes));
}

// A loop round the middle of the field; crossing makes it a figure eight.
std::vector<Vec2> Lasso(int points, bool crossing) {
  std::vector<Vec2> lasso;
  for (int i = 0; i < points; ++i) {
    const double t = 2 * M_PI * i / points;
    const double r = kField * 0.3;
    lasso.push_back(crossing ? Vec2(kField / 2 + r * std::sin(t), kField / 2 + r * std::sin(t) * std::cos(t))
                             : Vec2(kField / 2 + r * std::cos(t), kField / 2 + r * std::sin(t)));
  }
  return lasso;
}

void RectangleUpdate(benchmark::State& state) {
  std::vector<MarqueeCandidate> candidates = Candidates(state.range(0));
  const std::unique_ptr<BoxTree> tree = TreeOf(candidates);
  const bool touching = state.range(1) != 0;
  const clip::RectD rect{kField * 0.2, kField * 0.2, kField * 0.8, kField * 0.8};
  for (auto _ : state) {
    std::vector<int64_t> hits;
    for (uint64_t i : tree->Query(rect)) {
      const MarqueeCandidate& c = candidates[i];
      if (RectRegionHits(rect, c.bounds, c.outlines, touching, 0.15)) hits.push_back(static_cast<int64_t>(i));
    }
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(RectangleUpdate)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void LassoUpdate(benchmark::State& state) {
  std::vector<MarqueeCandidate> candidates = Candidates(state.range(0));
  const std::unique_ptr<BoxTree> tree = TreeOf(candidates);
  const bool touching = state.range(1) != 0;
  const std::vector<Vec2> lasso = Lasso(2000, state.range(2) != 0);
  for (auto _ : state) {
    LassoFence fence;
    fence.Build(lasso);
    std::vector<int64_t> hits;
    for (uint64_t i : tree->Query(fence.Inflate(fence.bounds()))) {
      MarqueeCandidate& c = candidates[i];
      if (fence.RegionHits(c.bounds, c.outlines, c.cache, touching, 0.15)) hits.push_back(static_cast<int64_t>(i));
    }
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LassoUpdate)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void FenceBuild(benchmark::State& state) {
  const std::vector<Vec2> lasso = Lasso(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    LassoFence fence;
    fence.Build(lasso);
    benchmark::DoNotOptimize(fence.nodes().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(FenceBuild)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oNLogN);

// The press through the plug-in: candidates and outlines read from the host for every path.
void PressOnPaths(benchmark::State& state) {
  simhost::Host host;
  host.Link(PluginMain);
  host.Startup();
  simhost::Document& doc = host.CurrentDocument();
  for (int64_t i = 0; i < state.range(0); ++i) {
    const double x = static_cast<double>(i % 1000) * 3, y = static_cast<double>(i / 1000) * 3;
    const simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom);
    doc.art(id)->segments = {simhost::Segment::Corner({x, y}), simhost::Segment::Corner({x + 2, y}),
                             simhost::Segment::Corner({x + 2, y + 2})};
    doc.art(id)->closed = true;
  }
  simhost::PickTool(host, host.Service<simhost::Tools>().Find("Pexa Selection Marquee"));
  for (auto _ : state) {
    simhost::SendMouse(host, simhost::MouseAction::kDown, AIRealPoint{-10, -10}, false);
    benchmark::DoNotOptimize(DirectMarquee().session.candidates.size());
    state.PauseTiming();
    simhost::SendMouse(host, simhost::MouseAction::kUp, AIRealPoint{-10, -10}, false);
    state.ResumeTiming();
  }
  host.Shutdown();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(PressOnPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace pexa
