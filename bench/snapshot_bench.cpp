// The source snapshot of a craft run at its limits: n objects (one group of n - 1 paths) with
// 10 n anchors, up to 20,000 objects and 200,000 anchors. Time and the snapshot's memory (its
// fingerprints, path records and items) must grow linearly with n.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "artwork/craft/art_snapshot_build.h"
#include "core/strings/string_suites.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"

namespace {

simhost::ArtId GroupOfPaths(simhost::Document& doc, int objects) {
  using simhost::Segment;
  simhost::ArtId group = doc.NewArt(simhost::ArtKind::Group, simhost::Place::InsideBottom);
  for (int i = 1; i < objects; ++i) {
    simhost::ArtId path = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom, group);
    simhost::Art& a = *doc.art(path);
    a.style().fillPaint = true;
    a.style().fill = simhost::Color::Cmyk(0.1, 0.2, 0.3, 0.4);
    a.closed = true;
    const int anchors = i == 1 ? 20 : 10;  // 10 per object, the group's share on the first path
    for (int k = 0; k < anchors; ++k) a.segments.push_back(Segment::Corner({i + k * 0.1, (k % 2) * 1.0}));
  }
  return group;
}

size_t SnapshotBytes(const pexa::ArtSnapshot& s) {
  size_t bytes = sizeof(s) + s.items.capacity() * sizeof(pexa::ArtSnapshotItem);
  for (const pexa::ArtSnapshotItem& item : s.items) {
    bytes += item.fingerprint.capacity() + item.textFingerprint.capacity() +
             item.childIndices.capacity() * sizeof(int32_t) + item.paths.capacity() * sizeof(pexa::PathRecord);
    for (const pexa::PathRecord& p : item.paths) bytes += p.segments.capacity() * sizeof(AIPathSegment);
  }
  return bytes;
}

void BM_ArtSnapshot(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  const std::vector<AIArtHandle> targets = {simhost::ArtHandle(GroupOfPaths(host->CurrentDocument(), objects))};
  if (pexa::EnsureStringSuites(host->Basic()) != kNoErr) state.SkipWithError("string suites");
  size_t bytes = 0;
  {
    pexa::CraftSuites suites(host->Basic());
    for (auto _ : state) {
      pexa::ArtSnapshot snapshot = pexa::BuildArtSnapshot(suites, targets, "");
      bytes = SnapshotBytes(snapshot);
      benchmark::DoNotOptimize(snapshot.items.data());
    }
  }
  pexa::ReleaseStringSuites(host->Basic());
  state.counters["objects"] = objects;
  state.counters["anchors"] = 10.0 * objects;
  state.counters["snapshotBytes"] = static_cast<double>(bytes);
  state.SetComplexityN(objects);
}
BENCHMARK(BM_ArtSnapshot)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
