// The host's plugin-group messages about live objects: the plug-in's own build edits are kept
// valid, and the user's edits of a control path rebuild the object's result.
#include <exception>
#include <string_view>

#include "core/errors.h"
#include "host_services/services.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/live/live_object.h"
#include "tools/services.h"

namespace pexa {

namespace {

constexpr char kRebuildOperation[] = "liveObject.rebuild";

void RebuildFromControlPath(AIArtHandle art) {
  const JsonValue data = ReadLiveObjectJson(art);
  const SceneDefinition scene = ParseSceneDefinition(RequireMember(data, "scene"));
  const ScenePoints points = ReadLiveControlPoints(art, scene);  // the anchors as the user left them
  (void)RebuildLiveObject(art, data, points, false);
  BumpContextRevision();
  ScheduleNativeHostDispatch();
}

}  // namespace

ASErr HandleLiveSceneGroupMessage(const char* selector, AIPluginGroupMessage* message) {
  if (selector == nullptr || message == nullptr || LiveSceneGroup() == nullptr || message->entry != LiveSceneGroup())
    return kNoErr;
  const std::string_view which(selector);
  const bool ours = RebuildingLiveObjects().count(message->art) != 0;
  if (which == "AI Notify Edits") {
    if (message->code == kAIAttachOperationCode) return kNoErr;
    if (message->time == kAIAfterOperationTime && ours) return kAIPluginGroupValidCode;
    return kNoErr;
  }
  if (which != "AI Update" || ours) return kNoErr;
  try {
    RebuildFromControlPath(message->art);
    return kNoErr;
  } catch (const std::exception& e) {
    ReportNativeHostError(kRebuildOperation, e.what());
  } catch (...) {
    ReportNativeHostError(kRebuildOperation, "Native host failed to rebuild the editable object");
  }
  return kBadParameterCode;
}

}  // namespace pexa
