// Reading the cases of a file of Clipper2's results (inputs, options, and the area, path count
// and bounds it gave) and running each through the adapter.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "artwork/clip/clipper.h"
#include "core/json/json_parser.h"

namespace clip_test {

// The file's text, or nothing when it cannot be read.
inline std::optional<std::string> ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as stored, without line-ending translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit of `text` here, but the function still returns an empty
  // string, not nullopt.
  text << in.rdbuf();
  return text.str();
}

inline pexa::JsonValue ParseCases(const std::string& text) { return pexa::JsonParser(text, 1u << 24, 1u << 24).Parse(); }

inline clip::PathsD ReadPaths(const pexa::JsonValue& value) {
  clip::PathsD paths;
  for (const pexa::JsonValue& path : value.items) {
    // The reference is valid only until the next emplace_back on `paths`, so it is taken anew for
    // each path.
    clip::PathD& out = paths.emplace_back();
    for (const pexa::JsonValue& point : path.items) out.emplace_back(point.items.at(0).number, point.items.at(1).number);
  }
  return paths;
}

// Turns a name into the enumerator whose value is its index in `names`. An unknown name records a
// test failure and carries on with value 0, so callers still get a value.
template <typename Enum, size_t N>
Enum Named(const std::string& name, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<Enum>(i);
  ADD_FAILURE() << "unknown name " << name;
  return static_cast<Enum>(0);
}

// These lists must follow the order of their enums from 0. A swapped pair would not fail to
// compile but run cases with the wrong option.
inline constexpr const char* kFillRuleNames[] = {"EvenOdd", "NonZero", "Positive", "Negative"};
inline constexpr const char* kJoinNames[] = {"Square", "Bevel", "Round", "Miter"};
// "Square" and "Round" are also join names at other positions: "Round" is 4 here but 2 among the
// joins, so the lists cannot be interchanged.
inline constexpr const char* kEndNames[] = {"Polygon", "Joined", "Butt", "Square", "Round"};

inline clip::FillRule CaseFillRule(const pexa::JsonValue& c) {
  return Named<clip::FillRule>(c.members.at("fillRule").text, kFillRuleNames);
}

inline int CasePrecision(const pexa::JsonValue& c) { return static_cast<int>(c.members.at("precision").number); }

inline clip::PathsD RunCase(const pexa::JsonValue& c) {
  const std::string op = c.members.at("op").text;
  const int precision = CasePrecision(c);
  const clip::PathsD subjects = ReadPaths(c.members.at("subjects"));
  // Returns before the fill rule and clips are read, so offset cases need not have them.
  if (op == "inflate") {
    return clip::InflatePaths(subjects, c.members.at("delta").number,
                              Named<clip::JoinType>(c.members.at("join").text, kJoinNames),
                              Named<clip::EndType>(c.members.at("end").text, kEndNames),
                              c.members.at("miterLimit").number, precision, c.members.at("arcTolerance").number);
  }
  const clip::FillRule rule = CaseFillRule(c);
  const clip::PathsD clips = ReadPaths(c.members.at("clips"));
  // Without clips the one-set overload runs, so the union cases can exercise both forms.
  if (op == "union") return clips.empty() ? clip::Union(subjects, rule, precision) : clip::Union(subjects, clips, rule, precision);
  if (op == "intersect") return clip::Intersect(subjects, clips, rule, precision);
  if (op == "difference") return clip::Difference(subjects, clips, rule, precision);
  ADD_FAILURE() << "unknown operation " << op;
  return {};
}

}  // namespace clip_test
