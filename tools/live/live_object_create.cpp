// A new live object, built as one unit: plugin art attached to the live-scene group with its data
// block, name and control path, then its first result. Any failure deletes the object again.
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/errors.h"
#include "core/json/json_writer.h"
#include "core/strings/host_string.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_plugin_group.h"
#include "sdk/suites/ai_undo.h"
#include "tools/live/live_object.h"
#include "tools/live/live_object_undo.h"

namespace pexa {

namespace {

void RequireEditableCurrentLayer(const SPBasicSuite* basic) {
  ScopedSuite layers(basic, kAILayerSuite, kAILayerSuiteVersion);
  const AILayerSuite* suite = layers.As<AILayerSuite>();
  AILayerHandle layer = nullptr;
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetCurrentLayer, &layer), "Read destination layer");
  ASBoolean visible = 0;
  ASBoolean editable = 0;
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerVisible, layer, &visible), "Read layer visibility");
  ThrowIfSdkError(HostCall(suite, &AILayerSuite::GetLayerEditable, layer, &editable), "Read layer editability");
  RequireOrThrow(visible != 0 && editable != 0, "Current layer is hidden or locked");
}

void SetName(const AIArtSuite* art, AIArtHandle target, const std::string& name, const char* stage) {
  HostString text(name);
  ThrowIfSdkError(HostCall(art, &AIArtSuite::SetArtName, target, text.get()), stage);
}

// Steps 1 to 5 of the unit: the object, its data, its name and its verified control path.
void BuildLiveObject(const SceneDefinition& scene, const ScenePoints& points, const std::string& text,
                     const AIArtSuite* art, const AIPathSuite* path, const AIPathStyleSuite* styles,
                     const AIPluginGroupSuite* groups, AIArtHandle made) {
  LiveRebuildGuard guard(made);
  ThrowIfSdkError(HostCall(groups, &AIPluginGroupSuite::SetPluginArtPluginGroup, made, LiveSceneGroup()),
                  "Attach live object manager");
  WriteLiveObjectData(made, text);
  SetName(art, made, scene.name, "Name live object");

  AIArtHandle edit = nullptr;
  ThrowIfSdkError(HostCall(groups, &AIPluginGroupSuite::GetPluginArtEditArt, made, &edit), "Read new edit group");
  AIArtHandle control = nullptr;
  ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, int16_t{kAIPathArt}, int16_t{kPlaceInsideOnTop}, edit, &control),
                  "Create editable control points");
  SetName(art, control, kLiveControlPathName, "Name editable control points");

  std::vector<AIPathSegment> segments;
  for (const SceneStep& step : scene.steps) {
    const ScenePoint& p = points.named.at(step.key);
    const AIRealPoint at{p.x, p.y};
    segments.push_back({at, at, at, ASBoolean{1}});
  }
  const auto count = static_cast<uint16_t>(segments.size());
  ThrowIfSdkError(HostCall(path, &AIPathSuite::SetPathSegmentCount, control, count), "Allocate control points");
  ThrowIfSdkError(HostCall(path, &AIPathSuite::SetPathSegments, control, uint16_t{0}, count,
                           static_cast<const AIPathSegment*>(segments.data())),
                  "Store editable control points");
  ThrowIfSdkError(HostCall(path, &AIPathSuite::SetPathClosed, control, ASBoolean{0}), "Open control path");
  const AIPathStyle cleared{};  // neither filled nor stroked
  ThrowIfSdkError(HostCall(styles, &AIPathStyleSuite::SetPathStyle, control, &cleared, int32_t{0}, int32_t{0}),
                  "Set control path style");

  const ScenePoints read = ReadLiveControlPoints(made, scene);
  for (const SceneStep& step : scene.steps) {
    const ScenePoint& want = points.named.at(step.key);
    const ScenePoint& got = read.named.at(step.key);
    RequireOrThrow(got.x == want.x && got.y == want.y, "Control point verification failed");
  }
}

}  // namespace

int CreateLiveObject(const SceneDefinition& scene, const ScenePoints& points, const JsonValue& model,
                     AIArtHandle* created) {
  RequireOrThrow(LiveObjectsAvailable(), kUnavailableText);
  RequireOrThrow(scene.mode == "artwork", "Editable scene must create artwork");
  RequireOrThrow(IsLiveModel(model), "Live object model must be an object of at most 4 KiB");
  JsonValue data = MakeJsonObject();
  data.members["schema"] = MakeJsonNumber(1);
  data.members["scene"] = scene.source;
  data.members["model"] = model;
  const std::string text = SerializeJson(data, 12);
  RequireOrThrow(text.size() <= kLiveObjectBytes, "Live object data exceeds 24 KiB");
  (void)ValidateLivePoints(scene, NamedPointsToJson(points));  // only the check
  TrackCurrentDocument();
  RequireOrThrow(!CurrentDocumentId().empty(), "Open a document first");
  SPBasicSuite* basic = NativeHostBasicSuite();
  RequireEditableCurrentLayer(basic);

  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  ScopedPathSuite paths(basic, kAIPathSuite, kAIPathSuiteVersion12);
  ScopedPathStyleSuite styles(basic, kAIPathStyleSuite, kAIPathStyleSuiteVersion13);
  ScopedSuite groups(basic, kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
  const AIArtSuite* art = arts.As<AIArtSuite>();
  NameLiveUndo(kCreateLiveUndo);
  BumpContextRevision();

  AIArtHandle made = nullptr;
  try {
    ThrowIfSdkError(HostCall(art, &AIArtSuite::NewArt, int16_t{kAIPluginArt}, int16_t{kPlaceAboveAll},
                             static_cast<AIArtHandle>(nullptr), &made),
                    "Create live object");
    RequireOrThrow(made != nullptr, "No live object returned");
    BuildLiveObject(scene, points, text, art, paths.As<AIPathSuite>(), styles.As<AIPathStyleSuite>(),
                    groups.As<AIPluginGroupSuite>(), made);
  } catch (...) {
    if (made != nullptr && HostCall(art, &AIArtSuite::DisposeArt, made) != kNoErr)
      throw std::runtime_error("Live creation and rollback failed; inspect the document before retrying");
    throw;
  }

  int count = 0;
  try {
    count = RebuildLiveObject(made, data, ReadLiveControlPoints(made, scene), false);
  } catch (...) {
    if (HostCall(art, &AIArtSuite::DisposeArt, made) != kNoErr)
      throw std::runtime_error("Live rendering and rollback failed; inspect the document before retrying");
    throw;
  }
  if (created != nullptr) *created = made;
  ScheduleNativeHostDispatch();
  return count;
}

int CreateLiveObjectHook(SPBasicSuite*, const SceneDefinition& definition, const ScenePoints& points,
                         const JsonValue& model) {
  return CreateLiveObject(definition, points, model, nullptr);
}

}  // namespace pexa
