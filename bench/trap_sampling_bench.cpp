// Sampled trap colour. Items are pixels for the raster sampling and steps for the pairs, so
// items_per_second is pixels (steps) per second:
// - a 10 x 10 cm CMYK image sampled at 600 ppi through the simulated host (5.6 million pixels,
//   the host's rendering included; target under 1 s), with the grid's bytes as its peak memory;
// - SampleTrapPair along a gradient's edge at 10^3, 10^4 and 2 x 10^5 steps (target: 10^4 under
//   1 s; 2 x 10^5, the cap, against the run's 30 s), with the ink cache's hit rate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "core/strings/string_suites.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/trap/sampled_trap_pair.h"
#include "prepress/trap/trap_cms.h"
#include "prepress/trap/trap_run_context.h"
#include "prepress/trap/trap_sampling.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"

namespace {
using namespace pexa;

constexpr double kMm = 2.834645669291339;

void SampleCmykImage(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  simhost::Document& doc = host->CurrentDocument();
  constexpr int32_t kSide = 1181;  // 100 mm at 300 ppi
  const simhost::ArtId image = doc.NewArt(simhost::ArtKind::Raster, simhost::Place::InsideBottom);
  simhost::RasterImage& r = doc.art(image)->raster();
  r.width = r.height = kSide;
  r.colorSpace = 2;  // CMYK
  r.bitsPerPixel = 32;
  r.matrix = {72.0 / 300, 0, 0, -72.0 / 300, 0, 100 * kMm};
  r.pixels.resize(static_cast<size_t>(kSide) * kSide * 4);
  for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = static_cast<uint8_t>((i * 37 + i / 4096) % 256);
  const simhost::ArtId workspace = doc.NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
  if (pexa::EnsureStringSuites(host->Basic()) != kNoErr) state.SkipWithError("string suites");
  int64_t pixels = 0;
  {
    CraftSuites suites(host->Basic());
    CraftOutlineEngine engine(&suites, UnderbaseParams{}, 1);
    engine.workspace = simhost::ArtHandle(workspace);
    for (auto _ : state) {
      uint64_t total = 0;
      const pexapro_trap::SharedColorGrid grid =
          SampleArtColorGrid(suites, engine, simhost::ArtHandle(image), total, nullptr, nullptr);
      pixels = int64_t{grid->width} * grid->height;
      benchmark::DoNotOptimize(grid->pixels.data());
    }
  }
  pexa::ReleaseStringSuites(host->Basic());
  state.counters["gridMiB"] = static_cast<double>(pixels) * 5 / 1048576;
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(SampleCmykImage)->Unit(benchmark::kMillisecond);

// A gradient region beside flat magenta along one vertical edge of range(0) steps of 0.12.
void SampledPairAlongAGradient(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  if (pexa::EnsureStringSuites(host->Basic()) != kNoErr) state.SkipWithError("string suites");
  const auto steps = static_cast<uint64_t>(state.range(0));
  TrapSettings settings;
  settings.distance = 0.1;
  settings.sampleStep = 0.12;
  const double length = 0.12 * static_cast<double>(steps) - 0.01;
  double hitRate = 0;
  {
    CraftSuites suites(host->Basic());
    TrapCms cms(suites, false);
    // Yellow at the bottom to magenta at the top, 4,000 rows.
    auto grid = std::make_shared<pexapro_trap::ColorGrid>();
    grid->width = 4;
    grid->height = 4000;
    grid->bounds = {0, length, 1, 0};
    for (int32_t row = 0; row < grid->height; ++row) {
      const auto m = static_cast<uint8_t>(255 - row * 255 / (grid->height - 1));
      for (int32_t c = 0; c < grid->width; ++c) grid->pixels.push_back({255, 0, m, static_cast<uint8_t>(255 - m), 0});
    }
    for (auto _ : state) {
      TrapRunContext run(&suites, nullptr, &cms, &settings, nullptr, true, ImageBackgroundParams{});
      std::vector<TrapRegion> regions(2);
      regions[0].outline = {{{0, 0}, {1, 0}, {1, length}, {0, length}}};
      regions[0].sampler = RegionSampler{&run, grid, 0, false};
      regions[1].outline = {{{1, 0}, {2, 0}, {2, length}, {1, length}}};
      regions[1].ink.inks[kMagentaPlate] = 1;
      regions[1].ink.density = 0.76;
      regions[1].colorIndex = 1;
      const RegionIndex index(regions);
      TrapAdjacency result;
      std::vector<TrapPair> pairs;
      SampledPairContext context{settings, regions, result, index, nullptr, pairs};
      SampleTrapPair(context, 0, 1);
      if (context.steps != steps) state.SkipWithError("unexpected step count");
      hitRate = 1 - static_cast<double>(run.inkCache.size()) / static_cast<double>(steps);
      benchmark::DoNotOptimize(pairs.data());
    }
  }
  pexa::ReleaseStringSuites(host->Basic());
  state.counters["inkCacheHitRate"] = hitRate;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(steps));
}
BENCHMARK(SampledPairAlongAGradient)->Arg(1000)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
