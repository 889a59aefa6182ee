#include "plugin/lifecycle_steps.h"

#include "core/startup/plugin_lifecycle.h"
#include "core/strings/plugin_registration.h"
#include "core/strings/string_suites.h"
#include "core/version/version_handlers.h"
#include "host_services/services.h"
#include "plugin/plugin_run.h"
#include "prepress/services.h"
#include "tools/services.h"

namespace pexa {
namespace {
// The tools as the native services reach them: host_services/ may not include tools/.
// The live-scene group registers with the native services' start-up; an Interactive Scene commit
// can create live objects from then on.
void RegisterLiveSceneGroupAndHook() {
  RegisterLiveSceneGroup();
  if (LiveObjectsAvailable()) SetLiveObjectCreationHook(CreateLiveObjectHook);
}

constexpr ToolHooks kToolHooks{
    .registerLiveSceneGroup = RegisterLiveSceneGroupAndHook,
    .registerDirectMarquee = RegisterDirectMarquee,
    .resetDirectMarquee = ResetDirectMarquee,
    .clearSelectionBatchSnapshots = ClearSelectionBatchSnapshots,
    .directMarqueeReady = DirectMarqueeReady,
    .directMarqueeFailureText = DirectMarqueeFailureText,
    .liveObjectsAvailable = LiveObjectsAvailable,
    .liveObjectFailureText = LiveObjectStartupError,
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
  SetLiveObjectCreationHook(nullptr);
  StopNativeHostServices();
  ClearToolHooks();
}

constexpr LifecycleSteps kPluginSteps{
    .beginRun = BeginPluginRun,
    .logCompiledSdkVersions = LogCompiledSdkVersions,
    .registerPluginName = RegisterPluginName,
    .ensureStringSuites = BindStringSuitesForRun,
    .startInteractiveScenes = StartInteractiveScenes,
    .startNativeHostServices = StartNativeServices,
    .registerOverlayAnnotator = RegisterOverlayAnnotator,
    .clearPrepressSessions = ClearPrepressSessions,
    .stopNativeHostServices = StopNativeServices,
    .stopInteractiveScenes = StopInteractiveScenes,
    .releaseStringSuites = ReleaseStringSuites,
    .endRun = EndPluginRun,
};
}  // namespace

const ToolHooks& PluginToolHooks() { return kToolHooks; }

ASErr RunPluginStartup(SPBasicSuite* basic, SPPluginRef plugin) {
  return RunStartupSequence(kPluginSteps, basic, plugin);
}

void RunPluginShutdown(SPBasicSuite* basic) { RunShutdownSequence(kPluginSteps, basic); }

}  // namespace pexa
