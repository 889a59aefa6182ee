// The plug-in's own start-up and shut-down steps, run by the sequences of core/startup.
#pragma once
#include "host_services/services.h"
#include "sdk/sp_basic.h"

namespace pexa {

// The name registration's nonzero code ends start-up and goes to the host; else 0.
ASErr RunPluginStartup(SPBasicSuite* basic, SPPluginRef plugin);
// Also without a basic suite: the steps that need one do nothing then.
void RunPluginShutdown(SPBasicSuite* basic);

// The hooks through which the native services reach the tools; start-up sets them before the
// native services start, and shut-down clears them.
const ToolHooks& PluginToolHooks();

}  // namespace pexa
