// The "Host UI" service: ownership of the native UI, configure (with the rollback of a failed
// one), show, invoke, and running a queued command (host_ui/command_queue.h).
#include <exception>
#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "host_services/control_bar/control_bar.h"
#include "host_services/host_ui/command_queue.h"
#include "host_services/events/host_events.h"
#include "host_services/host_ui/config.h"
#include "host_services/host_ui/state.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"
#include "host_services/tool_hooks.h"

namespace pexa {
namespace {

constexpr int kSceneCommandLeaseMs = 30000;

// Installs a configuration for clientId, or puts the previous one back and rethrows. The revision
// guards against acting on stale state: if two requests both name "7", the first success makes it
// 8 and the second is refused.
JsonValue Configure(const JsonValue& request, const std::string& clientId) {
  NativeUiState& ui = NativeUi();
  RequireOrThrow(AsJsonString(RequireMember(request, "revision")) == std::to_string(ui.revision),
                 "Native UI changed; read its state before configuring");
  HostUiConfig candidate = ParseHostUiConfig(RequireMember(request, "config"));
  // A full copy is needed, because ApplyHostUiConfig overwrites the object that
  // CurrentHostUiConfig returns.
  const HostUiConfig previous = CurrentHostUiConfig();
  const std::string previousOwner = ui.owner;
  RequireOrThrow(candidate.menus.empty() || ui.menusStatus.available, "Native menus are unavailable");
  RequireOrThrow(candidate.controls.empty() || ui.controlBar.available, "Native control bar is unavailable");
  // Tool slots are never bound: the stored and reported configuration lists none.
  candidate.tools.clear();
  candidate.source.members["tools"] = MakeJsonArray();
  const bool wasVisible = IsControlBarVisible();
  // Owner and pending flag change before the apply, since the menu states computed during it
  // depend on both. With the old values, the new owner's commands could come out disabled.
  ui.owner = clientId;
  const bool savedPending = ui.controlsPending;
  ui.controlsPending = false;
  try {
    ApplyHostUiConfig(candidate);
    // Counted only on success, so after a failure the caller can retry with the same revision.
    ++ui.revision;
  } catch (...) {
    // Restored before the previous configuration is applied, for the same reason: the item states
    // are computed from them.
    ui.owner = previousOwner;
    ui.controlsPending = savedPending;
    try {
      ApplyHostUiConfig(previous);
      // Applying a configuration without controls hides the bar, so the visibility is put back
      // separately and the menu's check mark refreshed after it.
      ShowControlBar(wasVisible);
      UpdateNativeCommandState();
    } catch (...) {
      ReportNativeHostError("ui.rollback", "Could not restore the previous native UI configuration");
    }
    // Rethrows the error that made the apply fail; a failed rollback is reported only as an event.
    throw;
  }
  return BuildHostUiState();
}

JsonValue Queued() {
  JsonValue reply = MakeJsonObject();
  reply.members["queued"] = MakeJsonBool(true);
  return reply;
}

JsonValue SceneBegin(const JsonValue& command, const std::string& sessionId) {
  JsonValue begin = MakeJsonObject();
  begin.members["action"] = MakeJsonString("begin");
  begin.members["sessionId"] = MakeJsonString(sessionId);
  begin.members["scene"] = RequireMember(command, "scene");
  begin.members["leaseMs"] = MakeJsonNumber(kSceneCommandLeaseMs);
  // An editable scene always gets a "liveObject", empty when the command has no model; for other
  // scenes the member is absent.
  if (OptionalBool(command, "editable", false))
    begin.members["liveObject"] = HasMember(command, "model") ? RequireMember(command, "model") : MakeJsonObject();
  return begin;
}

}  // namespace

JsonValue BuildHostUiState() {
  const NativeUiState& ui = NativeUi();
  JsonValue state = MakeJsonObject();
  state.members["clientId"] = MakeJsonString(ui.owner);
  state.members["config"] = CurrentHostUiConfig().source;
  state.members["controlsPending"] = MakeJsonBool(ui.controlsPending);
  state.members["revision"] = MakeJsonString(std::to_string(ui.revision));
  state.members["visible"] = MakeJsonBool(IsControlBarVisible());
  return state;
}

// "state" needs neither a lease nor ownership. Every other action needs a live client, and only
// "configure" can make that client the owner.
JsonValue HandleHostUi(const JsonValue& request) {
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action == "state") {
    RequireOnlyKeys(request, "action");
    return BuildHostUiState();
  }
  RequireOnlyKeys(request, "action|clientId|revision|config|visible|command");
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  RequireClientLease(clientId);
  NativeUiState& ui = NativeUi();
  // Ownership can pass to another client once the owner's lease has lapsed, without an explicit
  // release.
  RequireOrThrow(ui.owner.empty() || ui.owner == clientId || !IsClientLeaseAlive(ui.owner),
                 "Another CEP panel owns the native UI");
  if (action == "configure") return Configure(request, clientId);
  RequireOrThrow(ui.owner == clientId, "Configure native UI before using it");
  if (action == "show") {
    ShowControlBar(AsJsonBool(RequireMember(request, "visible")));
    UpdateNativeCommandState();
    return BuildHostUiState();
  }
  if (action == "invoke") {
    QueueNativeCommand(RequireIdentifier(RequireMember(request, "command")), "cep", nullptr);
    return Queued();
  }
  // Always throws; the return after it only completes the function.
  RequireOrThrow(false, "Unknown native UI action");
  return {};
}

// Runs the copy of the command made when it was queued, so a configuration change since then does
// not alter what runs. Owner, lease, document and availability are checked against the present
// state, because each may have changed while the request waited.
JsonValue ExecuteQueuedCommand(const JsonValue& request) {
  NativeUiState& ui = NativeUi();
  const std::string clientId = AsJsonString(RequireMember(request, "clientId"));
  RequireClientLease(clientId);
  RequireOrThrow(clientId == ui.owner, "UI owner changed before execution");
  TrackCurrentDocument();
  RequireOrThrow(AsJsonString(RequireMember(request, "documentId")) == CurrentDocumentId(),
                 "Document changed before command execution");
  const JsonValue& command = RequireMember(request, "command");
  RequireOrThrow(IsCommandAvailable(command), "Command is no longer available");
  JsonValue data = MakeJsonObject();
  data.members["clientId"] = MakeJsonString(ui.owner);
  data.members["id"] = RequireMember(command, "id");
  data.members["source"] = RequireMember(request, "source");
  if (HasMember(request, "value")) data.members["value"] = RequireMember(request, "value");
  // An event command ends here: it is published for the panel to act on, and no interaction
  // starts.
  if (AsJsonString(RequireMember(command, "type")) != "scene") {
    PublishNativeHostEvent("command", data);
    return data;
  }
  const std::string sessionId = NewHostScopedId("scene");
  tool_hooks::HandleInteractiveScene(NativeHostBasicSuite(), SceneBegin(command, sessionId));
  // Recorded only once the scene has begun, so a throw above leaves the earlier values.
  // DisconnectNativeClient uses the pair to recognize this interaction.
  ui.interactionOwner = ui.owner;
  ui.commandSessionId = sessionId;
  data.members["sessionId"] = MakeJsonString(sessionId);
  PublishNativeHostEvent("interactionStarted", data);
  return data;
}

void DisconnectNativeClient(const std::string& clientId) {
  NativeClients().erase(clientId);
  NativeUiState& ui = NativeUi();
  // Checked before UI ownership, because the client that started the interaction may no longer own
  // the UI. The session id must match too, so an interaction begun in another way is left running.
  if (ui.interactionOwner == clientId && tool_hooks::IsInteractionCollecting() &&
      tool_hooks::ActiveInteractionId() == ui.commandSessionId)
    tool_hooks::EndInteraction(NativeHostBasicSuite(), "cancelled", "Native UI client disconnected", true);
  if (ui.owner != clientId) return;
  // The owner is cleared and the queue emptied before the empty configuration is applied, so the
  // states are computed without an owner. The new revision makes any state read earlier unusable
  // for configure.
  ui.owner.clear();
  ui.controlsPending = false;
  ++ui.revision;
  ui.queue.clear();
  ApplyHostUiConfig(HostUiConfig{});
}

}  // namespace pexa
