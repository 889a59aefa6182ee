// The largest scene a definition may hold (128 items: 8 paths of 256 segments, 2,048 in all, and
// 120 numeric texts whose values nest 16 deep), built for one cursor position as every mouse
// move rebuilds it, and parsed with its test build as begin and update do. A build is meant to
// stay well under 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/json/json_parser.h"
#include "tools/scene/scene_items.h"
#include "tools/services.h"

namespace pexa {
namespace {

// A scalar 16 levels deep at its innermost number: abs around abs ... around a distance.
std::string DeepValue() {
  std::string text = R"({"op":"distance","a":"a","b":{"op":"offset","point":"cursor","dx":)";
  text.append(R"({"op":"abs","value":1},"dy":2}})");
  for (int i = 0; i < 13; ++i) text = std::string(R"({"op":"abs","value":)").append(text).append("}");
  return text;
}

std::string LargestScene() {
  std::string items;
  for (int p = 0; p < 8; ++p) {
    if (!items.empty()) items.append(",");
    items.append(R"({"id":"p)").append(std::to_string(p)).append(R"(","type":"path","segments":[)");
    for (int s = 0; s < 256; ++s) {
      if (s != 0) items.append(",");
      items.append(R"({"point":{"op":"offset","point":"a","dx":)")
          .append(std::to_string(s))
          .append(R"(,"dy":)")
          .append(std::to_string(p))
          .append("}}");
    }
    items.append("]}");
  }
  const std::string value = DeepValue();
  for (int t = 0; t < 120; ++t) {
    items.append(R"(,{"id":"t)")
        .append(std::to_string(t))
        .append(R"(","type":"text","at":{"op":"mix","a":"a","b":"b","t":0.5},"text":{"value":)")
        .append(value)
        .append(R"(,"decimals":3,"suffix":" pt"}})");
  }
  return std::string(R"({"protocol":1,"steps":[{"key":"a"},{"key":"b"}],"items":[)").append(items).append("]}");
}

JsonValue ParsedScene() {
  const std::string text = LargestScene();
  return JsonParser(text, kDefaultJsonMaxBytes * 4, kDefaultJsonMaxValues * 8).Parse();
}

void BM_BuildLargestScene(benchmark::State& state) {
  const SceneDefinition scene = ParseSceneDefinition(ParsedScene());
  ScenePoints points = scene.points;
  points.named["a"] = {10, 20};
  double x = 0;
  for (auto _ : state) {
    points.cursor = {x, 30};
    x = x < 1000 ? x + 1 : 0;
    benchmark::DoNotOptimize(BuildSceneItems(scene, points, 1, false));
  }
}
BENCHMARK(BM_BuildLargestScene)->Unit(benchmark::kMicrosecond);

void BM_ParseLargestScene(benchmark::State& state) {
  const JsonValue source = ParsedScene();
  for (auto _ : state) benchmark::DoNotOptimize(ParseSceneDefinition(source));
}
BENCHMARK(BM_ParseLargestScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pexa
