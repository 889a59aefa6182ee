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
constexpr LifecycleSteps kPluginSteps{
    .beginRun = BeginPluginRun,
    .logCompiledSdkVersions = LogCompiledSdkVersions,
    .registerPluginName = RegisterPluginName,
    .ensureStringSuites = BindStringSuitesForRun,
    .startInteractiveScenes = StartInteractiveScenes,
    .startNativeHostServices = StartNativeHostServices,
    .registerOverlayAnnotator = RegisterOverlayAnnotator,
    .clearPrepressSessions = ClearPrepressSessions,
    .stopNativeHostServices = StopNativeHostServices,
    .stopInteractiveScenes = StopInteractiveScenes,
    .releaseStringSuites = ReleaseStringSuites,
    .endRun = EndPluginRun,
};
}  // namespace

ASErr RunPluginStartup(SPBasicSuite* basic, SPPluginRef plugin) {
  return RunStartupSequence(kPluginSteps, basic, plugin);
}

void RunPluginShutdown(SPBasicSuite* basic) { RunShutdownSequence(kPluginSteps, basic); }

}  // namespace pexa
