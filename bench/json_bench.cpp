// Parse and serialize throughput on a Draw Batch-sized request, beside two common libraries
// parsing the same bytes. The Ratio benchmarks time the plug-in's writer against nlohmann's
// dump, and its parser against simdjson's, taking turns in the same run (the best of many
// rounds each), and report how many times as long the plug-in takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "core/json/json_parser.h"
#include "core/json/json_writer.h"

#if PEXA_BENCH_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#if PEXA_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {
using namespace pexa;

// 5,000 stroked paths with 30,000 points in all, each point with both handles, coordinates
// at full precision, as the panel sends a large batch.
std::string MakeDrawBatchRequest() {
  // The fixed seed makes each run with the same build produce the same bytes, so timings from
  // separate runs can be compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-5000, 5000);
  std::uniform_real_distribution<double> unit(0, 100);
  // Seventeen significant digits let a double survive the round trip through text. The longest
  // such number has 24 characters, so a pair with its brackets, comma and terminator needs at most
  // 52 of the 64 bytes.
  auto pair = [&](double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.17g,%.17g]", x, y);
    return std::string(text);
  };
  std::string out = R"({"protocol":1,"probe":false,"targetTag":"pexaBatch_layout_07","targetToken":"t-2f9c41",)"
                    R"("paths":[)";
  for (int path = 0; path < 5000; ++path) {
    if (path) out += ',';
    char header[200];
    // snprintf would cut a longer header short and leave broken JSON, so the buffer must grow if
    // fields are added here. Two paths in three are closed, and stroke widths run from 0.25 to
    // 2.25: a draw of 50 gives 0.25 + 50 / 50 = 1.25.
    std::snprintf(header, sizeof header,
                  R"({"closed":%s,"strokeWidth":%.6g,"strokeColor":{"typename":"CMYKColor","cyan":%.4g,)"
                  R"("magenta":%.4g,"yellow":%.4g,"black":%.4g},"points":[)",
                  path % 3 ? "true" : "false", 0.25 + unit(random) / 50, unit(random), unit(random), unit(random),
                  unit(random));
    out += header;
    for (int point = 0; point < 6; ++point) {
      if (point) out += ',';
      double x = coordinate(random), y = coordinate(random);
      // The handles lie up to 100 units to either side of the anchor, the left one with a larger y
      // and the right one with a smaller y.
      out += R"({"anchor":)" + pair(x, y) + R"(,"leftDirection":)" + pair(x - unit(random), y + unit(random)) +
             R"(,"rightDirection":)" + pair(x + unit(random), y - unit(random)) + R"(,"corner":)" +
             (point % 2 ? "true" : "false") + "}";
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

// The text is built on the first call and then shared. Callers fetch it before their timing loop,
// so generating it is not measured, and the reference stays valid until the program ends.
const std::string& Request() {
  static const std::string text = MakeDrawBatchRequest();
  return text;
}

void ParsePexa(benchmark::State& state) {
  const std::string& text = Request();
  for (auto _ : state) {
    // A new parser is built for each pass, and the value is destroyed at the end of the pass, so
    // the time includes building and freeing the tree.
    JsonValue value = JsonParser(text, kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse();
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParsePexa)->Unit(benchmark::kMillisecond);

void SerializePexa(benchmark::State& state) {
  const int precision = static_cast<int>(state.range(0));
  JsonValue value = JsonParser(Request(), kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse();
  // The output length depends on the precision, so throughput counts bytes written rather than
  // bytes of the request. Compare times, not bytes per second, between the two precisions.
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SerializeJson(value, precision);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(SerializePexa)->Arg(12)->Arg(17)->Unit(benchmark::kMillisecond);

#if PEXA_BENCH_NLOHMANN
void ParseNlohmann(benchmark::State& state) {
  const std::string& text = Request();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseNlohmann)->Unit(benchmark::kMillisecond);

void SerializeNlohmann(benchmark::State& state) {
  nlohmann::json value = nlohmann::json::parse(Request());
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Without an indent argument, dump writes compact JSON with no added whitespace.
    std::string text = value.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(SerializeNlohmann)->Unit(benchmark::kMillisecond);
#endif

#if PEXA_BENCH_SIMDJSON
void ParseSimdjson(benchmark::State& state) {
  // simdjson reads past the end of its input and needs padding there; this copy provides it
  // outside the timed loop.
  const simdjson::padded_string text(Request());
  // The parser is kept across passes so that its buffers are reused. An element points into them
  // and is valid only until the next parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element value;
    if (parser.parse(text).get(value) != simdjson::SUCCESS) {
      state.SkipWithError("simdjson refused the request");
      // SkipWithError does not leave a range-based loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseSimdjson)->Unit(benchmark::kMillisecond);

void SerializeSimdjson(benchmark::State& state) {
  const simdjson::padded_string text(Request());
  simdjson::dom::parser parser;
  // This conversion throws if parsing failed. The parser must outlive the value, which refers to
  // its memory.
  simdjson::dom::element value = parser.parse(text);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = simdjson::minify(value);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(SerializeSimdjson)->Unit(benchmark::kMillisecond);
#endif

#if PEXA_BENCH_NLOHMANN && PEXA_BENCH_SIMDJSON
// Milliseconds of the best of `rounds` turns of each, taken alternately.
template <class A, class B>
std::pair<double, double> BestOfTurns(int rounds, A a, B b) {
  auto time = [](auto f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  // The starting value is above any real timing, so the first round replaces it.
  double bestA = 1e300, bestB = 1e300;
  // Alternating exposes both sides to the same drift in machine speed, and keeping the minimum
  // drops rounds slowed by other work.
  for (int i = 0; i < rounds; ++i) {
    bestA = std::min(bestA, time(a));
    bestB = std::min(bestB, time(b));
  }
  return {bestA, bestB};
}

// At the writer's usual 12 digits (argument 12) and at the 17 that keep every double exactly
// (argument 17), which is about as many as nlohmann writes.
void RatioWriterToNlohmannDump(benchmark::State& state) {
  const int precision = static_cast<int>(state.range(0));
  const JsonValue pexa = JsonParser(Request(), kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse();
  const nlohmann::json other = nlohmann::json::parse(Request());
  std::pair<double, double> ms;
  for (auto _ : state) {
    ms = BestOfTurns(
        15, [&] { benchmark::DoNotOptimize(SerializeJson(pexa, precision)); },
        [&] { benchmark::DoNotOptimize(other.dump()); });
  }
  state.counters["pexa_ms"] = ms.first;
  state.counters["nlohmann_ms"] = ms.second;
  // Above 1 the plug-in is slower: 30 ms against 20 ms gives 1.5.
  state.counters["ratio"] = ms.first / ms.second;
}
// One iteration already holds 15 rounds of each writer. More would repeat them all and keep only
// the last pair, and the reported time covers every round, so read the counters instead.
BENCHMARK(RatioWriterToNlohmannDump)->Arg(12)->Arg(17)->Iterations(1)->Unit(benchmark::kMillisecond);

void RatioParserToSimdjson(benchmark::State& state) {
  const std::string& text = Request();
  const simdjson::padded_string padded(text);
  // Declared outside the rounds, this parser keeps its buffers from one to the next, while the
  // plug-in's parser is constructed anew each time.
  simdjson::dom::parser parser;
  std::pair<double, double> ms;
  for (auto _ : state) {
    ms = BestOfTurns(
        15,
        [&] { benchmark::DoNotOptimize(JsonParser(text, kDrawBatchJsonMaxBytes, kDrawBatchJsonMaxValues).Parse()); },
        [&] {
          simdjson::dom::element value;
          // A lambda cannot break out of the caller's loop, so a refusal marks the run as failed
          // while the remaining rounds still execute.
          if (parser.parse(padded).get(value) != simdjson::SUCCESS) state.SkipWithError("simdjson refused the request");
          benchmark::DoNotOptimize(value);
        });
  }
  state.counters["pexa_ms"] = ms.first;
  state.counters["simdjson_ms"] = ms.second;
  state.counters["ratio"] = ms.first / ms.second;
}
BENCHMARK(RatioParserToSimdjson)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
