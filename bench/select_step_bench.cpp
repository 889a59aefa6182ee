// The select step of pexa-host on documents of many named art: looking the names up must grow
// with names + art, not names x art.
#include <benchmark/benchmark.h>

#include <string>

#include "simhost/host.h"
#include "simhost/steps.h"

namespace {

void BM_SelectEveryArtByName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  simhost::Host host;
  simhost::Document& doc = host.CurrentDocument();
  std::string step = "{\"select\":[";
  for (int i = 0; i < count; ++i) {
    simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom, simhost::ArtId::None);
    doc.art(id)->name = "art " + std::to_string(i);
    step += (i > 0 ? ",\"art " : "\"art ") + std::to_string(i) + "\"";
  }
  step += "]}";
  simhost::StepRunner runner(host);
  for (auto _ : state) runner.Run(step, 1);
  state.SetComplexityN(count);
}
BENCHMARK(BM_SelectEveryArtByName)->RangeMultiplier(2)->Range(6250, 50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
