// VD Fill Batch through PluginMain, the suite-call journal off: a card of 50 objects (ten of
// them bound) filled for a growing number of rows must grow linearly with rows x objects, and
// 500 rows must stay well under five seconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/started_host.h"
#include "simhost/host.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

constexpr int kCardObjects = 50;

class CardBenchHost : public StartedHost {
 public:
  CardBenchHost() : StartedHost("pexa-vd-bench-") {
    for (int i = 0; i < kCardObjects; ++i) {
      ArtId id = doc().NewArt(ArtKind::Path, Place::InsideBottom);
      simhost::Art& a = *doc().art(id);
      a.closed = true;
      a.segments = {simhost::Segment::Corner({i * 2.0, 0}), simhost::Segment::Corner({i * 2.0 + 10, 0}),
                    simhost::Segment::Corner({i * 2.0 + 10, 10}), simhost::Segment::Corner({i * 2.0, 10})};
      if (i % 5 == 0) a.name = "Slot" + std::to_string(i / 5);
    }
  }
};

// Ten barcode bindings, each row drawing one three-module code in every slot.
std::string Request(int rows) {
  std::string bindings, row = R"({"values":[],"barcodeGeom":{)";
  for (int b = 0; b < 10; ++b) {
    if (b > 0) {
      bindings += ',';
      row += ',';
    }
    bindings += R"({"type":"barcode","objectName":"Slot)" + std::to_string(b) + R"(","colIndex":)" + std::to_string(b) + "}";
    row += '"' + std::to_string(b) + R"(":{"w":5,"h":1,"rects":[[0,0,1,1],[2,0,1,1],[4,0,1,1]]})";
  }
  row += "}}";
  std::string request = R"({"bindings":[)" + bindings + R"(],"rows":[)", offsets = R"("rowOffsets":[)";
  for (int r = 0; r < rows; ++r) {
    if (r > 0) {
      request += ',';
      offsets += ',';
    }
    request += row;
    offsets += "[0," + std::to_string(r * 20) + "]";
  }
  return request + "]," + offsets + "]}";
}

void BM_VdFillRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string request = Request(rows);
  std::unique_ptr<CardBenchHost> h;
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    h = std::make_unique<CardBenchHost>();
    state.ResumeTiming();
    const std::string reply = h->host().Script("VD Fill Batch", request).reply;
    if (reply.find(R"("type":"success")") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
  }
  state.SetComplexityN(static_cast<int64_t>(rows) * kCardObjects);
}
BENCHMARK(BM_VdFillRows)->Arg(50)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
