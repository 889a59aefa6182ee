// The simulated host with the plug-in on documents of a studio's size: a sheet of 1,000, 10,000
// and 100,000 closed paths of ten anchors, every label selected. A message that changes nothing
// costs the same at every size, one that changes one object grows little, and loading, selecting,
// reading the selection and writing the document grow linearly. The "ratio" benchmarks time
// one size against another in the same run and report it as a counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "simhost/document/label_sheet.h"
#include "simhost/folders.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "simhost/steps.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
namespace fs = std::filesystem;

constexpr char kFrame[] = "__pexapro_barcode_text_sheet";

// The plug-in's folders, one set for the whole run.
void UseScratchFolders() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("pexa-host-scale-" + std::to_string(getpid()));
    fs::create_directories(r / "Documents");
    fs::create_directories(r / "Temp");
    return r;
  }();
  simhost::SetPluginFolders(root.string(), (root / "Temp").string(), (root / "Documents").string());
}

// A started plug-in in a host whose document is a sheet of `labels`, all of them selected.
struct Session {
  explicit Session(size_t labels) : runner(host) {
    UseScratchFolders();
    host.OpenDocument(simhost::LabelSheet(labels, kFrame));
    host.Link(PluginMain);
    host.Startup();
    runner.Run(R"({"select":["label"]})", 1);
  }
  ~Session() { host.Shutdown(); }
  std::string Ask(const std::string& selector, const std::string& request) {
    return host.Script(selector, request).reply;
  }
  simhost::Host host;
  simhost::StepRunner runner;
};

// An Object Data write of the first selected label, named as the panel names it: through a
// fresh context.
std::string ObjectDataWrite(Session& s) {
  const std::string context = s.Ask("Host Context", R"({"limit":1})");
  simhost::Json j = simhost::Json::Parse(context);
  const simhost::Json& data = *j.Find("data");
  const std::string reference = data.Find("selection")->AsArray().at(0).Find("reference")->AsString();
  return R"({"action":"write","namespace":"panel.one","documentId":")" + data.Find("documentId")->AsString() +
         R"(","revision":")" + data.Find("revision")->AsString() + R"(","reference":")" + reference +
         R"(","data":{"station":7}})";
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_Load(benchmark::State& state) {
  const std::string text = simhost::WriteDocumentJson(*simhost::LabelSheet(static_cast<size_t>(state.range(0)), kFrame));
  for (auto _ : state) benchmark::DoNotOptimize(simhost::ReadDocumentJson(text));
  state.counters["fileBytes"] = static_cast<double>(text.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Load)->Apply(Sizes);

void BM_SelectAll(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  for (auto _ : state) s.runner.Run(R"({"select":["label"]})", 1);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectAll)->Apply(Sizes);

void BM_TrivialMessage(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.Ask("Prepress Capabilities", "{}"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TrivialMessage)->Apply(Sizes);

void BM_ObjectDataWrite(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string request = ObjectDataWrite(s);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.Ask("Object Data", request));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectDataWrite)->Apply(Sizes);

void BM_HostContext(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.Ask("Host Context", R"({"limit":64})"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HostContext)->Apply(Sizes);

void BM_BarcodeText(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  const std::string request = std::string(R"({"protocol":1,"action":"copy","token":")") + kFrame + "\"}";
  for (auto _ : state) {
    const std::string reply = s.Ask("Barcode Text", request);
    if (reply.find("\"success\"") == std::string::npos) state.SkipWithError(reply.c_str());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BarcodeText)->Apply(Sizes);

void BM_WriteDocument(benchmark::State& state) {
  Session s(static_cast<size_t>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = simhost::WriteDocumentJson(s.host.CurrentDocument());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["fileBytes"] = static_cast<double>(bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteDocument)->Apply(Sizes);

// Microseconds of one message, the best of `rounds`.
template <class Send>
double BestMicroseconds(int rounds, Send send) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    send();
    best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The cost at 100,000 labels over the cost at 1,000: within 2 for a message that changes
// nothing, within 10 for one that changes one object.
void BM_RatioTrivialMessage(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    small = BestMicroseconds(500, [s = std::make_unique<Session>(1000)] { s->Ask("Prepress Capabilities", "{}"); });
    large = BestMicroseconds(500, [s = std::make_unique<Session>(100000)] { s->Ask("Prepress Capabilities", "{}"); });
  }
  state.counters["at1k_us"] = small;
  state.counters["at100k_us"] = large;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_RatioTrivialMessage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RatioObjectDataWrite(benchmark::State& state) {
  double small = 0, large = 0;
  auto measure = [](Session& s) {
    double best = 1e300;
    for (int i = 0; i < 10; ++i) {
      const std::string request = ObjectDataWrite(s);
      best = std::min(best, BestMicroseconds(1, [&] { s.Ask("Object Data", request); }));
    }
    return best;
  };
  for (auto _ : state) {
    small = measure(*std::make_unique<Session>(1000));
    large = measure(*std::make_unique<Session>(100000));
  }
  state.counters["at1k_us"] = small;
  state.counters["at100k_us"] = large;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_RatioObjectDataWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
