// The native command queue of the "Host UI" service. One panel owns the native UI; every trigger
// (the panel's "invoke", a native menu item, the control bar) queues a checked request, and the
// dispatch timer runs one per tick after checking it again (host_ui/service.cpp). Refusals throw
// runtime errors with the panel's message; host errors throw their stage text with " (SDK <code>)".
#pragma once
#include <cstddef>
#include <string>

#include "core/json/json_value.h"

namespace pexa {

inline constexpr size_t kMaxPendingNativeCommands = 16;

// Checks and queues one request for the owner; `value` (may be null) is the trigger's value.
void QueueNativeCommand(const std::string& commandId, const std::string& source, const JsonValue* value);

// False while control values are pending, without a live owner, for a disabled command, and for
// a command that needs a document while none is open.
bool IsCommandAvailable(const JsonValue& command);

}  // namespace pexa
