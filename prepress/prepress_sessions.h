// The craft workflows' per-session caches, and when to drop them.
#pragma once
#include "sdk/ai_messages.h"

namespace pexa {

// Empties the caches; cannot fail.
void ClearPrepressSessions();

// True for the native Document About To Close and Document Closed notifiers.
bool IsDocumentClosingNotifier(AINotifierMessage* message);

}  // namespace pexa
