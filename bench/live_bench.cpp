// "Live Object" "selected" through PluginMain on documents of 1,250 to 10,000 live objects: the
// control path of the last one selected, whose parents end at its edit group, so that the plug-in
// maps every live object's edit group once to find its owner. Must grow linearly with the live
// objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/win32sim/win32sim.h"
#include "simhost/document/plugin_arts.h"
#include "simhost/host.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

constexpr char kData[] =
    R"({"model":{},"scene":{"items":[{"from":"a","id":"l","to":"b","type":"line"}],"name":"Span",)"
    R"("protocol":1,"steps":[{"key":"a"},{"key":"b"}]},"schema":1})";

void BM_FindSelectedLiveObject(benchmark::State& state) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path() / "pexa-live-bench";
  std::filesystem::create_directories(temp / "C" / "Temp");
  win32sim::SetSandboxRoot(temp.string());
  win32sim::SetTempRoot((temp / "C" / "Temp").string());
  {
    simhost::Host host;
    host.Link(PluginMain);
    host.Startup();
    simhost::Document& doc = host.CurrentDocument();
    simhost::ArtId control = simhost::ArtId::None;
    for (int64_t i = 0; i < state.range(0); ++i) {
      const simhost::ArtId live = doc.NewPluginArt(simhost::Place::InsideBottom);
      doc.art(live)->name = "Span";
      doc.art(live)->plugin() = {"Pexa Live Scene", kData};
      control = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop, simhost::PluginEditGroup(doc, live));
      const double x = static_cast<double>(i);
      doc.art(control)->segments = {simhost::Segment::Corner({x, 0}), simhost::Segment::Corner({x, 10})};
    }
    doc.SetSelected(control, true);
    for (auto _ : state) {
      const simhost::ScriptReply reply = host.Script("Live Object", R"({"action":"selected"})");
      if (reply.reply.find(R"("name":"Span")") == std::string::npos) state.SkipWithError(reply.reply.c_str());
    }
    host.Shutdown();
  }
  win32sim::Reset();
  std::filesystem::remove_all(temp);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindSelectedLiveObject)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
