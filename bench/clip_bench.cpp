// Clipping and offsetting at real page coordinates (points on an A4 page, six decimals).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;

// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  double Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  }
};

// Star-like polygons of 24 vertices, 20 to 140 points across, scattered over the page so that
// most overlap several others.
clip::PathsD ScatteredPolygons(int count) {
  Lcg random;
  clip::PathsD paths;
  for (int i = 0; i < count; ++i) {
    const double cx = random.Next() * kPageWidth;
    const double cy = random.Next() * kPageHeight;
    const double radius = 10 + random.Next() * 60;
    clip::PathD path;
    for (int k = 0; k < 24; ++k) {
      const double a = 2 * kPi * k / 24;
      const double r = radius * (k % 2 ? 0.7 : 1.0);
      path.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

// A wavy closed outline around the page centre, with concave and convex stretches.
clip::PathD WavyOutline(int vertices) {
  clip::PathD path;
  for (int k = 0; k < vertices; ++k) {
    const double a = 2 * kPi * k / vertices;
    const double r = 250 + 20 * std::sin(a * 60);
    path.emplace_back(kPageWidth / 2 + r * std::cos(a), kPageHeight / 2 + r * std::sin(a));
  }
  return path;
}

void BM_UnionOverlappingPolygons(benchmark::State& state) {
  const clip::PathsD paths = ScatteredPolygons(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pexa::UnionPaths(paths));
  state.counters["ops/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnionOverlappingPolygons)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OffsetOutline(benchmark::State& state) {
  const clip::PathsD outline{WavyOutline(static_cast<int>(state.range(0)))};
  const auto join = static_cast<clip::JoinType>(state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        clip::InflatePaths(outline, 3.0, join, clip::EndType::Polygon, 2.0, pexa::kClipperPrecision, 0.01));
  state.counters["ops/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OffsetOutline)
    ->Args({10000, static_cast<int>(clip::JoinType::Round)})
    ->Args({10000, static_cast<int>(clip::JoinType::Miter)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
