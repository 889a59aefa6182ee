#include "core/startup/plugin_lifecycle.h"

#include "core/log.h"
#include "core/version/version_handlers.h"

namespace pexa {

ASErr RunStartupSequence(const LifecycleSteps& steps, SPBasicSuite* basic, SPPluginRef plugin) {
  steps.beginRun();  // nothing of an earlier run is answered in this one, not even its session
  WriteLogLine("startup");
  WriteLogLine(kVersionTagLine);
  steps.logCompiledSdkVersions();
  if (ASErr code = steps.registerPluginName(basic, plugin); code != kNoErr) return code;
  if (steps.ensureStringSuites(basic) != kNoErr) {
    WriteLogLine("acquire string suites failed");
  } else {
    steps.startInteractiveScenes(basic, plugin);
    steps.startNativeHostServices(basic, plugin);
  }
  if (steps.registerOverlayAnnotator(basic, plugin) != kNoErr) WriteLogLine("register overlay annotator failed");
  return kNoErr;
}

void RunShutdownSequence(const LifecycleSteps& steps, SPBasicSuite* basic) {
  WriteLogLine("shutdown");
  steps.clearPrepressSessions();
  // Hooks, windows and the panel-event library must go even when the host sent no basic suite;
  // the string binder then only forgets its pointers.
  steps.stopNativeHostServices();
  steps.stopInteractiveScenes(basic);
  steps.releaseStringSuites(basic);
  steps.endRun();
}

}  // namespace pexa
