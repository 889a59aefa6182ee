// Raster Levels and Crop Masked Images through PluginMain on large images, with the suite-call
// journal off: levels over 24 million bytes of pixels, the coverage mapping of a 4,096 x 4,096
// window (linear in window pixels) end to end and on its own, and one mask drawn at 300, 1,200
// and 2,400 ppi.
#include <benchmark/benchmark.h>

#include <string>

#include "batch/crop_suites.h"
#include "batch/mask_coverage.h"
#include "bench/started_host.h"
#include "simhost/host.h"
#include "simhost/suites/handles.h"

namespace {
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

class RasterBench : public StartedHost {
 public:
  RasterBench() : StartedHost("pexa-raster-bench-") {}
  ArtId Image(ArtId container, int32_t w, int32_t h, int16_t space, double pixel) {
    ArtId id = doc().NewArt(ArtKind::Raster, Place::InsideBottom, container);
    simhost::RasterImage& r = doc().art(id)->raster();
    r.width = w;
    r.height = h;
    r.colorSpace = space;
    r.bitsPerPixel = space == 17 ? 32 : 24;
    r.pixels.assign(static_cast<size_t>(w) * h * (space == 17 ? 4 : 3), 0x80);
    r.matrix = {pixel, 0, 0, -pixel, 0, h * pixel};
    return id;
  }
  // A clip group holding a circle mask over an image of w x h pixels of `pixel` points.
  ArtId ClippedImage(int32_t w, int32_t h, double pixel) {
    ArtId group = doc().NewArt(ArtKind::Group, Place::InsideBottom);
    doc().art(group)->clipped = true;
    ArtId mask = doc().NewArt(ArtKind::Path, Place::InsideBottom, group);
    const double cx = w * pixel / 2, cy = h * pixel / 2, r = std::min(cx, cy) * 0.9, k = 0.5522847498 * r;
    auto seg = [](double x, double y, double ix, double iy, double ox, double oy) {
      simhost::Segment s;
      s.p = {x, y};
      s.in = {ix, iy};
      s.out = {ox, oy};
      return s;
    };
    doc().art(mask)->segments = {seg(cx + r, cy, cx + r, cy - k, cx + r, cy + k), seg(cx, cy + r, cx + k, cy + r, cx - k, cy + r),
                                 seg(cx - r, cy, cx - r, cy + k, cx - r, cy - k), seg(cx, cy - r, cx - k, cy - r, cx + k, cy - r)};
    doc().art(mask)->closed = true;
    doc().art(mask)->clip = true;
    Image(group, w, h, 1, pixel);
    doc().art(group)->selected = true;
    return group;
  }
};

std::string Table() {
  std::string t = "[";
  for (int v = 0; v < 256; ++v) {
    if (v) t.push_back(',');
    t.append(std::to_string(255 - v));
  }
  return t + "]";
}

void BM_RasterLevelsApply(benchmark::State& state) {
  RasterBench bench;
  ArtId id = bench.Image(simhost::ArtId::None, 16384, 1464, 17, 1);
  bench.doc().art(id)->tags["pexaLevels_b"] = "big";
  const std::string t = Table();
  const std::string request = R"({"protocol":1,"token":"b","mode":"apply","targetTag":"pexaLevels_b","tables":[)" + t +
                              "," + t + "," + t + R"(],"items":[{"token":"big","width":16384,"height":1464}]})";
  for (auto _ : state) benchmark::DoNotOptimize(bench.Ask("Raster Levels", request));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 16384 * 1464 * 4);
}
BENCHMARK(BM_RasterLevelsApply)->Unit(benchmark::kMillisecond);

// The window grows with the image: 1,024 to 4,096 pixels a side at one point a pixel.
void BM_CropCoverageWindow(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RasterBench bench;
    bench.ClippedImage(side, side, 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench.Ask("Crop Masked Images", R"({"marginMm":0})"));
  }
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_CropCoverageWindow)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Complexity();

// The coverage mapping alone, as the crop calls it: the mask copied, drawn by the host, read
// back and mapped onto each window pixel, on the same windows as above.
void BM_CropCoverageMappingAlone(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  RasterBench bench;
  const ArtId group = bench.ClippedImage(side, side, 1);
  const std::vector<ArtId>& children = bench.doc().art(group)->children();
  pexa::CropSuites suites(bench.host().Basic());
  suites.Acquire();
  pexa::CropItem item;
  item.art = simhost::ArtHandle(children[1]);
  item.clipPaths = {simhost::ArtHandle(children[0])};
  const pexa::HostMatrix window{1, 0, 0, -1, 0, static_cast<double>(side)};
  for (auto _ : state) {
    bool changed = false;
    benchmark::DoNotOptimize(pexa::RasteriseMaskCoverage(suites, item, window, side, side, 0, changed));
  }
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_CropCoverageMappingAlone)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->Complexity();

// One mask over 512 x 512 pixels of 0.24, 0.06 and 0.03 points: 300, 1,200 and 2,400 ppi.
void BM_CropMaskResolution(benchmark::State& state) {
  const double pixel = 72.0 / static_cast<double>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RasterBench bench;
    bench.ClippedImage(512, 512, pixel);
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench.Ask("Crop Masked Images", R"({"marginMm":0})"));
  }
}
BENCHMARK(BM_CropMaskResolution)->Arg(300)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);

}  // namespace
