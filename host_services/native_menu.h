// Host menu messages of the plug-in's native menu items.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// True when the message's menu item is one of ours.
bool HandleNativeMenu(const char* selector, AIMenuMessage* message);

}  // namespace pexa
