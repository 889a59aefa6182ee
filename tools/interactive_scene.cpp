#include <stdexcept>
#include <string>
#include <vector>

#include "core/dispatch/script_selector.h"
#include "core/json/json_value.h"
#include "core/log.h"
#include "host_services/services.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {

namespace {
constexpr size_t kRecordedSceneRequests = 32;
}  // namespace

// Interactive scenes are not built yet: nothing registers, nothing collects; only the panel-event
// library, which the native services push through too, is loaded.
void StartInteractiveScenes(SPBasicSuite* basic, SPPluginRef) {
  LoadPanelEvents(basic);
  ToolsRun().interactiveSceneFailure = kNotAvailableText;
}
void StopInteractiveScenes(SPBasicSuite*) {
  UnloadPanelEvents();
  ToolsRun().interactiveSceneFailure.clear();
}
bool InteractiveScenesAvailable() { return false; }
const std::string& InteractiveSceneFailureText() { return ToolsRun().interactiveSceneFailure; }

AIAnnotatorHandle InteractiveAnnotator() { return nullptr; }
bool IsInteractionCollecting() { return false; }
std::string ActiveInteractionId() { return {}; }
bool IsKnownInteraction(const std::string&) { return false; }
void EndInteraction(SPBasicSuite*, const char*, const char*, bool) {}

// Until canvas interactions are built, "begin" and "cancel" are only recorded (the newest 32),
// so that what the native services hand over can be seen; every other action is refused.
JsonValue HandleInteractiveScene(SPBasicSuite*, const JsonValue& request) {
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action != "begin" && action != "cancel") throw std::runtime_error(kNotImplementedText);
  std::vector<JsonValue>& sceneRequests = ToolsRun().sceneRequests;
  if (sceneRequests.size() == kRecordedSceneRequests) sceneRequests.erase(sceneRequests.begin());
  sceneRequests.push_back(request);
  WriteLogLine(("interactive scene " + action + " recorded: " + OptionalString(request, "sessionId", "")).c_str());
  return MakeJsonObject();
}
const std::vector<JsonValue>& RecordedSceneRequests() { return ToolsRun().sceneRequests; }
JsonValue HandleLiveObject(const JsonValue&) { throw std::runtime_error(kNotImplementedText); }

ASErr HandleInteractiveToolEvent(SPBasicSuite*, const char*, AIToolMessage*) { return kNoErr; }
ASErr OnInteractionTimer(SPBasicSuite*, AITimerMessage*) { return kNoErr; }
ASErr OnInteractionNotifier(SPBasicSuite*, AINotifierMessage*) { return kNoErr; }
ASErr DrawInteractionAnnotation(SPBasicSuite*, AIAnnotatorMessage*) { return kNoErr; }

}  // namespace pexa
