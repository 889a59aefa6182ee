// The batch commands on large documents, through PluginMain as the host sends them, with the
// suite-call journal off: Query Art must walk linearly, an exact Path Snapshot must match its
// items through the grid (and fail on equal bounds without comparing every pair), and Draw Batch
// must not slow down as the document fills.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/folders.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
namespace fs = std::filesystem;
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

// A started plug-in in a host whose document holds `count` selected paths, in rows of 100.
class BatchBench {
 public:
  explicit BatchBench(int count, bool equalBounds = false) {
    const fs::path root = fs::temp_directory_path() / ("pexa-batch-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "temp");
    fs::create_directories(root / "docs");
    simhost::SetPluginFolders(root.string(), (root / "temp").string(), (root / "docs").string());
    host_.Link(PluginMain);
    host_.Service<simhost::SuiteCalls>().SetEnabled(false);
    simhost::Document& doc = host_.CurrentDocument();
    for (int i = 0; i < count; ++i) {
      ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom);
      const double x = equalBounds ? 0 : (i % 100) * 3.0, y = equalBounds ? 0 : (i / 100) * 3.0;
      doc.art(id)->segments = {simhost::Segment::Corner({x, y}), simhost::Segment::Corner({x + 2, y + 1})};
      doc.art(id)->selected = true;
      if (i > 0) items_ += ',';
      items_ += "{\"bounds\":[" + std::to_string(x) + "," + std::to_string(y + 1) + "," + std::to_string(x + 2) + "," +
                std::to_string(y) + "],\"pointCount\":2,\"closed\":false}";
    }
    host_.Startup();
  }
  ~BatchBench() { host_.Shutdown(); }
  std::string Ask(const std::string& selector, const std::string& request) { return host_.Script(selector, request).reply; }
  const std::string& Items() const { return items_; }
  simhost::Host& host() { return host_; }

 private:
  simhost::Host host_;
  std::string items_;
};

void BM_QueryArtDocumentScope(benchmark::State& state) {
  BatchBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bench.Ask("Query Art", R"({"name":"no such art"})"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QueryArtDocumentScope)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ExactPathSnapshot(benchmark::State& state) {
  BatchBench bench(10000);
  const std::string request = R"({"protocol":1,"exact":true,"items":[)" + bench.Items() + "]}";
  for (auto _ : state) {
    const std::string reply = bench.Ask("Path Snapshot", request);
    if (reply.find(R"("type":"success")") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
  }
}
BENCHMARK(BM_ExactPathSnapshot)->Unit(benchmark::kMillisecond);

void BM_AmbiguousPathSnapshot(benchmark::State& state) {
  BatchBench bench(10000, true);
  const std::string request = R"({"protocol":1,"exact":true,"items":[)" + bench.Items() + "]}";
  for (auto _ : state) {
    const std::string reply = bench.Ask("Path Snapshot", request);
    if (reply.find("Ambiguous path identity") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
  }
}
BENCHMARK(BM_AmbiguousPathSnapshot)->Unit(benchmark::kMillisecond);

// 20 requests of 5,000 paths (30,000 points) into 20 tagged groups; counters give the first
// and last request's time and their ratio. The host's undo snapshot of each message copies the
// whole document, so part of the growth is the host's own.
void BM_DrawBatchFillingTheDocument(benchmark::State& state) {
  std::string paths;
  for (int i = 0; i < 5000; ++i) {
    const std::string x = std::to_string(i % 100), y = std::to_string(i / 100);
    if (i > 0) paths += ',';
    paths += R"({"strokeColor":{"typename":"GrayColor","gray":100},"points":[)";
    for (int p = 0; p < 6; ++p) {
      if (p > 0) paths += ',';
      paths += "{\"anchor\":[" + x + "." + std::to_string(p) + "," + y + "]}";
    }
    paths += "]}";
  }
  for (auto _ : state) {
    state.PauseTiming();
    BatchBench bench(0);
    simhost::Document& doc = bench.host().CurrentDocument();
    for (int g = 0; g < 20; ++g) {
      ArtId group = doc.NewArt(ArtKind::Group, Place::InsideBottom);
      std::string token = std::to_string(g);
      token.insert(token.begin(), 't');
      doc.art(group)->tags["pexaBatch_bench"] = token;
    }
    state.ResumeTiming();
    double first = 0, last = 0;
    for (int g = 0; g < 20; ++g) {
      const auto start = std::chrono::steady_clock::now();
      const std::string reply = bench.Ask("Draw Batch", R"({"protocol":1,"targetTag":"pexaBatch_bench","targetToken":"t)" +
                                                            std::to_string(g) + R"(","paths":[)" + paths + "]}");
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (reply.find(R"("created":5000)") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
      if (g == 0) first = seconds;
      last = seconds;
    }
    state.counters["firstMs"] = first * 1000;
    state.counters["lastMs"] = last * 1000;
    state.counters["lastOverFirst"] = last / first;
  }
}
BENCHMARK(BM_DrawBatchFillingTheDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
