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

// A polygon of random vertices over the page: its edges cross each other thousands of times.
clip::PathD SelfIntersecting(int vertices, uint64_t seed) {
  Lcg random;
  random.state ^= seed;
  clip::PathD path;
  for (int k = 0; k < vertices; ++k) path.emplace_back(random.Next() * kPageWidth, random.Next() * kPageHeight);
  return path;
}

// Second argument: the fill rule (0 even-odd, 1 non-zero).
void BM_IntersectSelfIntersecting(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const clip::PathsD a{SelfIntersecting(n, 1)};
  const clip::PathsD b{SelfIntersecting(n, 2)};
  const auto rule = static_cast<clip::FillRule>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(clip::Intersect(a, b, rule, pexa::kClipperPrecision));
}
BENCHMARK(BM_IntersectSelfIntersecting)
    ->Args({1000, static_cast<int>(clip::FillRule::NonZero)})
    ->Args({1000, static_cast<int>(clip::FillRule::EvenOdd)})
    ->Args({2000, static_cast<int>(clip::FillRule::NonZero)})
    ->Args({2000, static_cast<int>(clip::FillRule::EvenOdd)})
    ->Args({5000, static_cast<int>(clip::FillRule::EvenOdd)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A circle of many vertices (radius 250) united with itself, as a traced outline is tidied:
// the time should grow with the vertex count, not with its square.
void BM_UnionDenseCircle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  clip::PathD circle;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    circle.emplace_back(kPageWidth / 2 + 250 * std::cos(a), kPageHeight / 2 + 250 * std::sin(a));
  }
  for (auto _ : state) benchmark::DoNotOptimize(clip::Union({circle}, clip::FillRule::NonZero, pexa::kClipperPrecision));
  state.SetComplexityN(n);
}
BENCHMARK(BM_UnionDenseCircle)->RangeMultiplier(2)->Range(25000, 400000)->Unit(benchmark::kMillisecond)->Complexity();

// A circle of many vertices (radius 250), as a traced outline is, offset by 2 inwards or out.
void BM_OffsetDenseCircle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  clip::PathD circle;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    circle.emplace_back(kPageWidth / 2 + 250 * std::cos(a), kPageHeight / 2 + 250 * std::sin(a));
  }
  const auto join = static_cast<clip::JoinType>(state.range(1));
  const double delta = static_cast<double>(state.range(2));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        clip::InflatePaths({circle}, delta, join, clip::EndType::Polygon, 2.0, pexa::kClipperPrecision, 0));
}
BENCHMARK(BM_OffsetDenseCircle)
    ->Args({100000, static_cast<int>(clip::JoinType::Round), 2})
    ->Args({100000, static_cast<int>(clip::JoinType::Miter), 2})
    ->Args({200000, static_cast<int>(clip::JoinType::Round), 2})
    ->Args({200000, static_cast<int>(clip::JoinType::Round), -2})
    ->Args({200000, static_cast<int>(clip::JoinType::Miter), 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same circle offset outwards from 125,000 to 1,000,000 vertices: no size falls off a cliff.
void BM_OffsetDenseCircleGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  clip::PathD circle;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * kPi * k / n;
    circle.emplace_back(kPageWidth / 2 + 250 * std::cos(a), kPageHeight / 2 + 250 * std::sin(a));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(
        clip::InflatePaths({circle}, 2.0, clip::JoinType::Round, clip::EndType::Polygon, 2.0, pexa::kClipperPrecision, 0));
  state.SetComplexityN(n);
}
BENCHMARK(BM_OffsetDenseCircleGrowth)
    ->RangeMultiplier(2)
    ->Range(125000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// An open spiral of 20 turns over the page, as a dense stroke is, offset by 2 with round ends.
void BM_OffsetOpenPolyline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  clip::PathD spiral;
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / n, a = 2 * kPi * 20 * t, r = 20 + 260 * t;
    spiral.emplace_back(kPageWidth / 2 + r * std::cos(a), kPageHeight / 2 + r * std::sin(a));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(
        clip::InflatePaths({spiral}, 2.0, clip::JoinType::Round, clip::EndType::Round, 2.0, pexa::kClipperPrecision, 0));
  state.SetComplexityN(n);
}
BENCHMARK(BM_OffsetOpenPolyline)
    ->RangeMultiplier(2)
    ->Range(62500, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// Copies of one square united, as repeated marks on a sheet are.
void BM_UnionIdenticalSquares(benchmark::State& state) {
  const clip::PathsD squares(static_cast<size_t>(state.range(0)), clip::PathD{{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  for (auto _ : state) benchmark::DoNotOptimize(clip::Union(squares, clip::FillRule::NonZero, pexa::kClipperPrecision));
}
BENCHMARK(BM_UnionIdenticalSquares)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
