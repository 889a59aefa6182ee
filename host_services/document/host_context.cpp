#include "host_services/document/host_context.h"

#include <algorithm>
#include <string>
#include <vector>

#include "artwork/selection/native_selection.h"
#include "core/errors.h"
#include "core/suites/scoped_suite.h"
#include "core/versioned_calls/suite_function.h"
#include "host_services/events/journal.h"
#include "host_services/native_host_state.h"
#include "host_services/document/object_references.h"
#include "host_services/pending_services.h"
#include "host_services/services.h"
#include "host_services/tool_hooks.h"
#include "sdk/suites/ai_document.h"

namespace pexa {

JsonValue MakeFeatureStatus(bool available, const std::string& reason) {
  JsonValue status = MakeJsonObject();
  status.members["available"] = MakeJsonBool(available);
  status.members["reason"] = MakeJsonString(reason);
  return status;
}

JsonValue BuildHostCapabilities() {
  JsonValue features = MakeJsonObject();
  auto add = [&features](const char* name, bool available, const std::string& reason) {
    features.members[name] = MakeFeatureStatus(available, reason);
  };
  const bool ready = NativeHostReady();
  for (const char* name : {"context", "events", "objectData", "objectReference"})
    add(name, ready, NativeHostFailureText());
  const NativeFeatureStatus& tools = SelectionToolsStatus();
  add("tools", tools.available, tools.reason);
  add("menus", NativeMenusStatus().available, NativeMenusStatus().reason);
  const bool marquee = tools.available && tool_hooks::DirectMarqueeReady();
  add("directMarquee", marquee, tool_hooks::DirectMarqueeFailureText());
  add("directLasso", marquee, tool_hooks::DirectMarqueeFailureText());
  const NativeFeatureStatus& bar = ControlBarStatus();
  for (const char* name : {"controlBar", "controlBarIcons", "controlBarOverflow", "controlBarMenus", "controlBarInputs"})
    add(name, bar.available, bar.reason);
  add("liveObject", tool_hooks::LiveObjectsAvailable(), tool_hooks::LiveObjectFailureText());
  add("interactiveScene", tool_hooks::InteractiveScenesAvailable(), tool_hooks::InteractiveSceneFailureText());

  JsonValue limits = MakeJsonObject();
  limits.members["toolSlots"] = MakeJsonNumber(0);
  limits.members["commands"] = MakeJsonNumber(96);
  limits.members["controls"] = MakeJsonNumber(80);
  limits.members["eventHistory"] = MakeJsonNumber(static_cast<double>(kEventHistory));
  limits.members["liveObjectBytes"] = MakeJsonNumber(24576);

  JsonValue reply = MakeJsonObject();
  reply.members["protocol"] = MakeJsonNumber(1);
  reply.members["hostSession"] = MakeJsonString(HostSessionId());
  reply.members["features"] = std::move(features);
  reply.members["limits"] = std::move(limits);
  return reply;
}

JsonValue BuildHostContext(int limit) {
  TrackCurrentDocument();
  const NativeHostState& state = NativeHost();
  const bool hasDocument = state.rememberedDocument != nullptr;
  JsonValue context = MakeJsonObject();
  context.members["hostSession"] = MakeJsonString(state.hostSessionId);
  context.members["documentId"] = MakeJsonString(state.documentId);
  context.members["revision"] = MakeJsonString(std::to_string(state.contextRevision));
  context.members["hasDocument"] = MakeJsonBool(hasDocument);

  const std::vector<AIArtHandle> selected = ReadNativeSelection();
  const size_t wanted = static_cast<size_t>(std::max(limit, 0));
  JsonValue selection = MakeJsonArray();
  for (size_t i = 0; i < std::min(wanted, selected.size()); ++i) selection.items.push_back(DescribeObject(selected[i]));
  context.members["selection"] = std::move(selection);
  context.members["selectionCount"] = MakeJsonNumber(static_cast<double>(selected.size()));
  context.members["truncated"] = MakeJsonBool(wanted < selected.size());

  if (hasDocument) {
    ScopedDocumentSuite documents(state.basic, kAIDocumentSuite, kAIDocumentSuiteVersion16);
    int16_t units = 0;
    ThrowIfSdkError(SuiteFunction<AIDocumentGetUnitsFn>(documents.Get(), 4)(&units), "Read document units");
    ASBoolean modified = 0;
    ThrowIfSdkError(SuiteFunction<AIDocumentGetFlagFn>(documents.Get(), 12)(&modified),
                    "Read document modified state");
    context.members["rulerUnits"] = MakeJsonNumber(units);
    context.members["modified"] = MakeJsonBool(modified != 0);
  }
  return context;
}

}  // namespace pexa
