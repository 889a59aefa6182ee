/*
 * Turns the text of a query request into an ArtQuery by pulling out single keys instead of
 * building a JSON tree. The query is first set to its defaults; then the switches and the limit
 * come from the payload, and the filter from its "query" object or, without one, from the payload
 * too. Unreadable switches and limits change nothing, while an unknown art type or a colour kind
 * other than spot ends the reading with an error. The query is partly filled by then, so it is
 * meant for use only after a true result.
 */
#include "batch/query_art_request.h"

#include <cmath>
#include <iterator>

#include "core/raw_json/raw_json.h"
#include "core/raw_json/text_utilities.h"

namespace pexa {
namespace {

constexpr int kRoot = 1;
constexpr int32_t kMinLimit = 1;
constexpr int32_t kMaxLimit = 50000;

struct TypeWord {
  const char* word;
  int16_t code;
};
// Words are compared with the output of NormalizeToken, so each entry must be spelled in that
// normal form; -1 stands for no restriction.
constexpr TypeWord kTypeWords[] = {
    {"any", -1},          {"anyart", -1},          {"group", 1},           {"groupart", 1},
    {"groupitem", 1},     {"path", 2},             {"pathart", 2},         {"pathitem", 2},
    {"compoundpath", 3},  {"compoundpathart", 3},  {"compoundpathitem", 3}, {"placed", 7},
    {"placedart", 7},     {"placeditem", 7},       {"raster", 9},          {"rasterart", 9},
    {"rasteritem", 9},    {"mesh", 11},            {"meshart", 11},        {"meshitem", 11},
    {"text", 12},         {"textframe", 12},       {"textframeart", 12},   {"textframeitem", 12},
    {"symbol", 13},       {"symbolart", 13},       {"symbolitem", 13},
};

void ReadBool(const std::string& payload, const char* key, bool* value) {
  bool read = false;
  if (ReadRawJsonBoolAtDepth(payload, key, kRoot, &read)) *value = read;
}

// The limit as strtod reads it, clamped; absent, unreadable or NaN keeps the default.
void ReadLimit(const std::string& payload, int32_t* limit) {
  double value = 0;
  if (!ReadRawJsonNumberAtDepth(payload, "limit", kRoot, &value) || std::isnan(value)) return;
  // Clamping comes before the cast so that the value fits an int32_t: 0.5 becomes 1, 12.9 becomes
  // 12 and 1e12 becomes 50000. NaN has to leave earlier, since it fails both comparisons and would
  // reach the cast.
  if (value < kMinLimit) {
    *limit = kMinLimit;
  } else if (value > kMaxLimit) {
    *limit = kMaxLimit;
  } else {
    *limit = static_cast<int32_t>(value);
  }
}

// One colour filter (fill or stroke) under three alias keys.
bool ReadColorQuery(const std::string& source, const char* const (&aliases)[3], QueryOption<std::string>* filter,
                    std::string* error) {
  std::string object;
  // An object such as {"type":"spot","name":"Red"} is tried first; a plain string under the same
  // aliases is the short form read further down.
  if (ReadRawJsonObjectAnyOf(source, kRoot, aliases, std::size(aliases), &object)) {
    static constexpr const char* kKindKeys[] = {"typename", "type", "kind"};
    std::string kind;
    // A missing kind passes, as does an empty one, which IsSpotColorKind accepts.
    if (ReadRawJsonStringAnyOf(object, kRoot, kKindKeys, std::size(kKindKeys), &kind) && !IsSpotColorKind(kind)) {
      *error = "Only spot color query is supported for fillcolor/strokeColor";
      return false;
    }
    static constexpr const char* kNameKeys[] = {"value", "name", "spotName", "spot", "colorName"};
    std::string name;
    // An object without a name still switches the filter on, with an empty name.
    if (!ReadRawJsonStringAnyOf(object, kRoot, kNameKeys, std::size(kNameKeys), &name)) name.clear();
    *filter = {true, name};
    return true;
  }
  std::string name;
  if (ReadRawJsonStringAnyOf(source, kRoot, aliases, std::size(aliases), &name)) *filter = {true, name};
  return true;
}

}  // namespace

bool ParseArtTypeName(std::string_view text, int16_t* code) {
  const std::string word = NormalizeToken(text);
  for (const TypeWord& t : kTypeWords) {
    if (word == t.word) {
      *code = t.code;
      return true;
    }
  }
  return false;
}

bool IsSpotColorKind(std::string_view text) {
  const std::string kind = NormalizeToken(text);
  return kind.empty() || kind == "spot" || kind == "spotcolor" || kind == "customspotcolor";
}

bool ReadArtQueryRequest(const std::string& payload, ArtQuery* query, std::string* error) {
  InitArtQuery(*query);
  ReadBool(payload, "selectOnly", &query->selectOnly);
  ReadBool(payload, "recurse", &query->recurse);
  ReadBool(payload, "includeHidden", &query->includeHidden);
  ReadBool(payload, "includeLocked", &query->includeLocked);
  ReadLimit(payload, &query->limit);

  // Members of "query" replace the payload's own as the filter.
  std::string source;
  if (!ReadRawJsonObjectText(payload, "query", kRoot, &source)) source = payload;

  static constexpr const char* kTypeKeys[] = {"artType", "typename", "type"};
  std::string type;
  if (ReadRawJsonStringAnyOf(source, kRoot, kTypeKeys, std::size(kTypeKeys), &type)) {
    int16_t code = -1;
    if (!ParseArtTypeName(type, &code)) {
      *error = "Unsupported art type query: " + type;
      return false;
    }
    // "any" is a valid word but leaves artType as InitArtQuery set it.
    if (code != -1) query->artType = {true, code};
  }
  std::string text;
  if (ReadRawJsonStringAtDepth(source, "name", kRoot, &text)) query->name = {true, text};
  if (ReadRawJsonStringAtDepth(source, "nameContains", kRoot, &text)) query->nameContains = {true, text};

  static constexpr const char* kFillKeys[] = {"fillcolor", "fillColor", "fill"};
  static constexpr const char* kStrokeKeys[] = {"strokecolor", "strokeColor", "stroke"};
  if (!ReadColorQuery(source, kFillKeys, &query->fillSpot, error)) return false;
  if (!ReadColorQuery(source, kStrokeKeys, &query->strokeSpot, error)) return false;
  // The general spot name counts only without a fill or stroke filter, so
  // {"fill":"Red","spot":"Blue"} filters on the fill alone.
  if (!query->fillSpot.present && !query->strokeSpot.present) {
    static constexpr const char* kSpotKeys[] = {"spotName", "spot", "colorName"};
    if (ReadRawJsonStringAnyOf(source, kRoot, kSpotKeys, std::size(kSpotKeys), &text)) query->spotName = {true, text};
  }
  return true;
}

}  // namespace pexa
