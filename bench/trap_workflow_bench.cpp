// One Trap Workflow generate on 1,000 overlapping rectangles in the four process colours (a
// 40 x 25 grid, each overlapping its right and lower neighbours), through PluginMain on the
// simulated host: the whole generate (target under 3 s in release, a tenth of the run's
// deadline), and its stages timed apart (collection, adjacency, writing, verification) as
// counters in milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/craft/workflow_targets.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/trap/trap_adjacency.h"
#include "prepress/trap/trap_cms.h"
#include "prepress/trap/trap_outline_writer.h"
#include "prepress/trap/trap_run_context.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
using namespace pexa;
using Clock = std::chrono::steady_clock;

// Rectangles 12 units a side every 10 units, front to back row by row, all selected.
std::string GridDocument() {
  const char* colours[] = {"[1, 0, 0, 0]", "[0, 1, 0, 0]", "[0, 0, 1, 0]", "[0, 0, 0, 1]"};
  std::string art;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 40; ++column) {
      const int l = column * 10, t = 300 - row * 10, r = l + 12, b = t - 12;
      auto p = [](int x, int y) { return "{\"p\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}"; };
      if (!art.empty()) art += ", ";
      art += R"({"kind": "path", "closed": true, "selected": true, "segments": [)" + p(l, b) + ", " + p(r, b) + ", " +
             p(r, t) + ", " + p(l, t) + R"(], "style": {"fill": {"cmyk": )" + colours[(row + column) % 4] + "}}}";
    }
  return R"({"format": "pexa-document", "version": 1, "artboards": [{"name": "Grid", "bounds": [0, 310, 410, 0]}],)"
         R"( "layers": [{"name": "Artwork", "art": [)" + art + "]}]}";
}

constexpr char kInput[] =
    R"({"name":"陷印","distance":0.2,"blackDistance":0.4,"spotDistance":0.2,"horizontal":100,"vertical":100,)"
    R"("corner":0,"miter":-1,"threshold":5,"reverse":false,"toWhite":false,"images":false,"cms":false,)"
    R"("minDeltaE":3,"pullback":false,"pullbackDistance":0.2,"blackThreshold":85,"pullbackMaxDeltaE":10,)"
    R"("pullbackLightness":10})";

void GenerateThroughPluginMain(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  host->Link(PluginMain);
  if (host->Startup() != kNoErr) state.SkipWithError("startup");
  const std::string document = GridDocument();
  int session = 0;
  std::string reply;
  for (auto _ : state) {
    state.PauseTiming();
    host->OpenDocument(simhost::ReadDocumentJson(document));
    const std::string request = R"({"protocol":2,"session":"bench)" + std::to_string(++session) +
                                R"(","action":"generate","input":)" + kInput + "}";
    state.ResumeTiming();
    reply = host->Script("Trap Workflow", request).reply;
    if (reply.find("\"success\"") == std::string::npos) state.SkipWithError(reply.c_str());
  }
  state.counters["objects"] = 1000;
  host->Shutdown();
}
BENCHMARK(GenerateThroughPluginMain)->Unit(benchmark::kMillisecond)->Iterations(3);

void Stages(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  host->Link(PluginMain);
  if (host->Startup() != kNoErr) state.SkipWithError("startup");
  host->OpenDocument(simhost::ReadDocumentJson(GridDocument()));
  simhost::Document& doc = host->CurrentDocument();
  std::vector<AIArtHandle> targets;
  doc.ForEachArt([&](const simhost::Art& a) {
    if (a.kind() == simhost::ArtKind::Path) targets.push_back(simhost::ArtHandle(a.id()));
  });
  double collect = 0, adjacency = 0, write = 0, verify = 0;
  auto ms = [](Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); };
  {
    CraftSuites suites(host->Basic());
    CraftOutlineEngine engine(&suites, UnderbaseParams{}, 1);
    TrapCms cms(suites, false);
    TrapSettings settings;
    settings.distance = settings.spotDistance = 0.2 * 2.834645669291339;
    settings.blackDistance = 0.4 * 2.834645669291339;
    for (auto _ : state) {
      TrapRunContext run(&suites, &engine, &cms, &settings, nullptr, false, ImageBackgroundParams{});
      Clock::time_point t = Clock::now();
      for (AIArtHandle art : targets) run.CollectObjects(art, nullptr, 0);
      collect = ms(t);
      t = Clock::now();
      const TrapAdjacency result = BuildTrapAdjacency(run.regions, settings, nullptr);
      adjacency = ms(t);
      t = Clock::now();
      const simhost::ArtId group = doc.NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
      for (const auto& [key, paths] : result.trapBands)
        (void)WriteTrapOutlines(suites, engine, simhost::ArtHandle(group), paths, run.colours[static_cast<size_t>(key)],
                                true, nullptr, nullptr);
      write = ms(t);
      t = Clock::now();
      const ArtSnapshot snapshot = BuildArtSnapshot(suites, targets, FingerprintSelectionContext(suites, targets));
      benchmark::DoNotOptimize(snapshot.items.data());
      verify = ms(t);
      if (!doc.Delete(group)) state.SkipWithError("delete");
    }
  }
  state.counters["collectMs"] = collect;
  state.counters["adjacencyMs"] = adjacency;
  state.counters["writeMs"] = write;
  state.counters["verifyMs"] = verify;
  host->Shutdown();
}
BENCHMARK(Stages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
