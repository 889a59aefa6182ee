// The items of a scene built into concrete geometry for one set of points and one step: what
// the preview draws, what a commit turns into artwork and what state replies carry.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "tools/scene/scene_expressions.h"
#include "tools/services.h"

namespace pexa {

inline constexpr int kMaxSceneItemDepth = 8;
inline constexpr int kMaxSceneItems = 128;
inline constexpr int kMaxSceneSegments = 2048;
inline constexpr int kMaxPathSegments = 256;
inline constexpr int kMaxSceneStep = 16;

struct ItemStyle {
  std::string stroke = "#E84C4C";
  std::string fill = "none";
  std::string font;
  double width = 1.0;
  double size = 12.0;
  bool dashed = false;
};

// A Bezier anchor; a corner without handles has in = out = point.
struct SceneSegment {
  ScenePoint point;
  ScenePoint in;
  ScenePoint out;
};

struct SceneItem {
  std::string id;
  // "group", "text", "line", "path", "arc", or "hidden" outside its step range.
  std::string type;
  std::string text;
  ItemStyle style;
  bool commit = true;
  bool closed = false;
  ScenePoint at;
  std::vector<SceneSegment> segments;
  std::vector<SceneItem> children;

  // Whether a commit would make at least one piece of artwork of it.
  bool IsCommittable() const;
};
// Whether a commit would make at least one piece of artwork of any of the items.
bool AnyCommittable(const std::vector<SceneItem>& items);

// step is the number of points confirmed so far; validation keeps every item visible whatever
// its step range (the test build of a definition).
std::vector<SceneItem> BuildSceneItems(const SceneDefinition& definition, const ScenePoints& points, int step,
                                       bool validation);
// One item and its members; the counters and the id set belong to the whole build.
SceneItem BuildSceneItem(const JsonValue& json, const ScenePoints& points, const ItemStyle& inherited, int step,
                         int& itemCount, int& segmentCount, std::set<std::string>& ids, int depth, bool validation);
ItemStyle ParseItemStyle(const JsonValue& json, const ItemStyle& base);
// The text unchanged when it is "#RRGGBB".
std::string ValidateHexColor(const std::string& text);
std::string BuildSceneText(const JsonValue& json, const ScenePoints& points);
JsonValue SerializeSceneItem(const SceneItem& item);

}  // namespace pexa
