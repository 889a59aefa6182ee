// SVG import of what grows with a file: sibling rectangles (each added in constant time, so the
// import is linear in their number) and one path of many segments, imported and rendered.
#include <benchmark/benchmark.h>

#include <string>

#include "simhost/io/svg_import.h"
#include "simhost/render/renderer.h"

namespace {
using namespace simhost;

std::string Rectangles(int64_t count) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">)";
  svg.reserve(static_cast<size_t>(count) * 48 + 100);
  for (int64_t i = 0; i < count; ++i)
    svg += "<rect x=\"" + std::to_string(i % 1000) + "\" y=\"" + std::to_string(i / 1000 % 1000) +
           "\" width=\"1\" height=\"1\"/>";
  return svg + "</svg>";
}

void BM_ImportSiblingRectangles(benchmark::State& state) {
  const std::string svg = Rectangles(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ImportSvg(svg));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportSiblingRectangles)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A zigzag of tiny steps, stroked: a path far below a pixel per segment.
std::string Zigzag(int64_t segments) {
  std::string d = "M0,500";
  d.reserve(static_cast<size_t>(segments) * 10);
  for (int64_t i = 0; i < segments; ++i) d += i % 2 ? "l0.1,0.1" : "l0.1,-0.1";
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000"><path d=")" + d +
         R"(" fill="none" stroke="black" stroke-width="0.5" stroke-linejoin="round"/></svg>)";
}

void BM_ImportAndRenderALongPath(benchmark::State& state) {
  const std::string svg = Zigzag(state.range(0));
  for (auto _ : state) {
    auto doc = ImportSvg(svg);
    benchmark::DoNotOptimize(RenderDocument(*doc));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportAndRenderALongPath)
    ->RangeMultiplier(10)
    ->Range(30'000, 3'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
