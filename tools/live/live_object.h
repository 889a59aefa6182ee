// Live objects: editable scenes kept in the document as plugin art of the plug-in's group "Pexa
// Live Scene". The data block holds {"model","scene","schema":1}; the edit group holds one control
// path whose anchors are the scene's points; the result group holds the artwork built from them.
//
// Everything here runs on the host's UI thread with the native services' basic suite and throws
// a runtime error with the user-visible refusal or "<stage> (SDK <code>)" for a failed host call.
#pragma once
#include <cstddef>
#include <set>
#include <string>

#include "core/json/json_value.h"
#include "sdk/ai_messages.h"
#include "tools/scene/scene_expressions.h"
#include "tools/services.h"

namespace pexa {

inline constexpr size_t kLiveObjectBytes = 24576;
inline constexpr size_t kModelBytes = 4096;
inline constexpr char kLiveControlPathName[] = "佩克控制点";
inline constexpr char kUnavailableText[] = "Editable objects are unavailable in this host";

// The group's handle (null until registered) and the plugin art being built or rebuilt now.
AIPluginGroupHandle LiveSceneGroup();
std::set<AIArtHandle>& RebuildingLiveObjects();

// The data block's bytes as stored; "Unsupported or missing live object data" unless 1 to 24,576.
std::string ReadLiveObjectData(AIArtHandle art);
// Stores the text and reads it back byte for byte.
void WriteLiveObjectData(AIArtHandle art, const std::string& text);
// The data block parsed and checked: schema 1, an artwork scene, a model object of at most 4 KiB.
JsonValue ReadLiveObjectJson(AIArtHandle art);
// Whether `model` is an object whose compact form has at most 4,096 bytes.
bool IsLiveModel(const JsonValue& model);

// Whether the art (null allowed) is plugin art of the live-scene group.
bool IsOwnLiveObject(AIArtHandle art);
// The live object the whole selection belongs to; null when none or several.
AIArtHandle FindSelectedLiveObject();

// The edit group's one child, a path; its structure checked.
AIArtHandle FindLiveControlPath(AIArtHandle art);
// The points the control path holds, checked against the definition.
ScenePoints ReadLiveControlPoints(AIArtHandle art, const SceneDefinition& definition);
// Points for every step in the points JSON ({key: [x, y]}), and the items buildable with them.
ScenePoints ValidateLivePoints(const SceneDefinition& definition, const JsonValue& points);
JsonValue NamedPointsToJson(const ScenePoints& points);
// The reply object of every "Live Object" answer about one object.
JsonValue DescribeLiveObject(AIArtHandle art);
// An update keeps the number, keys and order of the steps.
void RequireSameControlSchema(const SceneDefinition& before, const SceneDefinition& after);

// The art's membership in RebuildingLiveObjects for one build; "Object is already rebuilding"
// when a build of it is under way.
class LiveRebuildGuard {
 public:
  explicit LiveRebuildGuard(AIArtHandle art);
  ~LiveRebuildGuard();
  LiveRebuildGuard(const LiveRebuildGuard&) = delete;
  LiveRebuildGuard& operator=(const LiveRebuildGuard&) = delete;

 private:
  AIArtHandle art_;
};

// Builds a new live object in the current layer; answers the result objects created and, when
// asked, the new art.
int CreateLiveObject(const SceneDefinition& scene, const ScenePoints& points, const JsonValue& model,
                     AIArtHandle* created);
// Builds the result artwork anew for the points; with storeData the data block gets `data` too.
int RebuildLiveObject(AIArtHandle art, const JsonValue& data, const ScenePoints& points, bool storeData);

}  // namespace pexa
