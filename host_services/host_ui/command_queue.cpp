/*
 * Turns a trigger into a request on the queue, or throws while the trigger's caller can still be
 * told. The request holds a copy of the command with the owner and document ids of that moment,
 * and ExecuteQueuedCommand compares these with the current ones before it runs anything. Both
 * steps share IsCommandAvailable.
 */
#include "host_services/host_ui/command_queue.h"

#include <string>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"

namespace pexa {

bool IsCommandAvailable(const JsonValue& command) {
  const NativeUiState& ui = NativeUi();
  if (ui.controlsPending || !IsClientLeaseAlive(ui.owner)) return false;
  if (!OptionalBool(command, "enabled", true)) return false;
  if (OptionalBool(command, "requiresDocument", true)) return CurrentSelectionDocument() != nullptr;
  return true;
}

void QueueNativeCommand(const std::string& commandId, const std::string& source, const JsonValue* value) {
  NativeUiState& ui = NativeUi();
  RequireClientLease(ui.owner);
  const JsonValue* command = FindCurrentCommand(commandId);
  RequireOrThrow(command != nullptr, "Unknown native UI command");
  // IsCommandAvailable would refuse this case too, but with a message that blames the document.
  RequireOrThrow(!ui.controlsPending, "Control values are synchronizing with CEP; retry after synchronization");
  RequireOrThrow(IsCommandAvailable(*command), "Command is unavailable in the current document");
  RequireOrThrow(ui.queue.size() < kMaxPendingNativeCommands, "Too many pending native commands");
  JsonValue request = MakeJsonObject();
  request.members["command"] = *command;
  request.members["clientId"] = MakeJsonString(ui.owner);
  request.members["source"] = MakeJsonString(source);
  if (value != nullptr) request.members["value"] = *value;
  // Tracking precedes reading the id, as in ExecuteQueuedCommand, so both ids are obtained the
  // same way.
  TrackCurrentDocument();
  request.members["documentId"] = MakeJsonString(CurrentDocumentId());
  ui.queue.push_back(std::move(request));
  ScheduleNativeHostDispatch();
}

}  // namespace pexa
