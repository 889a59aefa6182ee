// The tools' record of a run of the plug-in (core/run_slot.h says how a layer keeps a run): why
// each unbuilt part is not available, the scene requests recorded for panels, and the selection
// tools' settings.
#pragma once
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "tools/settings/tool_settings.h"

namespace pexa {

struct ToolsRunRecord {
  std::string directMarqueeFailure;
  std::string interactiveSceneFailure;
  std::string liveObjectFailure;
  std::vector<JsonValue> sceneRequests;  // "begin" and "cancel", oldest first
  ToolSettings currentToolSettings;        // what the selection tools copy at a press
};

ToolsRunRecord& ToolsRun();

}  // namespace pexa
