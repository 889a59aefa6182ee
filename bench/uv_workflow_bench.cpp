// UV Workflow through PluginMain: a 10,000-character frame of alternating fill and stroke runs
// (painted run by run and read back per character), 1,000 paths, and one copy rasterised over
// 22.3 million pixels (100 x 100 mm at 1200 ppi).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "simhost/host.h"
#include "simhost/suites/raster_hooks.h"
#include "simhost/suites/suite_calls.h"

extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
using namespace simhost;

constexpr double kMm = 2.834645669291339;

std::unique_ptr<Host> StartedHost(const std::function<void(Document&)>& fill) {
  auto host = std::make_unique<Host>();
  host->Service<SuiteCalls>().SetEnabled(false);
  host->Link(PluginMain);
  fill(host->CurrentDocument());
  if (host->Startup() != kNoErr) return nullptr;
  return host;
}

ArtId Square(Document& doc, double left, double side) {
  ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom);
  Art& a = *doc.art(id);
  a.segments = {Segment::Corner({left, 0}), Segment::Corner({left + side, 0}), Segment::Corner({left + side, side}),
                Segment::Corner({left, side})};
  a.closed = true;
  a.style().fillPaint = true;
  a.style().fill = Color::Cmyk(0, 1, 0, 0);
  doc.SetSelected(id, true);
  return id;
}

// `before` runs untimed ahead of each generate.
void Run(benchmark::State& state, Host* host, const std::string& input, void (*before)(Host&) = nullptr) {
  if (host == nullptr) return state.SkipWithError("the plug-in did not start");
  int64_t n = 0;
  for (auto _ : state) {
    if (before != nullptr) {
      state.PauseTiming();
      before(*host);
      state.ResumeTiming();
    }
    const std::string request =
        R"({"protocol":2,"session":"u)" + std::to_string(n++) + R"(","action":"generate","input":)" + input + "}";
    ScriptReply reply = host->Script("UV Workflow", request);
    if (reply.reply.find("\"success\"") == std::string::npos) return state.SkipWithError(reply.reply.c_str());
    state.PauseTiming();
    host->Undo();
    state.ResumeTiming();
  }
  host->Shutdown();
}

void BM_UvTenThousandCharacters(benchmark::State& state) {
  auto host = StartedHost([](Document& doc) {
    ArtId frame = doc.NewTextFrame(TextType::Point, Place::InsideBottom, ArtId::None);
    Story& story = *doc.story(doc.art(frame)->text().story);
    story.Insert(0, std::u16string(10000, u'x'), CharFeatures{});
    for (size_t i = 0; i < story.chars.size(); ++i) {
      const bool fill = (i / 10) % 2 == 0;
      story.chars[i].fill = fill;
      story.chars[i].fillColor = Color::Cmyk(0, 0, 0, 1);
      story.chars[i].stroke = !fill;
      story.chars[i].strokeColor = Color::Cmyk(0, 0, 0, 1);
    }
    doc.SetSelected(frame, true);
  });
  Run(state, host.get(), R"({"name":"UV","color":"spot","overprint":true})");
}

void BM_UvThousandPaths(benchmark::State& state) {
  auto host = StartedHost([](Document& doc) {
    for (int i = 0; i < 1000; ++i) Square(doc, i * 12.0, 10);
  });
  Run(state, host.get(), R"({"name":"UV","color":"spot","overprint":true})");
}

void BM_UvRasterOf22MillionPixels(benchmark::State& state) {
  auto host = StartedHost([](Document& doc) { doc.art(Square(doc, 0, 100 * kMm))->opacity = 0.5; });
  Run(state, host.get(), R"({"name":"UV","color":"spot","overprint":true,"dpi":1200})");
}

// The same raster outline without the rendering: the host hands back a clear gray+alpha raster
// of 4,724 x 4,724 pixels, so what is timed is the band rewrite with its read-back and the rest.
void BM_UvBandRewriteOf22MillionPixels(benchmark::State& state) {
  auto host = StartedHost([](Document& doc) { doc.art(Square(doc, 0, 100 * kMm))->opacity = 0.5; });
  Run(state, host.get(), R"({"name":"UV","color":"spot","overprint":true,"dpi":1200})", [](Host& h) {
    RasterizeHooks& hooks = h.Service<RasterizeHooks>();
    hooks.nextSize = {4724, 4724};
    hooks.nextFormat = {16, 16};
  });
}

BENCHMARK(BM_UvTenThousandCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvThousandPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UvRasterOf22MillionPixels)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UvBandRewriteOf22MillionPixels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
