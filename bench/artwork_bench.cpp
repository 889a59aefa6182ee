// The simulated host's artwork suites on large documents: walking every object through the Art
// suite and a matching-art query over them should both grow linearly with the object count.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/suites/scoped_suite.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"

namespace {
using namespace simhost;

// `objects` objects: groups of nine paths each, every third path selected.
std::unique_ptr<Host> HostWith(int64_t objects) {
  auto host = std::make_unique<Host>();
  // With the call journal on, its recording would be part of the measured time.
  host->Service<SuiteCalls>().SetEnabled(false);
  Document& doc = host->CurrentDocument();
  ArtId group = ArtId::None;
  for (int64_t i = 0; i < objects; ++i) {
    // The group counts as an object too, so ten objects are one group and nine paths. Index 0
    // makes a group, so no path comes before its parent.
    if (i % 10 == 0) {
      group = doc.NewArt(ArtKind::Group, Place::InsideBottom);
      continue;
    }
    ArtId path = doc.NewArt(ArtKind::Path, Place::InsideBottom, group);
    Art& a = *doc.art(path);
    a.segments = {Segment::Corner({0, 0}), Segment::Corner({static_cast<double>(i % 97), 1})};
    // Indices that made a group never get here: 3, 6 and 9 are selected, 30 is not.
    if (i % 3 == 0) doc.SetSelected(path, true);
  }
  return host;
}

int64_t Walk(const AIArtSuite& art, AIArtHandle container) {
  int64_t seen = 0;
  AIArtHandle child = nullptr;
  // The suite's members are cast to their real signatures before the call; a wrong type here would
  // pass the arguments wrongly.
  reinterpret_cast<AIArtRelativeFn>(art.GetArtFirstChild)(container, &child);
  while (child != nullptr) {
    int16_t type = 0;
    int32_t attrs = 0;
    reinterpret_cast<AIArtTypeFn>(art.GetArtType)(child, &type);
    reinterpret_cast<AIArtGetUserAttrFn>(art.GetArtUserAttr)(child, kArtLocked | kArtHidden, &attrs);
    // One for the object itself plus its descendants, so a group of nine paths adds 10.
    seen += 1 + (type == kAIGroupArt ? Walk(art, child) : 0);
    // The handle is passed by value before the call overwrites child, and a null sibling ends the
    // loop.
    reinterpret_cast<AIArtRelativeFn>(art.GetArtSibling)(child, &child);
  }
  return seen;
}

void BM_WalkEveryObjectThroughTheArtSuite(benchmark::State& state) {
  auto host = HostWith(state.range(0));
  pexa::ScopedArtSuite art(host->Basic(), kAIArtSuite, 19);
  AIArtHandle root = ArtHandle(host->CurrentDocument().layer(host->CurrentDocument().currentLayer())->group);
  for (auto _ : state) {
    int64_t seen = Walk(*art.As<AIArtSuite>(), root);
    // The layer's own group is not counted, so the total must equal the requested number exactly.
    if (seen != state.range(0)) state.SkipWithError("the walk missed objects");
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
// The range runs through 12500, the powers of two 16384, 32768 and 65536, and then 100000.
BENCHMARK(BM_WalkEveryObjectThroughTheArtSuite)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN);

void BM_MatchSelectedTopLevelArt(benchmark::State& state) {
  auto host = HostWith(state.range(0));
  pexa::ScopedSuite matching(host->Basic(), kAIMatchingArtSuite, 7);
  pexa::ScopedSuite memory(host->Basic(), kAIMdMemorySuite, 3);
  // The same flag serves as mask and as wanted value, so only art with it set matches.
  const AIMatchingArtSpec spec{kAIAnyArt, kArtSelectedTopLevel, kArtSelectedTopLevel};
  for (auto _ : state) {
    AIArtHandle** found = nullptr;
    int32_t count = 0;
    matching.As<AIMatchingArtSuite>()->GetMatchingArt(&spec, 1, &found, &count);
    if (count == 0) state.SkipWithError("nothing matched");
    // The caller owns the returned list; without this every iteration would leave one behind.
    memory.As<AIMdMemorySuite>()->MdMemoryDisposeHandle(reinterpret_cast<AIMdMemoryHandle>(found));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatchSelectedTopLevelArt)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN);

}  // namespace
