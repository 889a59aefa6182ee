// Find Text and Replace Text through PluginMain, and the matcher alone: a find over many point
// frames and a replacement of many matches must grow linearly; plain and regular-expression
// searches of a full story report units per second; the worst pattern stops within its limits.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "simhost/host.h"
#include "simhost/io/document_json.h"
#include "text/search/text_matches.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

// `frames` selected point frames, each holding "label N" once.
std::unique_ptr<simhost::Host> HostWithFrames(int frames) {
  std::string stories, art;
  for (int i = 0; i < frames; ++i) {
    stories += std::string(i ? "," : "") + R"({"text":"label )" + std::to_string(i) + R"("})";
    art += std::string(i ? "," : "") + R"({"kind":"text","selected":true,"story":)" + std::to_string(i) +
           R"(,"matrix":[1,0,0,1,)" + std::to_string(i % 100 * 6) + "," + std::to_string(i / 100 * 6) + "]}";
  }
  auto host = std::make_unique<simhost::Host>();
  host->Link(PluginMain);
  host->OpenDocument(simhost::ReadDocumentJson(R"({"format":"pexa-document","version":1,"artboards":[{"name":"A",)"
                                               R"("bounds":[0,700,700,0]}],"stories":[)" +
                                               stories + R"(],"layers":[{"name":"L","art":[)" + art + "]}]}"));
  (void)host->Startup();
  return host;
}

void BM_FindTextOverFrames(benchmark::State& state) {
  auto host = HostWithFrames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    simhost::ScriptReply reply = host->Script("Find Text", R"({"findString":"label","highlightMatches":false})");
    if (reply.reply.find("success") == std::string::npos) state.SkipWithError(reply.reply.c_str());
  }
  state.SetComplexityN(state.range(0));
  host->Shutdown();
}
BENCHMARK(BM_FindTextOverFrames)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Each iteration: a find, then the replacement of its matches (and the text put back by the next
// find's replacement being of equal length, the document stays the same size).
void BM_ReplaceTextMatches(benchmark::State& state) {
  auto host = HostWithFrames(static_cast<int>(state.range(0)));
  bool flip = false;
  for (auto _ : state) {
    const char* from = flip ? "tag" : "label";
    const char* to = flip ? "label" : "tag";
    flip = !flip;
    (void)host->Script("Find Text", std::string(R"({"findString":")") + from + R"(","highlightMatches":false})");
    simhost::ScriptReply reply = host->Script("Replace Text", std::string(R"({"mode":"simple","replaceString":")") + to + "\"}");
    if (reply.reply.find("success") == std::string::npos) state.SkipWithError(reply.reply.c_str());
  }
  state.SetComplexityN(state.range(0));
  host->Shutdown();
}
BENCHMARK(BM_ReplaceTextMatches)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A 30,000-unit story of words; plain and regular-expression searches, in units per second.
std::u16string Story() {
  std::u16string s;
  while (s.size() < 30000) s += u"lorem ipsum 文本 dolor sit amet ";
  s.resize(30000);
  return s;
}

void BM_SearchStory(benchmark::State& state, const std::u16string& pattern, bool regex) {
  const std::u16string text = Story();
  std::vector<pexa::TextMatch> matches;
  for (auto _ : state) {
    if (!pexa::CollectMatches(text, pattern, regex, &matches)) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(matches.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_SearchStory, plain, u"dolor", false);
BENCHMARK_CAPTURE(BM_SearchStory, regex, u"d\\w+r\\s", true);

// The worst pattern runs to its limit and stops.
void BM_RunawayPattern(benchmark::State& state) {
  const std::u16string text = std::u16string(40, u'a') + u"cb";
  std::vector<pexa::TextMatch> matches;
  for (auto _ : state) {
    std::string error;
    if (pexa::CollectMatches(text, u"(a+)+b", true, &matches, &error)) state.SkipWithError("no limit reached");
  }
}
BENCHMARK(BM_RunawayPattern)->Unit(benchmark::kMillisecond);

}  // namespace
