// Text Operations through PluginMain on documents of point frames: a read of per-character
// features and a measure of many ranges must grow linearly with the characters and the ranges
// (the 12,000-character read well under half a second).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "simhost/host.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

// Two selected frames of `units` characters each, and the items naming them with `ranges`.
struct TextBench {
  explicit TextBench(int units) : text(static_cast<size_t>(units), 'm') {
    std::string doc = R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,400,400,0]}],)"
                      R"("stories":[{"text":")" + text + R"("},{"text":")" + text + R"("}],)"
                      R"("layers":[{"name":"L","art":[)"
                      R"({"kind":"text","story":0,"selected":true,"matrix":[1,0,0,1,0,300]},)"
                      R"({"kind":"text","story":1,"selected":true,"matrix":[1,0,0,1,0,100]}]}]})";
    host.Link(PluginMain);
    host.OpenDocument(simhost::ReadDocumentJson(doc));
    (void)host.Startup();
    simhost::Json read = simhost::Json::Parse(host.Script("Text Operations", R"({"protocol":1,"token":"b","mode":"read"})").reply);
    for (const simhost::Json& item : read.Find("data")->Find("items")->AsArray()) bounds.push_back(item.Find("bounds")->Dump());
  }
  ~TextBench() { host.Shutdown(); }
  std::string Request(const std::string& mode, const std::string& ranges) const {
    std::string items;
    for (size_t i = 0; i < bounds.size(); ++i)
      items += std::string(i ? "," : "") + R"({"text":")" + text + R"(","bounds":)" + bounds[i] + R"(,"ranges":)" + ranges + "}";
    return R"({"protocol":1,"token":"b","mode":")" + mode + R"(","items":[)" + items + "]}";
  }
  simhost::Host host;
  std::string text;
  std::vector<std::string> bounds;
};

void Run(benchmark::State& state, TextBench& bench, const std::string& request) {
  for (auto _ : state) {
    simhost::ScriptReply reply = bench.host.Script("Text Operations", request);
    if (reply.reply.find(R"("type":"success")") == std::string::npos) state.SkipWithError(reply.reply.c_str());
  }
}

// Characters read: two ranges of half of them.
void BM_ReadCharacters(benchmark::State& state) {
  const int half = static_cast<int>(state.range(0)) / 2;
  TextBench bench(half);
  Run(state, bench, bench.Request("read", R"([{"start":0,"end":)" + std::to_string(half) + "}]"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadCharacters)->RangeMultiplier(2)->Range(1500, 12000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Ranges measured: one character each, half of them in each frame.
void BM_MeasureRanges(benchmark::State& state) {
  const int half = static_cast<int>(state.range(0)) / 2;
  TextBench bench(half);
  std::string ranges = "[";
  for (int i = 0; i < half; ++i)
    ranges += std::string(i ? "," : "") + R"({"start":)" + std::to_string(i) + R"(,"end":)" + std::to_string(i + 1) + "}";
  Run(state, bench, bench.Request("measure", ranges + "]"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MeasureRanges)->RangeMultiplier(2)->Range(150, 1200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
