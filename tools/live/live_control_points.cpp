// The control path of a live object: one corner anchor per scene step, in step order, inside the
// edit group. The anchors are the scene's points; the handles are not read.
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/json/json_value.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/live/live_object.h"
#include "tools/scene/scene_items.h"

namespace pexa {

AIArtHandle FindLiveControlPath(AIArtHandle art) {
  const SPBasicSuite* basic = NativeHostBasicSuite();
  ScopedSuite groups(basic, kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  const AIArtSuite* a = arts.As<AIArtSuite>();
  AIArtHandle edit = nullptr;
  ThrowIfSdkError(HostCall(groups.As<AIPluginGroupSuite>(), &AIPluginGroupSuite::GetPluginArtEditArt, art, &edit),
                  "Read live edit group");
  RequireOrThrow(edit != nullptr, "Missing edit group");
  AIArtHandle path = nullptr;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtFirstChild, edit, &path), "Read live control path");
  RequireOrThrow(path != nullptr, "Missing control points");
  AIArtHandle sibling = nullptr;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtSibling, path, &sibling), "Read control path siblings");
  int16_t type = 0;
  ThrowIfSdkError(HostCall(a, &AIArtSuite::GetArtType, path, &type), "Read control path type");
  RequireOrThrow(type == kAIPathArt && sibling == nullptr, "Live object control structure has changed");
  return path;
}

ScenePoints ReadLiveControlPoints(AIArtHandle art, const SceneDefinition& definition) {
  ScopedPathSuite paths(NativeHostBasicSuite(), kAIPathSuite, kAIPathSuiteVersion12);
  const AIPathSuite* p = paths.As<AIPathSuite>();
  AIArtHandle path = FindLiveControlPath(art);
  uint16_t count = 0;
  ThrowIfSdkError(HostCall(p, &AIPathSuite::GetPathSegmentCount, path, &count), "Read live control point count");
  RequireOrThrow(count == definition.steps.size(), "Live object control point count has changed");
  std::vector<AIPathSegment> segments(count);
  if (count > 0)
    ThrowIfSdkError(HostCall(p, &AIPathSuite::GetPathSegments, path, uint16_t{0}, count, segments.data()),
                    "Read live control points");
  ScenePoints read;
  for (size_t i = 0; i < segments.size(); ++i)
    read.named[definition.steps[i].key] = ScenePoint{segments[i].p.h, segments[i].p.v};
  return ValidateLivePoints(definition, NamedPointsToJson(read));
}

ScenePoints ValidateLivePoints(const SceneDefinition& definition, const JsonValue& points) {
  RequireOrThrow(points.kind == JsonKind::kObject && points.members.size() == definition.steps.size(),
                 "Every scene point must be supplied");
  ScenePoints result = definition.points;
  for (const SceneStep& step : definition.steps) {
    const JsonValue& value = RequireMember(points, step.key);
    RequireOrThrow(value.kind == JsonKind::kArray && value.items.size() == 2, "Invalid confirmed point");
    const double y = AsJsonNumber(value.items[1]);
    const double x = AsJsonNumber(value.items[0]);
    const ScenePoint point{x, y};
    result.named[step.key] = point;
    result.cursor = point;
  }
  (void)BuildSceneItems(definition, result, static_cast<int>(definition.steps.size()), false);  // a test build
  return result;
}

JsonValue NamedPointsToJson(const ScenePoints& points) {
  JsonValue json = MakeJsonObject();
  for (const auto& [key, point] : points.named) json.members[key] = MakeJsonPoint(point.x, point.y);
  return json;
}

void RequireSameControlSchema(const SceneDefinition& before, const SceneDefinition& after) {
  bool same = before.steps.size() == after.steps.size();
  for (size_t i = 0; same && i < before.steps.size(); ++i) same = before.steps[i].key == after.steps[i].key;
  RequireOrThrow(same, "Changing the control-point schema requires a new object");
}

}  // namespace pexa
