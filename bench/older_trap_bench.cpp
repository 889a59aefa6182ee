// The older "Trap" selector through PluginMain on a grid of touching rectangles in two colours,
// by "bounds" and by "vector": both compare every candidate with every other, so the time grows
// with the square of the count, which the 30 s deadline bounds.
#include <benchmark/benchmark.h>

#include <string>

#include "sdk/sp_basic.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

std::string Grid(int count) {
  std::string art;
  for (int i = 0; i < count; ++i) {
    const int x = (i % 100) * 10, y = (i / 100) * 10;
    auto p = [](int px, int py) { return "{\"p\":[" + std::to_string(px) + "," + std::to_string(py) + "]}"; };
    art += std::string(i ? "," : "") + R"({"kind":"path","selected":true,"closed":true,"segments":[)" + p(x, y) + "," +
           p(x + 10, y) + "," + p(x + 10, y + 10) + "," + p(x, y + 10) + R"(],"style":{"fill":{"cmyk":[)" +
           ((i + i / 100) % 2 ? "1,0,0,0" : "0,1,0,0") + "]}}}";
  }
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,1000,1000,0]}],)"
         R"("layers":[{"name":"Art","art":[)" + art + "]}]}";
}

void Run(benchmark::State& state, const char* request) {
  const int count = static_cast<int>(state.range(0));
  const std::string document = Grid(count);
  simhost::Host host;
  host.Link(PluginMain);
  if (host.Startup() != kNoErr) state.SkipWithError("start-up failed");
  for (auto _ : state) {
    state.PauseTiming();
    host.OpenDocument(simhost::ReadDocumentJson(document));
    state.ResumeTiming();
    benchmark::DoNotOptimize(host.Script("Trap", request));
  }
  (void)host.Shutdown();
  state.SetComplexityN(count);
}

void BM_TrapBounds(benchmark::State& state) { Run(state, "{}"); }
void BM_TrapVector(benchmark::State& state) { Run(state, R"({"rasterPpi":300})"); }
BENCHMARK(BM_TrapBounds)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TrapVector)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
