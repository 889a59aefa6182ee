// OCR Text's "prepareBatch" through PluginMain, the suite-call journal off: 500 placeholders
// styled, written with 50 characters each (25,000 in all, under the batch's 30,000 units) and
// measured. A batch of 500 must stay under two seconds; a slower one is reported as an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/started_host.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"

namespace {

const std::string kToken = "__pexa_ocr_bench";

// Frames in rows of ten, each holding the panel's single space.
std::string Document(int items) {
  std::string stories, art;
  for (int j = 0; j < items; ++j) {
    const std::string sep = j ? "," : "";
    stories += sep + R"({"text":" "})";
    art += sep + R"({"kind":"text","name":")" + kToken + "_" + std::to_string(j) + R"(","story":)" +
           std::to_string(j) + R"(,"matrix":[1,0,0,1,)" + std::to_string(j % 10 * 400) + "," +
           std::to_string(j / 10 * 20) + "]}";
  }
  return R"({"format":"pexa-document","version":1,"artboards":[{"name":"A","bounds":[0,1000,4000,0]}],"stories":[)" +
         stories + R"(],"layers":[{"name":"L","art":[)" + art + "]}]}";
}

std::string Request(int items) {
  std::string list;
  for (int j = 0; j < items; ++j) {
    const std::string text = "Line " + std::to_string(j) + " of the recognised page, set";
    list += std::string(j ? "," : "") + R"({"token":")" + kToken + "_" + std::to_string(j) + R"(","text":")" +
            (text + std::string(50 - text.size(), '.')) + R"(","font":")" + (j % 2 ? "DejaVuSerif" : "DejaVuSans") +
            R"(","size":12,"scale":100,"tracking":0})";
  }
  return R"({"protocol":3,"token":")" + kToken + R"(","mode":"prepareBatch","items":[)" + list + "]}";
}

// The batch's document opened in a started host.
class OcrBenchHost : public StartedHost {
 public:
  explicit OcrBenchHost(const std::string& document) : StartedHost("pexa-ocr-bench-") {
    host().OpenDocument(simhost::ReadDocumentJson(document));
  }
};

void BM_OcrPrepareBatch(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::string document = Document(items), request = Request(items);
  std::unique_ptr<OcrBenchHost> h;
  for (auto _ : state) {
    state.PauseTiming();
    h.reset();
    h = std::make_unique<OcrBenchHost>(document);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const std::string reply = h->host().Script("OCR Text", request).reply;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (reply.find(R"("type":"success")") == std::string::npos) state.SkipWithError(reply.substr(0, 200).c_str());
    if (items == 500 && seconds >= 2) state.SkipWithError("a batch of 500 took two seconds or more");
  }
  state.SetComplexityN(items);
}
BENCHMARK(BM_OcrPrepareBatch)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
