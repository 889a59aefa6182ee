// Release Masks and Smart Group through PluginMain on large documents, with the suite-call
// journal off: a release scan over 50,000 objects in 1,000 clip groups (linear), and Smart Group
// on 5,000 touching shapes and on 1,000 small shapes over one 20,000 point background, at each
// effort.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/started_host.h"
#include "simhost/host.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

class DocumentBench : public StartedHost {
 public:
  DocumentBench() : StartedHost("pexa-release-bench-") {}
  ArtId Box(double l, double b, double r, double t, ArtId into = ArtId::None, bool clip = false) {
    ArtId id = doc().NewArt(ArtKind::Path, Place::InsideBottom, into);
    simhost::Art& a = *doc().art(id);
    a.segments = {simhost::Segment::Corner({l, b}), simhost::Segment::Corner({r, b}), simhost::Segment::Corner({r, t}),
                  simhost::Segment::Corner({l, t})};
    a.closed = true;
    a.clip = clip;
    return id;
  }
};

// `groups` clip groups of 50 objects each (a mask and 49 boxes inside it).
void BM_ReleaseMasksScan(benchmark::State& state) {
  const auto groups = static_cast<int>(state.range(0));
  DocumentBench bench;
  for (int g = 0; g < groups; ++g) {
    const double x = (g % 40) * 30.0, y = (g / 40) * 30.0;
    ArtId group = bench.doc().NewArt(ArtKind::Group, Place::InsideBottom);
    bench.doc().art(group)->clipped = true;
    bench.Box(x, y, x + 20, y + 20, group, true);
    for (int i = 0; i < 49; ++i) bench.Box(x + 1 + (i % 7) * 2, y + 1 + (i / 7) * 2, x + 2 + (i % 7) * 2, y + 2 + (i / 7) * 2, group);
  }
  for (auto _ : state) benchmark::DoNotOptimize(bench.Ask("Release Masks", R"({"protocol":1,"dryRun":true})"));
  state.SetComplexityN(static_cast<int64_t>(groups) * 50);
}
BENCHMARK(BM_ReleaseMasksScan)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void SmartGroup(benchmark::State& state, bool background) {
  const auto count = static_cast<int>(state.range(0));
  const char* efforts[] = {"fast", "default", "precise"};
  const std::string request = std::string(R"({"tolerancePt":1,"effort":")") + efforts[state.range(1)] + "\"}";
  for (auto _ : state) {
    state.PauseTiming();
    DocumentBench bench;
    if (background) bench.doc().art(bench.Box(-100, -100, 19900, 19900))->selected = true;
    for (int i = 0; i < count; ++i) {
      // Touching shapes in rows; with a background, small ones apart on a coarse grid.
      const double step = background ? 60.0 : 9.0, x = (i % 100) * step, y = (i / 100) * step;
      bench.doc().art(bench.Box(x, y, x + 10, y + 10))->selected = true;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench.Ask("Smart Group", request));
  }
  state.SetComplexityN(count);
}

void BM_SmartGroupTouching(benchmark::State& state) { SmartGroup(state, false); }
BENCHMARK(BM_SmartGroupTouching)->ArgsProduct({{1250, 2500, 5000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_SmartGroupWithBackground(benchmark::State& state) { SmartGroup(state, true); }
BENCHMARK(BM_SmartGroupWithBackground)->ArgsProduct({{1000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
