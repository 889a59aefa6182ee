// The native service "Live Object": the panel reads the selected live object, creates one, reads,
// updates or expands one named by its reference. Every change is one undoable operation that
// expires the references and schedules the native dispatch.
#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_expand.h"
#include "sdk/suites/ai_undo.h"
#include "tools/live/live_object.h"
#include "tools/live/live_object_undo.h"
#include "tools/scene/scene_items.h"
#include "tools/services.h"

namespace pexa {

namespace {

constexpr char kObjectKeys[] = "action|reference|documentId|revision|scene|model";

JsonValue Expand(AIArtHandle art) {
  SPBasicSuite* basic = NativeHostBasicSuite();
  ScopedSuite expand(basic, kAIExpandSuite, kAIExpandSuiteVersion);
  ScopedArtSuite arts(basic, kAIArtSuite, kAIArtSuiteVersion19);
  NameLiveUndo(kExpandLiveUndo);
  BumpContextRevision();
  ThrowIfSdkError(HostCall(expand.As<AIExpandSuite>(), &AIExpandSuite::Expand, art, int32_t{1}, int32_t{1}),
                  "Expand live object");
  if (HostCall(arts.As<AIArtSuite>(), &AIArtSuite::ValidArt, art, ASBoolean{1}) != 0)
    RequireOrThrow(!IsOwnLiveObject(art), "Host did not expand the live object");
  ScheduleNativeHostDispatch();
  JsonValue reply = MakeJsonObject();
  reply.members["expanded"] = MakeJsonBool(true);
  return reply;
}

JsonValue Update(AIArtHandle art, const JsonValue& request) {
  const JsonValue stored = ReadLiveObjectJson(art);
  JsonValue data = stored;
  const SceneDefinition before = ParseSceneDefinition(RequireMember(stored, "scene"));
  const JsonValue& sceneJson = RequireMember(request, "scene");
  const SceneDefinition after = ParseSceneDefinition(sceneJson);
  RequireOrThrow(after.mode == "artwork", "Editable scene must create artwork");
  RequireSameControlSchema(before, after);
  if (HasMember(request, "model")) {
    const JsonValue& model = RequireMember(request, "model");
    RequireOrThrow(IsLiveModel(model), "Invalid live object model");
    data.members["model"] = model;
  }
  data.members["scene"] = sceneJson;
  RequireOrThrow(SerializeJson(data, 12).size() <= kLiveObjectBytes, "Live object data exceeds 24 KiB");
  const ScenePoints points = ReadLiveControlPoints(art, before);
  (void)BuildSceneItems(after, points, static_cast<int>(after.steps.size()), false);  // a test build
  NameLiveUndo(kUpdateLiveUndo);
  BumpContextRevision();
  (void)RebuildLiveObject(art, data, points, true);
  ScheduleNativeHostDispatch();
  return DescribeLiveObject(art);
}

}  // namespace

JsonValue HandleLiveObject(const JsonValue& request) {
  RequireOrThrow(LiveObjectsAvailable(), kUnavailableText);
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action == "selected") {
    RequireOnlyKeys(request, "action");
    TrackCurrentDocument();
    AIArtHandle art = FindSelectedLiveObject();
    JsonValue reply = MakeJsonObject();
    reply.members["object"] = art != nullptr ? DescribeLiveObject(art) : JsonValue();
    return reply;
  }
  if (action == "create") {
    RequireOnlyKeys(request, "action|scene|points|model|documentId");
    TrackCurrentDocument();
    RequireOrThrow(AsJsonString(RequireMember(request, "documentId")) == CurrentDocumentId(),
                   "Document changed before creation");
    const SceneDefinition scene = ParseSceneDefinition(RequireMember(request, "scene"));
    const ScenePoints points = ValidateLivePoints(scene, RequireMember(request, "points"));
    const JsonValue model = HasMember(request, "model") ? RequireMember(request, "model") : MakeJsonObject();
    AIArtHandle art = nullptr;
    (void)CreateLiveObject(scene, points, model, &art);
    return DescribeLiveObject(art);
  }
  RequireOnlyKeys(request, kObjectKeys);
  RequireOrThrow(action == "read" || action == "update" || action == "expand", "Unknown live object action");
  AIArtHandle art = ResolveObjectReference(request);
  RequireOrThrow(IsOwnLiveObject(art), "Object is not managed by Pexa");
  if (action == "read") return DescribeLiveObject(art);
  RequireObjectEditable(art);
  ScopedUndoSuite undo(NativeHostBasicSuite(), kAIUndoSuite, kAIUndoSuiteVersion8);
  return action == "expand" ? Expand(art) : Update(art, request);
}

}  // namespace pexa
