// Clone Batch through PluginMain on growing work, the suite-call journal off: the quick protocol
// must grow linearly with the copies it makes, and the tagged search through a large group must
// stay linear in the objects searched.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/started_host.h"
#include "simhost/host.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

class CloneBenchHost : public StartedHost {
 public:
  CloneBenchHost() : StartedHost("pexa-clone-bench-") {}
  ArtId Path(ArtId container, double x, double y) {
    ArtId id = doc().NewArt(ArtKind::Path, Place::InsideBottom, container);
    doc().art(id)->segments = {simhost::Segment::Corner({x, y}), simhost::Segment::Corner({x + 4, y + 4})};
    return id;
  }
};

// 25 selected targets, `copies` copies each, in direction 6.
void BM_QuickCloneCopies(benchmark::State& state) {
  std::string request = R"({"quickProtocol":1,"selectionCount":25,"quick":{"mode":"direction","count":)";
  request.append(std::to_string(state.range(0)));
  request.append(R"(,"direction":6,"anchor":5,"gap":1,"x":0,"y":0,"angle":0,"axis":"","selectNew":false}})");
  std::unique_ptr<CloneBenchHost> h;
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    h = std::make_unique<CloneBenchHost>();
    for (int i = 0; i < 25; ++i) h->doc().art(h->Path(ArtId::None, 0, i * 10.0))->selected = true;
    state.ResumeTiming();
    const std::string reply = h->host().Script("Clone Batch", request).reply;
    if (reply.find(R"("type":"success")") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
  }
  state.SetComplexityN(25 * state.range(0));
}
BENCHMARK(BM_QuickCloneCopies)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Two tokens sought through a selected group of `objects` paths.
void BM_TaggedSearch(benchmark::State& state) {
  CloneBenchHost h;
  ArtId group = h.doc().NewArt(ArtKind::Group, Place::InsideTop);
  const int objects = static_cast<int>(state.range(0));
  ArtId first = ArtId::None, last = ArtId::None;
  for (int i = 0; i < objects; ++i) {
    ArtId id = h.Path(group, (i % 100) * 5.0, (i / 100) * 5.0);
    if (i == 0) first = id;
    last = id;
  }
  h.doc().art(first)->tags["pexaBatch_bench"].assign(1, 'a');
  h.doc().art(last)->tags["pexaBatch_bench"].assign(1, 'b');
  h.doc().art(group)->selected = true;
  // Bounds that no target has: the search runs in full, then the bounds check refuses.
  const std::string request = R"({"targetTag":"pexaBatch_bench","targetTokens":["a","b"],)"
                              R"("items":[{"bounds":[-9,-9,-9,-9],"copies":[{}]},{"bounds":[-9,-9,-9,-9],"copies":[{}]}]})";
  for (auto _ : state) {
    const std::string reply = h.host().Script("Clone Batch", request).reply;
    if (reply.find("对象边界与预期不一致") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
  }
  state.SetComplexityN(objects);
}
BENCHMARK(BM_TaggedSearch)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
