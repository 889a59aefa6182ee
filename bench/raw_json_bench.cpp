// Depth-aware lookups on payloads where the key occurs once per array element and the wanted
// member comes last: the cost must grow with the payload, not with payload x occurrences.
#include <benchmark/benchmark.h>

#include <string>

#include "core/raw_json/raw_json.h"

namespace {

// About 21 bytes per item: 50,000 items make a 1 MB payload.
std::string PayloadWithItems(int items) {
  std::string text = "{\"items\":[";
  for (int i = 0; i < items; ++i) {
    if (i > 0) text += ',';
    text += "{\"id\":" + std::to_string(10000 + i) + ",\"v\":\"{a\"}";
  }
  text += "],\"id\":7}";
  return text;
}

void BM_FindKeyAtDepthPastEveryItem(benchmark::State& state) {
  const std::string text = PayloadWithItems(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const char* found = pexa::FindRawJsonKeyAtDepth(text, "id", 1);
    if (found == nullptr || *found != '7') state.SkipWithError("root member not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindKeyAtDepthPastEveryItem)->RangeMultiplier(2)->Range(3125, 50000)->Complexity(benchmark::oN);

void BM_ReadNumberAtDepthPastEveryItem(benchmark::State& state) {
  const std::string text = PayloadWithItems(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double value = 0;
    if (!pexa::ReadRawJsonNumberAtDepth(text, "id", 1, &value) || value != 7) state.SkipWithError("wrong value");
    benchmark::DoNotOptimize(value);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadNumberAtDepthPastEveryItem)->RangeMultiplier(2)->Range(3125, 50000)->Complexity(benchmark::oN);

}  // namespace
