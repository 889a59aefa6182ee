// Underbase Workflow through PluginMain on many ungrouped 8-anchor paths, overlapping and apart,
// and the fold of their region pairs alone (ComposeRegionPair's share of the run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "artwork/geometry/polygon_ops.h"
#include "prepress/outline/region_stack.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"

// Times the Underbase Workflow on a started host and, apart from it, the folding of region pairs,
// over the same grids of octagons. Run builds the document once through HostWith, then sends one
// generate request per iteration and undoes its result off the clock. Fold needs no host: it makes
// the pairs before timing and stacks them with ComposeRegionPair or RegionStack. Both report the
// path count as N, so their curves can be compared at equal sizes.
extern "C" ASErr PluginMain(const char* caller, const char* selector, void* message);

namespace {
using namespace simhost;

// Run splices this text unquoted after "input":, so it must stay one complete JSON object; the two
// literals join into a single string.
constexpr char kInput[] =
    R"({"name":"W","spot":"White","offset":-0.2,"join":0,"miter":4,"overprint":true,"dpi":600,"whiteVector":false,)"
    R"("whiteImage":false,"tone":false,"filter":"none","tolerance":2,"ink":[0,0,0,100]})";

// The centre of path i: a grid step of 12 pt overlaps the 10 pt octagons, 30 pt keeps them apart.
clip::PointD Centre(int64_t i, double step) {
  // A hundred centres fill a row, and the integer division must come before the cast: path 205 at
  // step 12 lies in column 5, row 2, at (60, 24).
  return {static_cast<double>(i % 100) * step, static_cast<double>(i / 100) * step};
}

clip::PathD Octagon(clip::PointD c) {
  clip::PathD p;
  for (int k = 0; k < 8; ++k) {
    // Corners sit 45 degrees apart at radius 10, so a shape spans 20 pt: neighbours in a row
    // overlap by 8 pt at step 12 and leave a 10 pt gap at step 30.
    const double a = 2 * std::numbers::pi * k / 8;
    p.push_back({c.x + 10 * std::cos(a), c.y + 10 * std::sin(a)});
  }
  return p;
}

// Returns null when the plug-in fails to start, so the result must be tested before use.
std::unique_ptr<Host> HostWith(int64_t paths, double step) {
  auto host = std::make_unique<Host>();
  host->Service<SuiteCalls>().SetEnabled(false);
  host->Link(PluginMain);
  Document& doc = host->CurrentDocument();
  for (int64_t i = 0; i < paths; ++i) {
    ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom);
    Art& a = *doc.art(id);
    for (const clip::PointD& p : Octagon(Centre(i, step))) a.segments.push_back(Segment::Corner({p.x, p.y}));
    a.closed = true;
    a.style().fillPaint = true;
    a.style().fill = Color::Cmyk(0, 1, 0, 0);
    doc.SetSelected(id, true);
  }
  if (host->Startup() != kNoErr) return nullptr;
  return host;
}

void Run(benchmark::State& state, double step) {
  auto host = HostWith(state.range(0), step);
  if (!host) return state.SkipWithError("the plug-in did not start");
  int64_t n = 0;
  for (auto _ : state) {
    // The counter gives each request to this host its own session: b0, b1 and so on.
    const std::string request = R"({"protocol":1,"session":"b)" + std::to_string(n++) +
                                R"(","action":"generate","input":)" + kInput + "}";
    ScriptReply reply = host->Script("Underbase Workflow", request);
    if (reply.reply.find("\"success\"") == std::string::npos) return state.SkipWithError(reply.reply.c_str());
    // The clock stops for the undo, so its cost stays out of the result and the next generate does
    // not work on top of this one's output.
    state.PauseTiming();
    host->Undo();
    state.ResumeTiming();
  }
  host->Shutdown();
  state.SetComplexityN(state.range(0));
}

void BM_UnderbaseOverlappingPaths(benchmark::State& state) { Run(state, 12); }
void BM_UnderbaseDisjointPaths(benchmark::State& state) { Run(state, 30); }

// The run's fold alone: each octagon stacked on the accumulated pair, bottom first, by
// ComposeRegionPair itself or by the run's stacking that leaves rings apart untouched.
void Fold(benchmark::State& state, double step, bool stacked) {
  std::vector<pexa::RegionPair> pairs;
  for (int64_t i = 0; i < state.range(0); ++i) {
    clip::PathsD region{Octagon(Centre(i, step))};
    pairs.push_back({region, region});
  }
  for (auto _ : state) {
    // Starts empty in each iteration, so every pass folds the same pairs from the beginning.
    pexa::RegionPair accumulated;
    if (stacked) {
      pexa::RegionStack stack;
      for (const pexa::RegionPair& p : pairs) stack.Push(p);
      accumulated = stack.Take();
    } else {
      for (const pexa::RegionPair& p : pairs) accumulated = pexa::ComposeRegionPair(accumulated, p);
    }
    benchmark::DoNotOptimize(accumulated);
  }
  state.SetComplexityN(state.range(0));
}
void BM_ComposeOverlapping(benchmark::State& state) { Fold(state, 12, false); }
void BM_ComposeDisjoint(benchmark::State& state) { Fold(state, 30, false); }
void BM_StackOverlapping(benchmark::State& state) { Fold(state, 12, true); }
void BM_StackDisjoint(benchmark::State& state) { Fold(state, 30, true); }

BENCHMARK(BM_UnderbaseOverlappingPaths)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnderbaseDisjointPaths)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ComposeOverlapping)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ComposeDisjoint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_StackOverlapping)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_StackDisjoint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
