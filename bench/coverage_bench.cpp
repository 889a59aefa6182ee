// The pixel, contour and stroke kernels of the outline crafts. Items are pixels (dashes for the
// stroke), so items_per_second is pixels per second:
// - tracing a disc, glyph-like shapes and noise up to 8,000 x 8,000 (a 4,000 x 4,000 disc well
//   under a second; noise stops at the node limit within its first rows). Noise below the limit
//   is left out: its tens of thousands of loops side by side make the library's even-odd union,
//   whose sweep visits every loop a scanline crosses, take seconds;
// - the coverage sampling of a 100 mm photo at 600 and 1200 dpi, the host's rendering apart;
// - the traced outline of a 100 mm object at 600 and 1200 dpi, then the white craft's tidy;
// - the ink-amount widening, radius 100 within 1.5 times the time of radius 1;
// - the white background mask in edge mode up to 8,000 x 8,000;
// - a stroke outline of 100,000 dashes through the simulated host.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "artwork/craft/craft_suites.h"
#include "core/strings/string_suites.h"
#include "prepress/engine/craft_outline_engine.h"
#include "prepress/outline/coverage_contours.h"
#include "prepress/outline/coverage_sample.h"
#include "prepress/outline/ink_amount_mask.h"
#include "prepress/outline/white_background.h"
#include "prepress/outline/white_outline_tidy.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/suite_calls.h"

namespace {
using namespace pexa;

constexpr double kMm = 2.834645669291339;

CoverageGrid Blank(int32_t n) {
  CoverageGrid grid;
  grid.width = grid.height = n;
  grid.values.assign(static_cast<size_t>(n) * n, 0);
  return grid;
}

// A disc filling most of the grid, its edge graded over one pixel as a rendering gives it.
CoverageGrid Disc(int32_t n) {
  CoverageGrid grid = Blank(n);
  const double r = 0.45 * n;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
      grid.values[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(std::lround(255 * std::clamp(r + 0.5 - d, 0.0, 1.0)));
    }
  return grid;
}

// Rows of letter-like shapes, 40 to a side: rings with a bar through some ('o', 'e', 'θ') and
// upright strokes with a foot ('l', 'L'), as a page of text at a large size.
CoverageGrid Glyphs(int32_t n) {
  CoverageGrid grid = Blank(n);
  const double cell = n / 40.0;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const int32_t cx = static_cast<int32_t>(x / cell);
      const int32_t cy = static_cast<int32_t>(y / cell);
      const double u = (x + 0.5) / cell - cx - 0.5;  // -0.5 .. 0.5 within the cell
      const double v = (y + 0.5) / cell - cy - 0.5;
      bool ink = false;
      switch ((cx * 7 + cy * 3) % 4) {
        case 0: ink = std::fabs(std::hypot(u, v) - 0.3) < 0.08; break;
        case 1: ink = std::fabs(std::hypot(u, v) - 0.3) < 0.08 || (std::fabs(v) < 0.05 && std::fabs(u) < 0.3); break;
        case 2: ink = std::fabs(u + 0.15) < 0.07 && std::fabs(v) < 0.4; break;
        default: ink = (std::fabs(u + 0.15) < 0.07 && std::fabs(v) < 0.4) || (std::fabs(v - 0.33) < 0.07 && u > -0.22 && u < 0.3);
      }
      if (ink) grid.values[static_cast<size_t>(y) * n + x] = 255;
    }
  return grid;
}

CoverageGrid Noise(int32_t n) {
  CoverageGrid grid = Blank(n);
  std::mt19937 random(3);
  for (uint8_t& v : grid.values) v = static_cast<uint8_t>(random());
  return grid;
}

template <CoverageGrid (*Make)(int32_t)>
void Trace(benchmark::State& state) {
  const CoverageGrid grid = Make(static_cast<int32_t>(state.range(0)));
  const bool refine = state.range(1) != 0;
  size_t contours = 0;
  bool failed = false;
  for (auto _ : state) {
    try {
      contours = TraceCoverageContours(grid, 127.5, refine, refine ? 0.12 : 0).size();
    } catch (const std::runtime_error&) {
      failed = true;
    }
  }
  state.counters["contours"] = static_cast<double>(contours);
  state.counters["failedAtNodeLimit"] = failed;
  state.SetItemsProcessed(state.iterations() * int64_t{grid.width} * grid.height);
}
BENCHMARK(Trace<Disc>)->ArgsProduct({{1000, 2000, 4000, 8000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(Trace<Glyphs>)->ArgsProduct({{1000, 2000, 4000, 8000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(Trace<Noise>)->ArgsProduct({{4000, 8000}, {0}})->Unit(benchmark::kMillisecond);

// A 100 mm object as the white craft samples it: a rounded square with a ragged photo edge.
CoverageGrid Photo(int32_t n) {
  CoverageGrid grid = Blank(n);
  std::mt19937 random(5);
  const double half = 0.45 * n;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const double u = std::fabs(x + 0.5 - n / 2.0) / half;
      const double v = std::fabs(y + 0.5 - n / 2.0) / half;
      const double edge = std::pow(std::pow(u, 6) + std::pow(v, 6), 1.0 / 6);
      if (edge < 1 - 0.002 * (random() % 4)) grid.values[static_cast<size_t>(y) * n + x] = 255;
    }
  return grid;
}

// The stages after the host's rendering: the plain trace, the mapping into artwork units, the
// tidy. range(0) is the resolution in dpi.
void WhiteCraftOutline(benchmark::State& state) {
  const double dpi = static_cast<double>(state.range(0));
  const int32_t n = static_cast<int32_t>(std::lround(100 / 25.4 * dpi));
  const CoverageGrid grid = Photo(n);
  const double pixel = 72 / dpi;
  const bool tidy = state.range(1) != 0;
  for (auto _ : state) {
    clip::PathsD contours = TraceCoverageContours(grid, 127.5, false, 0);
    for (clip::PathD& c : contours)
      for (clip::PointD& p : c) p = {p.x * pixel, -p.y * pixel};
    if (tidy) contours = TidyWhiteOutline(contours, kMm, 0.008503937007874015, false, 0.32, 0.09);
    benchmark::DoNotOptimize(contours.data());
  }
  state.SetLabel(tidy ? "trace and tidy" : "trace");
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n);
}
BENCHMARK(WhiteCraftOutline)->ArgsProduct({{600, 1200}, {0, 1}})->Unit(benchmark::kMillisecond);

// SampleCoverage of a 100 mm photo (a 300 ppi RGB image, dark inside a ragged rounded square on
// white) through the simulated host. range(0) is the resolution in dpi; range(1) 0 times the
// host's rendering alone (rasterise and delete), 1 the whole sampling, so the difference is the
// sampling's own bands and pixel rules.
void SampleCoverageStage(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  simhost::Document& doc = host->CurrentDocument();
  constexpr int32_t kPhoto = 1181;  // 100 mm at 300 ppi
  const CoverageGrid shape = Photo(kPhoto);
  const simhost::ArtId image = doc.NewArt(simhost::ArtKind::Raster, simhost::Place::InsideBottom);
  simhost::RasterImage& r = doc.art(image)->raster();
  r.width = r.height = kPhoto;
  r.colorSpace = kRGBColorSpace;
  r.bitsPerPixel = 24;
  r.matrix = {72.0 / 300, 0, 0, -72.0 / 300, 0, 100 * kMm};
  r.pixels.assign(static_cast<size_t>(kPhoto) * kPhoto * 3, 255);
  for (size_t i = 0; i < shape.values.size(); ++i)
    if (shape.values[i] != 0) r.pixels[i * 3] = r.pixels[i * 3 + 1] = r.pixels[i * 3 + 2] = static_cast<uint8_t>(40 + i % 90);
  const simhost::ArtId workspace = doc.NewArt(simhost::ArtKind::Group, simhost::Place::InsideTop);
  if (pexa::EnsureStringSuites(host->Basic()) != kNoErr) state.SkipWithError("string suites");
  UnderbaseParams params;
  params.dpi = static_cast<double>(state.range(0));
  const bool sample = state.range(1) != 0;
  int64_t pixels = 0;
  {
    CraftSuites suites(host->Basic());
    CraftOutlineEngine engine(&suites, params, 1);
    engine.workspace = simhost::ArtHandle(workspace);
    for (auto _ : state) {
      if (sample) {
        const CoverageSample s = engine.SampleCoverage(simhost::ArtHandle(image), false, false);
        pixels = int64_t{s.coverage.width} * s.coverage.height;
        benchmark::DoNotOptimize(s.coverage.values.data());
      } else {
        const AIArtHandle raster = engine.RasterizeCoverage(simhost::ArtHandle(image));
        const simhost::Art& made = *doc.art(simhost::ArtIdOf(raster));
        pixels = int64_t{made.raster().width} * made.raster().height;
        if (!doc.Delete(simhost::ArtIdOf(raster))) state.SkipWithError("delete");
      }
    }
  }
  pexa::ReleaseStringSuites(host->Basic());
  state.SetLabel(sample ? "rendering and sampling" : "host rendering");
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(SampleCoverageStage)->ArgsProduct({{600, 1200}, {0, 1}})->Unit(benchmark::kMillisecond);

// The tone grid of a 4,000 x 4,000 sample: a graded disc with empty cells around and inside.
void ExtendInkGrid(benchmark::State& state) {
  CoverageGrid disc = Disc(4000);
  for (size_t i = 0; i < disc.values.size(); i += 7) disc.values[i] = 0;
  const int32_t radius = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CoverageGrid grid = disc;
    state.ResumeTiming();
    ExtendCoverageGrid(grid, radius);
    benchmark::DoNotOptimize(grid.values.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{disc.width} * disc.height);
}
BENCHMARK(ExtendInkGrid)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A photo on white paper: a white border, dark content with white patches inside it.
void WhiteBackgroundEdge(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<uint8_t> argb(static_cast<size_t>(n) * n * 4, 255);
  for (int32_t y = n / 10; y < n - n / 10; ++y)
    for (int32_t x = n / 10; x < n - n / 10; ++x) {
      if ((x / 64 + y / 64) % 5 == 0) continue;  // white patches inside
      uint8_t* p = argb.data() + (static_cast<size_t>(y) * n + x) * 4;
      p[1] = static_cast<uint8_t>(x % 200);
      p[2] = static_cast<uint8_t>(y % 200);
      p[3] = 90;
    }
  ImageBackgroundParams params;
  params.enabled = true;
  params.mode = "edge";
  for (auto _ : state) benchmark::DoNotOptimize(BuildWhiteBackgroundMask(argb, n, n, params).data());
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n);
}
BENCHMARK(WhiteBackgroundEdge)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

// 100,000 dashes, 1 on 1, along 200,000 units: round a circle, and along the border of a square.
// The square's top and bottom dashes all lie on one scanline, where the library's union costs
// time in proportion to their count for each of them: the worst case, for comparison.
void DashedStrokeOutline(benchmark::State& state) {
  auto host = std::make_unique<simhost::Host>();
  simhost::CurrentSuiteCalls().SetEnabled(false);
  simhost::Document& doc = host->CurrentDocument();
  const simhost::ArtId path = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideBottom);
  simhost::Art& art = *doc.art(path);
  const bool square = state.range(1) != 0;
  if (square) {
    for (simhost::Point p : {simhost::Point{0, 0}, {50000, 0}, {50000, 50000}, {0, 50000}})
      art.segments.push_back(simhost::Segment::Corner(p));
  } else {
    const double r = 200000 / (2 * M_PI);
    const double k = r * 0.5522847498;
    const simhost::Point anchors[] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const simhost::Point tangents[] = {{0, k}, {-k, 0}, {0, -k}, {k, 0}};
    for (int i = 0; i < 4; ++i)
      art.segments.push_back({anchors[i],
                              {anchors[i].x - tangents[i].x, anchors[i].y - tangents[i].y},
                              {anchors[i].x + tangents[i].x, anchors[i].y + tangents[i].y},
                              false});
  }
  art.closed = true;
  if (pexa::EnsureStringSuites(host->Basic()) != kNoErr) state.SkipWithError("string suites");
  AIStrokeStyle stroke{};
  stroke.width = 0.5;
  stroke.cap = static_cast<int32_t>(state.range(0));
  stroke.join = kAIMiterJoin;
  stroke.miterLimit = 4;
  stroke.dash.length = 2;
  stroke.dash.array[0] = 1;
  stroke.dash.array[1] = 1;
  size_t rings = 0;
  {
    CraftSuites suites(host->Basic());
    CraftOutlineEngine engine(&suites, UnderbaseParams{}, 1);
    for (auto _ : state) rings = engine.OutlineStroke(simhost::ArtHandle(path), stroke, 0).size();
  }
  pexa::ReleaseStringSuites(host->Basic());
  state.counters["rings"] = static_cast<double>(rings);
  state.SetLabel(std::string(square ? "square" : "circle") + (stroke.cap == kAIRoundCap ? ", round caps" : ", butt caps"));
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(DashedStrokeOutline)
    ->Args({kAIButtCap, 0})
    ->Args({kAIRoundCap, 0})
    ->Args({kAIButtCap, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
