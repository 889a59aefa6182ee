// The strict JSON reader for requests and stored texts: exactly the JSON grammar, bounded in
// size, values, depth and string length, every refusal a short fixed message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr uint64_t kDefaultJsonMaxBytes = 262144;
// The refusal of a text over its byte limit, also given by readers that refuse before copying it.
inline constexpr char kJsonPayloadTooLargeText[] = "JSON payload exceeds size limit";
inline constexpr uint64_t kDefaultJsonMaxValues = 16000;
inline constexpr uint64_t kTextOpsJsonMaxBytes = 2000000;
inline constexpr uint64_t kDrawBatchJsonMaxBytes = 8000000;
inline constexpr uint64_t kDrawBatchJsonMaxValues = 500000;
inline constexpr uint64_t kCraftJsonMaxBytes = 16384;
inline constexpr uint64_t kCraftJsonMaxValues = 128;
// The root is at depth 0; a value deeper than this is refused.
inline constexpr int kMaxJsonDepth = 32;
// Longest decoded string, keys included.
inline constexpr std::size_t kMaxJsonStringBytes = 8192;

// A byte limit and a value limit; every value counts (root, elements, member values), keys do not.
// Strings are held to kMaxJsonStringBytes unless a reader of the plug-in's own texts says otherwise.
struct JsonLimits {
  uint64_t maxBytes;
  uint64_t maxValues;
  std::size_t maxStringBytes = kMaxJsonStringBytes;
};

// One parser serves one Parse call. The source is borrowed and must outlive the parser.
class JsonParser {
 public:
  JsonParser(std::string_view source, uint64_t maxBytes, uint64_t maxValues);
  JsonParser(std::string_view source, JsonLimits limits) : JsonParser(source, limits.maxBytes, limits.maxValues) {
    maxStringBytes_ = limits.maxStringBytes;
  }

  // The whole source as one JSON text, or a runtime error with the refusal's message.
  JsonValue Parse();

 private:
  void ParseValue(int depth, JsonValue& out);
  void ParseContainer(int depth, JsonValue& out);
  void ParseNumber(JsonValue& out);
  void ParseString(std::string& out);
  void ParseEscape(std::string& out);
  void ParseUtf8Sequence(std::string& out);  // the sequence whose lead byte was just read
  uint32_t ReadHex4();
  unsigned char NextChar();
  void SkipBlanks();
  static void AppendCodePointChecked(std::string& out, uint32_t codePoint);

  std::string_view source_;
  uint64_t position_ = 0;
  uint64_t valueCount_ = 0;
  uint64_t maxBytes_;
  uint64_t maxValues_;
  std::size_t maxStringBytes_ = kMaxJsonStringBytes;
  std::string key_;  // reused for every object key, so keys cost no allocation of their own
  // Elements gather here, one stack per depth, so each array is allocated once at its size.
  std::vector<JsonValue> pending_[kMaxJsonDepth + 1];
};

}  // namespace pexa
