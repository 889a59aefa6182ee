// Reading the selection of a document with many objects: the top-level selection and a whole
// snapshot (capture with its validation) must grow linearly with the number of selected objects.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "artwork/art/documents.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "artwork/selection/top_level_selection.h"
#include "core/suites/suite_ref.h"
#include "simhost/host.h"

namespace {

// `objects` selected objects: groups of four paths (each group wholly selected), every tenth
// path of them only partly selected, spread over two layers.
std::unique_ptr<simhost::Host> HostWithSelection(int objects) {
  auto host = std::make_unique<simhost::Host>();
  simhost::Document& doc = host->CurrentDocument();
  doc.AddLayer("Second", 1);
  using simhost::ArtKind;
  using simhost::Place;
  using simhost::Segment;
  int made = 0;
  for (int g = 0; made < objects; ++g) {
    if (g % 2 == 1) doc.SetCurrentLayer(doc.layers()[1].id);
    else doc.SetCurrentLayer(doc.layers()[0].id);
    simhost::ArtId group = doc.NewArt(ArtKind::Group, Place::InsideBottom);
    ++made;
    for (int p = 0; p < 4 && made < objects; ++p, ++made) {
      simhost::ArtId path = doc.NewArt(ArtKind::Path, Place::InsideBottom, group);
      const double x = made;
      doc.art(path)->segments = {Segment::Corner({x, 0}), Segment::Corner({x + 1, 0}), Segment::Corner({x + 1, 1})};
    }
    doc.SetSelected(group, true);
    if (g % 10 == 0) {
      simhost::ArtId first = doc.art(group)->children().front();
      doc.SetSelected(group, false);
      doc.art(first)->segments[0].selection = 1;
    }
  }
  return host;
}

void BM_TopLevelSelection(benchmark::State& state) {
  auto host = HostWithSelection(static_cast<int>(state.range(0)));
  pexa::SelectionSuites suites(host->Basic());
  for (auto _ : state) {
    std::vector<AIArtHandle> out;
    if (pexa::CollectSelectedTopLevelArt(suites.art, suites.matching, suites.memory, &out) != kNoErr)
      state.SkipWithError("collect failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TopLevelSelection)->RangeMultiplier(2)->Range(2500, 20000)->Arg(40000)->Arg(80000)->Complexity(benchmark::oN);

void BM_SelectionSnapshot(benchmark::State& state) {
  auto host = HostWithSelection(static_cast<int>(state.range(0)));
  pexa::SelectionSuites suites(host->Basic());
  pexa::PathSuiteRef paths(host->Basic());
  AIDocumentHandle document = pexa::GetCurrentDocument(host->Basic());
  for (auto _ : state) {
    pexa::SelectionSnapshot snapshot = pexa::CaptureSelectionSnapshot(suites, paths, document);
    benchmark::DoNotOptimize(snapshot.items.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectionSnapshot)->RangeMultiplier(2)->Range(2500, 20000)->Arg(40000)->Arg(80000)->Complexity(benchmark::oN);

}  // namespace
