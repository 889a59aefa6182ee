// The older "Bleed" selector: its pixel stages (inside distance, outside distance transform,
// colour spreading, bucketing) on 9 and 25 million pixels with 1 and 640 colours, which should
// grow linearly with the pixels; and a whole 9-million-pixel run through PluginMain, with the
// host's rendering and tracing timed apart.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "prepress/legacy/bleed_band.h"
#include "prepress/legacy/bleed_request.h"
#include "sdk/sp_basic.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"
#include "simhost/suites/raster_channels.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
using namespace pexa;

struct Area {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bits;
  std::vector<RasterPlane> source;
};

// An n x n area, the cut line 24 pixels in from each side, `colours` inks across the inside.
Area MakeArea(int32_t n, int colours) {
  Area a;
  a.width = a.height = n;
  const size_t p = static_cast<size_t>(n) * n;
  a.bits.assign(p, 0);
  a.source.assign(5, RasterPlane{std::vector<uint8_t>(p, 0), n, n});
  for (int32_t y = 24; y < n - 24; ++y)
    for (int32_t x = 24; x < n - 24; ++x) {
      const size_t i = static_cast<size_t>(y) * n + x;
      a.bits[i] = 1;
      const int c = colours == 1 ? 0 : (x / 8 + y / 8 * 7) % colours;
      a.source[0].pixels[i] = static_cast<uint8_t>(16 * (c % 16) + 8);
      a.source[1].pixels[i] = static_cast<uint8_t>(16 * (c / 16 % 16) + 8);
      a.source[2].pixels[i] = static_cast<uint8_t>(16 * (c / 256) + 8);
      a.source[4].pixels[i] = 255;
    }
  return a;
}

void BM_BleedPixelStages(benchmark::State& state) {
  const Area a = MakeArea(static_cast<int32_t>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::vector<int32_t> inside, outside;
    ComputeInsideDistance(a.bits, a.width, a.height, inside);
    ComputeOutsideDistance(a.bits, a.width, a.height, 24, outside);
    BandColours colours;
    SpreadSourceColours(a.source, false, a.bits, inside, a.width, a.height, 6, 33, colours);
    BleedRequest request = ReadBleedRequest("{}");
    ColourBucketMap buckets;
    int64_t band = 0;
    BuildColourBuckets(a.bits, outside, colours, 24, 33, a.width, a.height, request, buckets, &band);
    benchmark::DoNotOptimize(buckets);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{a.width} * a.height);
}
BENCHMARK(BM_BleedPixelStages)
    ->Args({3000, 1})
    ->Args({3000, 640})
    ->Args({5000, 1})
    ->Args({5000, 640})
    ->Unit(benchmark::kMillisecond);

// A 700 pt sticker at 300 ppi: about 2,960 x 2,960 pixels.
std::string Sticker() {
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,800,800,0]}],
    "customColors":[{"name":"pexa_cut","cmyk":[0,1,0,0],"spot":true}],
    "layers":[{"name":"Art","art":[
      {"kind":"path","selected":true,"closed":true,"segments":[{"p":[50,50]},{"p":[750,50]},{"p":[750,750]},{"p":[50,750]}],
       "style":{"stroke":{"custom":"pexa_cut"}}},
      {"kind":"path","selected":true,"closed":true,"segments":[{"p":[50,50]},{"p":[400,50]},{"p":[400,750]},{"p":[50,750]}],
       "style":{"fill":{"cmyk":[0,1,1,0]}}},
      {"kind":"path","selected":true,"closed":true,"segments":[{"p":[400,50]},{"p":[750,50]},{"p":[750,750]},{"p":[400,750]}],
       "style":{"fill":{"cmyk":[1,0.3,0,0]}}}]}]})";
}

void BM_BleedWholeRun(benchmark::State& state) {
  simhost::Host host;
  host.Link(PluginMain);
  if (host.Startup() != kNoErr) state.SkipWithError("start-up failed");
  const std::string document = Sticker();
  for (auto _ : state) {
    state.PauseTiming();
    host.OpenDocument(simhost::ReadDocumentJson(document));
    state.ResumeTiming();
    benchmark::DoNotOptimize(host.Script("Bleed", "{}"));
  }
  (void)host.Shutdown();
}
BENCHMARK(BM_BleedWholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The host's tracing of a 3,000 x 3,000 bitmap of a band 24 pixels wide, timed apart.
void BM_BleedHostTracing(benchmark::State& state) {
  const int32_t n = 3000;
  std::vector<uint8_t> mask(static_cast<size_t>(n) * n, 0);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x)
      if (x < 24 || y < 24 || x >= n - 24 || y >= n - 24) mask[static_cast<size_t>(y) * n + x] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(simhost::TraceMaskOutlines(mask, n, n));
}
BENCHMARK(BM_BleedHostTracing)->Unit(benchmark::kMillisecond);

}  // namespace
