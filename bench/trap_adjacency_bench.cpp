// The trap adjacency build on two kinds of artwork, timed per stage: n x n abutting unit squares
// in a cyan and magenta checkerboard (every square traps into its four neighbours), and 200
// overlapping circles of 1,000 vertices (occlusion cuts each into visible parts with long curved
// shared edges). Each scene runs once near the origin and once moved 5,000 units away, where the
// polygon library's integer coordinates pass 2^30 and it turns to 128-bit arithmetic.
//
// Counters, in milliseconds per build: occlusion (working outlines, what each region leaves
// visible, the paper and the index), pairs (every candidate pair decided and its trap pairs
// recorded), bands (each band built, narrowed and clipped) and union (the bands united per
// colour); regionPairs counts the region pairs that trap and runs the bands. The cost should grow with the pairs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "prepress/trap/trap_adjacency.h"

namespace {
using namespace pexa;

constexpr double kFarAway = 5000;

pexapro_trap_geometry::Ink ProcessInk(uint64_t plate, double density) {
  pexapro_trap_geometry::Ink ink;
  ink.inks = {{plate, 1}};
  ink.density = density;
  return ink;
}

TrapRegion Region(clip::PathD outline, bool cyan, int64_t index) {
  TrapRegion region;
  region.outline = {std::move(outline)};
  region.ink = cyan ? ProcessInk(kCyanPlate, 0.61) : ProcessInk(kMagentaPlate, 0.76);
  region.colorIndex = index;
  return region;
}

std::vector<TrapRegion> Checkerboard(int n, double origin) {
  std::vector<TrapRegion> regions;
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      const double x = origin + col;
      const double y = origin + row;
      regions.push_back(Region({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}, (row + col) % 2 == 0,
                               static_cast<int64_t>(regions.size())));
    }
  return regions;
}

// 20 x 10 circles of radius 5, 6 apart: each overlaps its neighbours; the first lies in front.
std::vector<TrapRegion> Circles(double origin) {
  std::vector<TrapRegion> regions;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 20; ++col) {
      clip::PathD circle;
      for (int k = 0; k < 1000; ++k) {
        const double a = 2 * M_PI * k / 1000;
        circle.push_back({origin + 6 * col + 5 * std::cos(a), origin + 6 * row + 5 * std::sin(a)});
      }
      regions.push_back(Region(std::move(circle), (row + col) % 2 == 0, static_cast<int64_t>(regions.size())));
    }
  return regions;
}

TrapSettings Settings() {
  TrapSettings settings;
  settings.distance = 0.1;
  settings.blackDistance = 0.2;
  settings.corner = 2;
  settings.outlineTolerance = 0.001;
  return settings;
}

double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void RunStages(benchmark::State& state, const std::vector<TrapRegion>& regions) {
  const TrapSettings settings = Settings();
  double occlusion = 0, pairs = 0, bands = 0, unite = 0;
  uint64_t pairCount = 0, runs = 0;
  for (auto _ : state) {
    TrapAdjacencyBuild build(regions, settings, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    build.FindVisibleOutlines();
    const auto t1 = std::chrono::steady_clock::now();
    build.DecidePairs();
    const auto t2 = std::chrono::steady_clock::now();
    build.BuildBands();
    const auto t3 = std::chrono::steady_clock::now();
    const TrapAdjacency result = build.Finish();
    const auto t4 = std::chrono::steady_clock::now();
    occlusion += Milliseconds(t0, t1);
    pairs += Milliseconds(t1, t2);
    bands += Milliseconds(t2, t3);
    unite += Milliseconds(t3, t4);
    pairCount = result.pairs;
    runs = result.runs;
    benchmark::DoNotOptimize(result);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["occlusion"] = occlusion / n;
  state.counters["pairs"] = pairs / n;
  state.counters["bands"] = bands / n;
  state.counters["union"] = unite / n;
  state.counters["regionPairs"] = static_cast<double>(pairCount);
  state.counters["runs"] = static_cast<double>(runs);
}

void CheckerboardAdjacency(benchmark::State& state) {
  RunStages(state, Checkerboard(static_cast<int>(state.range(0)), state.range(1) ? kFarAway : 0));
}
BENCHMARK(CheckerboardAdjacency)
    ->ArgNames({"n", "far"})
    ->ArgsProduct({{10, 30, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void CircleAdjacency(benchmark::State& state) { RunStages(state, Circles(state.range(0) ? kFarAway : 0)); }
BENCHMARK(CircleAdjacency)->ArgName("far")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
