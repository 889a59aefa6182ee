// Plugin-group messages of the live-scene group that holds live objects.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// 0 for selectors and groups that are not ours.
ASErr HandleLiveSceneGroupMessage(const char* selector, AIPluginGroupMessage* message);

}  // namespace pexa
