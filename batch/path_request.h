// The strict request core shared by Path Snapshot and Draw Batch: size and value limits,
// protocol 1, the probe, and the reply whose "data" always carries "protocol", "writeAttempted"
// and "cleaned". Every failure is answered as an error reply; the handler returns 0.
#pragma once
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

namespace pexa {

enum class PathRequestMode { kSnapshot, kDraw };

ASErr RunPathRequest(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success,
                     PathRequestMode mode);

}  // namespace pexa
