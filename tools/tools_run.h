// The tools' record of a run of the plug-in (core/run_slot.h says how a layer keeps a run): why
// each unbuilt part is not available, and the scene requests recorded for panels.
#pragma once
#include <string>
#include <vector>

#include "core/json/json_value.h"

namespace pexa {

struct ToolsRunRecord {
  std::string directMarqueeFailure;
  std::string interactiveSceneFailure;
  std::string liveObjectFailure;
  std::vector<JsonValue> sceneRequests;  // "begin" and "cancel", oldest first
};

ToolsRunRecord& ToolsRun();

}  // namespace pexa
