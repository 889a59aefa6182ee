#include "host_services/document/selection_state.h"

#include <map>
#include <string>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_ref.h"
#include "host_services/native_host_state.h"
#include "host_services/events/panel_event_library.h"
#include "host_services/services.h"
#include "sdk/suites/ai_matching_art.h"

namespace pexa {
namespace {
constexpr char kSelectionStateEvent[] = "com.pexaworks.selectionState";

JsonValue StateHeader() {
  JsonValue state = MakeJsonObject();
  state.members["protocol"] = MakeJsonNumber(1);
  state.members["hostSession"] = MakeJsonString(HostSessionId());
  state.members["revision"] = MakeJsonString(std::to_string(NativeHost().selectionRevision));
  return state;
}
}  // namespace

JsonValue BuildSelectionState() {
  const SPBasicSuite* basic = NativeHost().basic;
  const bool hasDocument = GetSelectionDocument(basic) != nullptr;
  bool hasSelection = false, hasKeyObject = false;
  if (hasDocument) {
    ScopedSuite matching(basic, kAIMatchingArtSuite, kAIMatchingArtSuiteVersion);
    hasSelection = HostCall(matching.As<AIMatchingArtSuite>(), &AIMatchingArtSuite::IsSomeArtSelected) != 0;
  }
  if (hasSelection) {
    ArtSuiteRef art(basic);
    AIArtHandle key = nullptr;
    ThrowIfSdkError(HostCall(art.art, &AIArtSuite::GetKeyArt, &key), "Read selection key object");
    hasKeyObject = key != nullptr;
  }
  JsonValue state = StateHeader();
  state.members["hasDocument"] = MakeJsonBool(hasDocument);
  state.members["hasSelection"] = MakeJsonBool(hasSelection);
  state.members["hasKeyObject"] = MakeJsonBool(hasKeyObject);
  return state;
}

JsonValue HandleSelectionState(const JsonValue& request) {
  RequireOnlyKeys(request, "action|clientId|token");
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action == "read") return BuildSelectionState();
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  const std::string token = RequireIdentifier(RequireMember(request, "token"));
  auto& tokens = SelectionWatchers().tokens;
  if (action == "unwatch") {
    const auto found = tokens.find(clientId);
    if (found != tokens.end() && found->second == token) tokens.erase(found);
    if (tokens.empty()) NativeHost().selectionStatePending = false;
    JsonValue reply = MakeJsonObject();
    reply.members["released"] = MakeJsonBool(true);
    return reply;
  }
  RequireOrThrow(action == "watch", "Unknown selection state action");
  RequireOrThrow(PanelEventsAvailable(), "Selection notifications are unavailable");
  RequireOrThrow(tokens.count(clientId) != 0 || tokens.size() < kMaxSelectionWatchers,
                 "Too many selection state panels");
  JsonValue state = BuildSelectionState();
  tokens[clientId] = token;
  return state;
}

void PublishSelectionState() {
  NativeHostState& s = NativeHost();
  if (!s.selectionStatePending) return;
  s.selectionStatePending = false;
  SelectionWatcherTable& watchers = SelectionWatchers();
  if (watchers.tokens.empty()) return;
  const bool failed = DispatchJsonPanelEvent(kSelectionStateEvent, StateHeader()) != 0;
  if (failed && !watchers.deliveryFailed) WriteLogLine("selection state notification delivery failed");
  watchers.deliveryFailed = failed;
}

bool HasSelectionWatchers() { return !SelectionWatchers().tokens.empty(); }
void ClearSelectionWatchers() { SelectionWatchers() = SelectionWatcherTable{}; }

}  // namespace pexa
