#include "host_services/native_service_shell.h"

#include <cstring>
#include <exception>
#include <string>

#include "core/dispatch/app_context_scope.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/strings/host_string.h"
#include "host_services/document/host_context.h"
#include "host_services/events/host_events.h"
#include "host_services/document/object_data.h"
#include "host_services/document/object_references.h"
#include "host_services/pending_services.h"
#include "host_services/shortcuts/script_shortcuts.h"
#include "host_services/document/selection_state.h"
#include "host_services/services.h"
#include "host_services/tool_hooks.h"

namespace pexa {
namespace {
constexpr char kHostCapabilities[] = "Host Capabilities";

int ContextLimit(const JsonValue& request) { return ToIntegerInRange(OptionalNumber(request, "limit", 64), 1, 256); }

JsonValue RunInside(const std::string& selector, const JsonValue& request) {
  if (selector == kHostCapabilities) return DispatchNativeService(selector, request);
  AppContextScope scope;
  EnterNativeUiContext(scope);
  return DispatchNativeService(selector, request);
}
}  // namespace

JsonValue DispatchNativeService(const std::string& selector, const JsonValue& request) {
  if (selector == kHostCapabilities) {
    RequireOnlyKeys(request, "");
    return BuildHostCapabilities();
  }
  RequireOrThrow(NativeHostReady(), "Native host services are unavailable: " + NativeHostFailureText());
  if (selector == "Selection State") return HandleSelectionState(request);
  if (selector == "Script Shortcuts") return HandleScriptShortcuts(request);
  if (selector == "Host Context") {
    RequireOnlyKeys(request, "limit");
    return BuildHostContext(ContextLimit(request));
  }
  if (selector == "Host Events") return HandleHostEvents(request);
  if (selector == "Host UI") return HandleHostUi(request);
  if (selector == "Object Data") return HandleObjectData(request);
  if (selector == "Live Object") return tool_hooks::HandleLiveObject(request);
  if (selector == "Object Reference") {
    const std::string action = AsJsonString(RequireMember(request, "action"));
    if (action == "capture") {
      RequireOnlyKeys(request, "action|limit");
      return BuildHostContext(ContextLimit(request));
    }
    RequireOnlyKeys(request, "action|reference|documentId|revision");
    RequireOrThrow(action == "read", "Unknown object reference action");
    return ReadReferencedObject(request);
  }
  RequireOrThrow(false, "Unknown native service");
  return {};
}

ASErr RunNativeService(const char* selector, SPBasicSuite*, AIScriptMessage* message, std::string& text,
                       bool& success) {
  const std::string name = selector != nullptr ? selector : "";
  JsonValue reply = MakeJsonObject();
  try {
    std::string input = message != nullptr ? HostString::ReadUtf8(message->input) : std::string();
    if (input.empty()) input = "{}";
    const JsonValue request = JsonParser(input, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse();
    reply.members["data"] = RunInside(name, request);
    reply.members["type"] = MakeJsonString("success");
    reply.members["msg"] = MakeJsonString("");
  } catch (const std::exception& e) {
    reply = MakeJsonObject();
    reply.members["type"] = MakeJsonString("error");
    reply.members["msg"] = MakeJsonString(e.what());
    reply.members["code"] = MakeJsonString("NATIVE_REQUEST_FAILED");
    WriteLogLine((name + ": " + e.what()).c_str());
  } catch (...) {
    reply = MakeJsonObject();
    reply.members["type"] = MakeJsonString("error");
    reply.members["msg"] = MakeJsonString("Native service failed; inspect PexaRur.log");
    WriteLogLine("native service exception");
  }
  text = SerializeJson(reply, 12);
  success = true;
  return kNoErr;
}

}  // namespace pexa
