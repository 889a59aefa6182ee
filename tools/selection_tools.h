// Tool messages of the two selection tools (marquee and lasso).
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// False when the message is not for one of the selection tools; true once handled.
bool HandleSelectionToolMessage(const char* selector, AIToolMessage* message);

}  // namespace pexa
