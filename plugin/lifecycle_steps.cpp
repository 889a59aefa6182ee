#include "plugin/lifecycle_steps.h"

#include "core/startup/plugin_lifecycle.h"
#include "core/strings/plugin_registration.h"
#include "core/strings/string_suites.h"
#include "core/version/version_handlers.h"
#include "host_services/services.h"
#include "prepress/services.h"
#include "tools/services.h"

namespace pexa {
namespace {
// The tools as the native services reach them: host_services/ may not include tools/.
constexpr ToolHooks kToolHooks{
    .registerLiveSceneGroup = RegisterLiveSceneGroup,
    .registerDirectMarquee = RegisterDirectMarquee,
    .resetDirectMarquee = ResetDirectMarquee,
    .clearSelectionBatchSnapshots = ClearSelectionBatchSnapshots,
    .directMarqueeReady = DirectMarqueeReady,
    .directMarqueeFailureText = DirectMarqueeFailureText,
    .liveObjectsAvailable = LiveObjectsAvailable,
    .liveObjectFailureText = LiveObjectFailureText,
    .interactiveScenesAvailable = InteractiveScenesAvailable,
    .interactiveSceneFailureText = InteractiveSceneFailureText,
    .isInteractionCollecting = IsInteractionCollecting,
    .activeInteractionId = ActiveInteractionId,
    .isKnownInteraction = IsKnownInteraction,
    .endInteraction = EndInteraction,
    .handleInteractiveScene = HandleInteractiveScene,
    .sceneCommitMode = [](const JsonValue& definition) { return ParseSceneDefinition(definition).mode; },
    .handleLiveObject = HandleLiveObject,
};

void StartNativeServices(SPBasicSuite* basic, SPPluginRef plugin) {
  SetToolHooks(PluginToolHooks());
  StartNativeHostServices(basic, plugin);
}

void StopNativeServices() {
  StopNativeHostServices();
  ClearToolHooks();
}

constexpr LifecycleSteps kPluginSteps{
    ResetNativeHostRun,      LogCompiledSdkVersions,   RegisterPluginName,    BindStringSuitesForRun,
    StartInteractiveScenes,  StartNativeServices,      RegisterOverlayAnnotator, ClearPrepressSessions,
    StopNativeServices,      StopInteractiveScenes,    ReleaseStringSuites,
};
}  // namespace

const ToolHooks& PluginToolHooks() { return kToolHooks; }

ASErr RunPluginStartup(SPBasicSuite* basic, SPPluginRef plugin) {
  return RunStartupSequence(kPluginSteps, basic, plugin);
}

void RunPluginShutdown(SPBasicSuite* basic) { RunShutdownSequence(kPluginSteps, basic); }

}  // namespace pexa
