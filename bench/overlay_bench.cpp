// Show Overlay and one redraw of it with 1,000 and 10,000 items of each kind, through PluginMain
// with the real log writer (two lines per text), and the split of a payload of nested braces.
// Each should grow linearly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/win32sim/win32sim.h"
#include "simhost/host.h"
#include "simhost/messages.h"
#include "simhost/suites/drawings.h"
#include "simhost/ui/annotators.h"
#include "tools/overlay/overlay_state.h"

// Measures the overlay at two levels: Show Overlay followed by a draw message in a simulated host,
// and SplitOverlayItems called directly on raw text. Payload writes items of one kind, and
// ShowAndRedraw sends that same text in every iteration. The scratch folders must be set before
// the host starts and must outlive its shutdown.
extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

// Positions wrap at 500, so item 501 gets the same "1" as item 1 and the length per item stays
// nearly constant as count grows. Any kind other than line or rect gives texts.
std::string Payload(int64_t count, const char* kind) {
  std::string items;
  for (int64_t i = 0; i < count; ++i) {
    if (!items.empty()) items += ",";
    const std::string v = std::to_string(i % 500);
    if (std::string(kind) == "line") {
      items += R"({"type":"line","x1":)" + v + R"(,"y1":0,"x2":)" + v + R"(,"y2":100})";
    } else if (std::string(kind) == "rect") {
      items += R"({"type":"rect","left":)" + v + R"(,"top":0,"right":)" + v + R"(,"bottom":10,"fill":"#ff0000"})";
    } else {
      items += R"({"type":"text","x":)" + v + R"(,"y":10,"text":"label )" + v + R"(","bg":"#102030"})";
    }
  }
  return R"({"items":[)" + items + "]}";
}

void ShowAndRedraw(benchmark::State& state, const char* kind) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path() / "pexa-overlay-bench";
  std::filesystem::create_directories(temp / "C" / "Temp");
  win32sim::SetSandboxRoot(temp.string());
  win32sim::SetTempRoot((temp / "C" / "Temp").string());
  simhost::Host host;
  host.Link(PluginMain);
  host.Startup();
  const std::string payload = Payload(state.range(0), kind);
  for (auto _ : state) {
    host.Script("Show Overlay", payload);
    simhost::AnnotationRequest request;
    request.annotator = host.Service<simhost::Annotators>().Named("Pexa Overlay");
    request.drawer = host.Service<simhost::Drawings>().NewDrawer();
    simhost::SendAnnotationMessage(host, "AI Draw", request);
  }
  // The host stops before the roots are reset and the folder is deleted, so whatever the plug-in
  // still writes at shutdown has its scratch folder.
  host.Shutdown();
  win32sim::Reset();
  std::filesystem::remove_all(temp);
  state.SetComplexityN(state.range(0));
}
void Lines(benchmark::State& state) { ShowAndRedraw(state, "line"); }
void Rects(benchmark::State& state) { ShowAndRedraw(state, "rect"); }
void Texts(benchmark::State& state) { ShowAndRedraw(state, "text"); }
BENCHMARK(Lines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(Rects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(Texts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void NestedBraces(benchmark::State& state) {
  // A depth of 3 gives {{{}}}, so the text is twice N characters long. Searching anew for the
  // partner of each brace would take about N squared steps, which would fit the linear curve
  // badly.
  const std::string payload = std::string(static_cast<size_t>(state.range(0)), '{') +
                              std::string(static_cast<size_t>(state.range(0)), '}');
  for (auto _ : state) benchmark::DoNotOptimize(pexa::SplitOverlayItems(payload).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(NestedBraces)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

}  // namespace
