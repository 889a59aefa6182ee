// Flattening, tidying and curve fitting of dense closed outlines at page coordinates, as the
// prepress outline writers meet them. Items are input points, so items_per_second is points per
// second; each runs at 1,000, 10,000 and 100,000 points and reports its fitted growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "artwork/geometry/curve_fit.h"
#include "artwork/geometry/flatten_simplify_smooth.h"

namespace {
using namespace pexa;

// A lobed outline with a little tracing noise, its points about 0.2 apart. The size and the
// number of lobes grow with n, so every size has the same kind of detail per point; 10,000 points
// make an outline about 600 across, a page's worth.
clip::PathD Outline(int64_t n) {
  std::mt19937 random(17);
  std::normal_distribution<double> noise(0, 0.02);
  const double radius = 0.2 * double(n) / (2 * M_PI);
  const double lobes = std::max<double>(3, double(n / 2000));
  clip::PathD poly;
  poly.reserve(n);
  for (int64_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * double(i) / double(n);
    const double r =
        radius * (1 + 0.12 * std::sin(lobes * a) + 0.05 * std::cos((2 * lobes + 1) * a));
    poly.push_back({400 + r * std::cos(a) + noise(random), 300 + r * std::sin(a) + noise(random)});
  }
  return poly;
}

void FlattenSmoothSegments(benchmark::State& state) {
  const int64_t n = state.range(0);
  const auto segments = SmoothPolygonToSegments(Outline(n), 0.5, false, 0.95);
  clip::PathD out;
  for (auto _ : state) {
    out.clear();
    out.push_back({segments[0].p.h, segments[0].p.v});
    for (size_t i = 0; i < segments.size(); ++i) {
      const HostPathSegment& a = segments[i];
      const HostPathSegment& b = segments[(i + 1) % segments.size()];
      FlattenCubic({a.p.h, a.p.v}, {a.out.h, a.out.v}, {b.in.h, b.in.v}, {b.p.h, b.p.v}, 0.01, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(FlattenSmoothSegments)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN);

void SimplifyOutline(benchmark::State& state) {
  const int64_t n = state.range(0);
  const clip::PathD poly = Outline(n);
  for (auto _ : state) benchmark::DoNotOptimize(SimplifyClosedPolygon(poly, 0.1));
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(SimplifyOutline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void SmoothOutline(benchmark::State& state) {
  const int64_t n = state.range(0);
  const clip::PathD poly = Outline(n);
  for (auto _ : state) benchmark::DoNotOptimize(SmoothClosedPolygon(poly, 0.8));
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(SmoothOutline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void Fit(benchmark::State& state, bool smooth) {
  const int64_t n = state.range(0);
  const clip::PathsD polygons{Outline(n)};
  for (auto _ : state) benchmark::DoNotOptimize(FitClosedPathsToCurves(polygons, 0.1, smooth));
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
void FitOutline(benchmark::State& state) { Fit(state, false); }
void FitSmoothedOutline(benchmark::State& state) { Fit(state, true); }
BENCHMARK(FitOutline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(FitSmoothedOutline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
