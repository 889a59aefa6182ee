#include "core/dispatch/script_selector.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {

// The live-scene group is not registered yet, so no message is ours.
ASErr HandleLiveSceneGroupMessage(const char*, AIPluginGroupMessage*) { return kNoErr; }

void RegisterLiveSceneGroup() { ToolsRun().liveObjectFailure = kNotAvailableText; }
bool LiveObjectsAvailable() { return false; }
const std::string& LiveObjectFailureText() { return ToolsRun().liveObjectFailure; }
void SetLiveObjectCreationHook(LiveObjectCreationHook hook) { ToolsRun().liveObjectCreationHook = hook; }

}  // namespace pexa
