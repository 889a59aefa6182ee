// The start-up and shut-down sequences of the plug-in's run.
#pragma once
#include "sdk/sp_basic.h"

namespace pexa {

// The operations the two sequences call, one pointer each, so that their order can be checked
// with recording stand-ins. Filled with designated initialisers: a step is found by its name.
struct LifecycleSteps {
  void (*beginRun)();  // first step of start-up: every layer's record of the run begins fresh
  void (*logCompiledSdkVersions)();
  ASErr (*registerPluginName)(const SPBasicSuite* basic, SPPluginRef plugin);
  ASErr (*ensureStringSuites)(const SPBasicSuite* basic);
  void (*startInteractiveScenes)(SPBasicSuite* basic, SPPluginRef plugin);
  void (*startNativeHostServices)(SPBasicSuite* basic, SPPluginRef plugin);
  ASErr (*registerOverlayAnnotator)(SPBasicSuite* basic, SPPluginRef plugin);
  void (*clearPrepressSessions)();
  void (*stopNativeHostServices)();
  void (*stopInteractiveScenes)(SPBasicSuite* basic);
  void (*releaseStringSuites)(const SPBasicSuite* basic);
  void (*endRun)();  // last step of shut-down: the run's records end with it
};

// The name registration's nonzero code ends start-up and goes to the host; else 0.
ASErr RunStartupSequence(const LifecycleSteps& steps, SPBasicSuite* basic, SPPluginRef plugin);
// Runs every teardown step, also without a basic suite: the steps that need one do nothing then.
void RunShutdownSequence(const LifecycleSteps& steps, SPBasicSuite* basic);

}  // namespace pexa
