// The image-internal trap on square images of two flat colours meeting down the middle, as a
// photo with a logo on a ground meets it, and the region mask of a many-sided outline over them.
// Items are pixels, so items_per_second is pixels per second; flat areas should cost a few byte
// comparisons a pixel, so the growth is linear in the pixel count.
#include <benchmark/benchmark.h>

#include <cmath>

#include "prepress/trap/image_internal_trap.h"

namespace {
using namespace pexa;
using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;

// n by n pixels of 0.12 units, cyan on the left half and magenta on the right.
ColorGrid TwoColours(int32_t n) {
  ColorGrid grid;
  grid.width = grid.height = n;
  grid.bounds = {0, 0.12 * n, 0.12 * n, 0};
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c)
      grid.pixels.push_back(c < n / 2 ? GridPixel{255, 255, 0, 0, 0} : GridPixel{255, 0, 255, 0, 0});
  return grid;
}

// A 1,000-sided polygon inscribed in the grid.
clip::PathsD Round(const ColorGrid& grid) {
  double centre = grid.bounds.right / 2;
  clip::PathD path;
  for (int k = 0; k < 1000; ++k) {
    double a = 2 * M_PI * k / 1000;
    path.push_back({centre + centre * std::cos(a), centre + centre * std::sin(a)});
  }
  return {path};
}

void ImageInternalTrap(benchmark::State& state) {
  ColorGrid grid = TwoColours(static_cast<int32_t>(state.range(0)));
  clip::PathsD outline = Round(grid);
  TrapSettings settings;
  settings.distance = 0.36;
  pexapro_trap_geometry::Ink cyan, magenta;
  cyan.inks = {{kCyanPlate, 1}};
  cyan.density = 0.61;
  magenta.inks = {{kMagentaPlate, 1}};
  magenta.density = 0.76;
  PixelInk ink = [&](const GridPixel& p) { return p[1] != 0 ? cyan : magenta; };
  for (auto _ : state) benchmark::DoNotOptimize(BuildImageInternalTrap(grid, outline, settings, ink, nullptr));
  state.SetItemsProcessed(state.iterations() * int64_t{grid.width} * grid.height);
  state.SetComplexityN(int64_t{grid.width} * grid.height);
}
BENCHMARK(ImageInternalTrap)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN);

void RegionMask(benchmark::State& state) {
  ColorGrid grid = TwoColours(static_cast<int32_t>(state.range(0)));
  clip::PathsD outline = Round(grid);
  for (auto _ : state) benchmark::DoNotOptimize(RasterizeRegionMask(grid, outline));
  state.SetItemsProcessed(state.iterations() * int64_t{grid.width} * grid.height);
  state.SetComplexityN(int64_t{grid.width} * grid.height);
}
BENCHMARK(RegionMask)->RangeMultiplier(2)->Range(256, 2048)->Complexity(benchmark::oN);

}  // namespace
