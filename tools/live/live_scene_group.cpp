// The live-scene plugin group: registered once at start-up; without it every live-object
// operation is refused.
#include <exception>
#include <string>

#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/services.h"
#include "sdk/suites/ai_plugin_group.h"
#include "tools/live/live_object.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {

AIPluginGroupHandle LiveSceneGroup() { return ToolsRun().liveSceneGroup; }
std::set<AIArtHandle>& RebuildingLiveObjects() { return ToolsRun().rebuildingLiveObjects; }

void RegisterLiveSceneGroup() {
  ToolsRunRecord& run = ToolsRun();
  try {
    ScopedSuite groups(NativeHostBasicSuite(), kAIPluginGroupSuite, kAIPluginGroupSuiteVersion);
    const AIAddPluginGroupData data{1, 0, "Pexa editable scene"};
    AIPluginGroupHandle entry = nullptr;
    ThrowIfSdkError(HostCall(groups.As<AIPluginGroupSuite>(), &AIPluginGroupSuite::AddAIPluginGroup,
                             NativeHostPluginRef(), "Pexa Live Scene", &data, int32_t{8192}, &entry),
                    "Register live scene manager");
    run.liveSceneGroup = entry;
    run.liveObjectsAvailable = true;
    run.liveObjectStartupError.clear();
  } catch (const std::exception& e) {
    run.liveObjectStartupError = e.what();
    WriteLogLine(e.what());
  }
}

bool LiveObjectsAvailable() { return ToolsRun().liveObjectsAvailable; }
const std::string& LiveObjectStartupError() { return ToolsRun().liveObjectStartupError; }
void SetLiveObjectCreationHook(LiveObjectCreationHook hook) { ToolsRun().liveObjectCreationHook = hook; }

LiveRebuildGuard::LiveRebuildGuard(AIArtHandle art) : art_(art) {
  RequireOrThrow(RebuildingLiveObjects().insert(art).second, "Object is already rebuilding");
}

LiveRebuildGuard::~LiveRebuildGuard() { RebuildingLiveObjects().erase(art_); }

}  // namespace pexa
