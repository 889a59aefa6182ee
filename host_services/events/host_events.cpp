#include "host_services/events/host_events.h"

#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "host_services/events/journal.h"
#include "host_services/document/host_context.h"
#include "host_services/host_ui/state.h"
#include "host_services/services.h"
#include "host_services/tool_hooks.h"
#include "platform/win32.h"

namespace pexa {
namespace {
bool Lapsed(const ClientLease& lease) { return GetTickCount64() - lease.lastSeen > lease.leaseMs; }

JsonValue SessionRequest(const char* action, const std::string& sessionId) {
  JsonValue request = MakeJsonObject();
  request.members["action"] = MakeJsonString(action);
  request.members["sessionId"] = MakeJsonString(sessionId);
  return request;
}

JsonValue Subscribe(const JsonValue& request, const std::string& clientId) {
  const int leaseMs = ToIntegerInRange(OptionalNumber(request, "leaseMs", 30000), 30000, 300000);
  auto& clients = NativeClients();
  std::erase_if(clients, [](const auto& entry) { return Lapsed(entry.second); });
  RequireOrThrow(clients.count(clientId) != 0 || clients.size() < kMaxNativeClients, "Too many native clients");
  clients[clientId] = ClientLease{GetTickCount64(), static_cast<uint32_t>(leaseMs)};
  JsonValue reply = MakeJsonObject();
  reply.members["hostSession"] = MakeJsonString(HostSessionId());
  reply.members["cursor"] = MakeJsonString(std::to_string(NativeEventJournal().lastCursor));
  reply.members["context"] = BuildHostContext(64);
  reply.members["leaseMs"] = MakeJsonNumber(leaseMs);
  return reply;
}

JsonValue Poll(const JsonValue& request, const std::string& clientId) {
  NativeClients()[clientId].lastSeen = GetTickCount64();
  JsonValue reply = ReadJournalAfter(NativeEventJournal(), AsJsonString(RequireMember(request, "after")));
  reply.members["hostSession"] = MakeJsonString(HostSessionId());
  if (reply.members["resyncRequired"].boolean) {
    reply.members["context"] = BuildHostContext(64);
    reply.members["ui"] = BuildHostUiState();
  }
  const NativeUiState& ui = NativeUi();
  if (ui.interactionOwner == clientId && !ui.commandSessionId.empty() &&
      tool_hooks::IsKnownInteraction(ui.commandSessionId))
    reply.members["interaction"] =
        tool_hooks::HandleInteractiveScene(NativeHostBasicSuite(), SessionRequest("status", ui.commandSessionId));
  return reply;
}
}  // namespace

std::map<std::string, ClientLease>& NativeClients() {
  static std::map<std::string, ClientLease> clients;
  return clients;
}

bool IsClientLeaseAlive(const std::string& clientId) {
  auto& clients = NativeClients();
  auto it = clients.find(clientId);
  if (it == clients.end()) return false;
  if (!Lapsed(it->second)) return true;
  clients.erase(it);
  return false;
}

void RequireClientLease(const std::string& clientId) {
  RequireOrThrow(IsClientLeaseAlive(clientId), "Native client lease expired; reconnect the panel");
}

JsonValue HandleHostEvents(const JsonValue& request) {
  RequireOnlyKeys(request, "action|clientId|leaseMs|after|hostSession");
  const std::string action = AsJsonString(RequireMember(request, "action"));
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  if (action == "subscribe") return Subscribe(request, clientId);
  RequireOrThrow(AsJsonString(RequireMember(request, "hostSession")) == HostSessionId(),
                 "Native host restarted; reconnect the panel");
  if (action == "release") {
    DisconnectNativeClient(clientId);
    JsonValue reply = MakeJsonObject();
    reply.members["released"] = MakeJsonBool(true);
    return reply;
  }
  RequireClientLease(clientId);
  if (action == "cancelInteraction") {
    const NativeUiState& ui = NativeUi();
    RequireOrThrow(ui.interactionOwner == clientId, "No canvas interaction belongs to this client");
    return tool_hooks::HandleInteractiveScene(NativeHostBasicSuite(), SessionRequest("cancel", ui.commandSessionId));
  }
  RequireOrThrow(action == "poll", "Unknown native event action");
  return Poll(request, clientId);
}

}  // namespace pexa
