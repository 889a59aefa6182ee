// The tools' record of a run of the plug-in (core/run_slot.h says how a layer keeps a run): why
// each unbuilt part is not available, the interactive scene, the selection
// tools' settings and their direct marquee.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "artwork/selection/selection_snapshot.h"
#include "core/json/json_value.h"
#include "tools/interactive/interaction_session.h"
#include "tools/marquee/marquee_state.h"
#include "tools/overlay/overlay_state.h"
#include "tools/services.h"
#include "tools/settings/tool_settings.h"

namespace pexa {

struct ToolsRunRecord {
  std::string interactiveSceneFailure;
  std::string liveObjectStartupError;  // why the live-scene group did not register
  LiveObjectCreationHook liveObjectCreationHook = nullptr;  // set while live objects are available
  // The live-scene plugin group once registered, and the live objects being built now.
  AIPluginGroupHandle liveSceneGroup = nullptr;
  bool liveObjectsAvailable = false;
  std::set<AIArtHandle> rebuildingLiveObjects;
  InteractionRunState interaction;
  ToolSettings currentToolSettings;        // what the selection tools copy at a press
  DirectMarqueeState marquee;
  // Selection Batch: saved selections by token (at most 8), and the counter of its tokens.
  std::map<std::string, SelectionSnapshot> selectionBatchSnapshots;
  uint64_t selectionBatchCounter = 0;
  OverlayState overlay;
};

ToolsRunRecord& ToolsRun();

}  // namespace pexa
