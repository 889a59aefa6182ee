/*
 * Keeps one shortcut request at a time and moves it from pending to taken to begun until it is
 * finished or cleared. A panel becomes owner through connect and configure supplies the bindings;
 * a key press or trigger then reaches StartShortcutRequest, which records the document and its
 * revision and sends an event. The owner answers with take, begin and finish, each checked against
 * the shared ScriptShortcuts state. Connect and configure issue a new bindings revision, which
 * makes older settings pages and posted key presses invalid.
 */
#include "host_services/shortcuts/script_shortcuts.h"

#include <string>

#include "core/errors.h"
#include "core/json/json_request.h"
#include "core/log.h"
#include "core/raw_json/utf8_to_wide.h"
#include "host_services/events/panel_event_library.h"
#include "host_services/services.h"

namespace pexa {
namespace {
constexpr char kShortcutEvent[] = "com.pexaworks.scriptShortcut";
constexpr char kExtensionPrefix[] = "com.pexaworks.pexa.";

// Meaningful just while a request is pending, because ClearShortcutRequest leaves the old tick in
// place; callers test requestPending first.
uint64_t RequestAge() { return GetTickCount64() - ScriptShortcuts().requestTick; }

bool SendShortcutEvent(const JsonValue& data) { return DispatchJsonPanelEvent(kShortcutEvent, data) == 0; }

bool IsHexScriptId(const std::string& id) {
  if (id.size() != 24) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// The owner's release or replacement ends a begun run; the old owner may still finish it.
void EndRunForNewOwner() {
  ScriptShortcutState& s = ScriptShortcuts();
  // Copied before ClearShortcutRequest empties both fields. A request that has not begun is
  // dropped without such a record.
  if (s.requestBegun) {
    s.releasedRunId = s.requestId;
    s.releasedRunOwner = s.requestOwner;
  }
  ClearShortcutRequest();
}

// A missing key reads as 0, which IsValidShortcutKey refuses and no stored binding matches.
int KeyOf(const JsonValue& v) { return ToIntegerInRange(OptionalNumber(v, "key", 0), 0, 255); }
int ModifiersOf(const JsonValue& v) { return ToIntegerInRange(OptionalNumber(v, "modifiers", 0), 0, 7); }

// Remembers which window has the focus while a panel records a key, so that
// IsShortcutContextEligible refuses shortcuts there. A later recorder replaces an earlier one,
// while stopping works just for the client that is recording.
JsonValue Record(const JsonValue& request) {
  RequireOnlyKeys(request, "action|clientId|extensionId|recording");
  ScriptShortcutState& s = ScriptShortcuts();
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  const bool recording = AsJsonBool(RequireMember(request, "recording"));
  if (recording) {
    RequireOrThrow(!s.requestBegun || IsShortcutRunStale(), "已有脚本执行中，请等待结束再设置快捷键");
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    RequireOrThrow(GetGUIThreadInfo(0, &info) != FALSE, "无法读取快捷键录制焦点");
    const std::string extensionId = AsJsonString(RequireMember(request, "extensionId"));
    s.recordingClient = clientId;
    s.recordingExtensionId = extensionId;
    s.recordingFocus = info.hwndFocus;
    // What is pending here has either not begun or gone stale. Clearing it keeps a script from
    // beginning in the middle of the recording; its begin is then refused as no longer valid.
    if (s.requestPending) ClearShortcutRequest();
  } else if (s.recordingClient == clientId) {
    StopShortcutRecording();
  }
  return BuildShortcutServiceState();
}

// Replaces the whole set or nothing. The new list is built and checked in a local vector, and the
// hook is switched before the state changes, so a throw leaves the old bindings and revision in
// force.
JsonValue Configure(const JsonValue& request) {
  RequireOnlyKeys(request, "action|revision|bindings");
  ScriptShortcutState& s = ScriptShortcuts();
  // The caller must name the revision it last read. If two panels both hold the same one, the
  // first save issues a new revision and the second is refused instead of overwriting it.
  RequireOrThrow(AsJsonString(RequireMember(request, "revision")) == s.bindingsRevision,
                 "快捷键设置已在其他面板更新，请重新打开设置");
  if (IsShortcutRunStale()) ClearShortcutRequest();
  RequireOrThrow(!s.requestPending, "已有快捷键脚本执行中，请等待结束");
  const JsonValue& items = RequireMember(request, "bindings");
  RequireOrThrow(items.kind == JsonKind::kArray && items.items.size() <= kMaxScriptShortcuts,
                 "最多设置128个脚本快捷键");
  // An empty list passes even without the event channel, so shortcuts can still be removed.
  RequireOrThrow(items.items.empty() || PanelEventsAvailable(), "宿主事件通道不可用，请重启 Illustrator 后重试");
  std::vector<ShortcutBinding> bindings;
  for (const JsonValue& item : items.items) {
    RequireOnlyKeys(item, "scriptId|key|modifiers|alternate");
    ShortcutBinding binding;
    binding.scriptId = AsJsonString(RequireMember(item, "scriptId"));
    RequireOrThrow(IsHexScriptId(binding.scriptId), "脚本ID无效");
    binding.key = KeyOf(item);
    binding.modifiers = ModifiersOf(item);
    binding.alternate = OptionalBool(item, "alternate", false);
    RequireOrThrow(IsValidShortcutKey(binding.key, binding.modifiers), "请使用组合键加字母、数字，或F1至F12");
    // Each entry is compared with those before it, so a script has at most one combination and a
    // combination at most one script. FindShortcutBinding relies on the latter when it returns its
    // first match.
    for (const ShortcutBinding& earlier : bindings)
      RequireOrThrow(earlier.scriptId != binding.scriptId &&
                         !(earlier.key == binding.key && earlier.modifiers == binding.modifiers),
                     "快捷键或脚本重复");
    CheckMenuShortcutConflict(binding);
    bindings.push_back(std::move(binding));
  }
  EnableScriptShortcutHook(!bindings.empty() && !s.owner.empty());
  s.bindings = std::move(bindings);
  s.bindingsRevision = NewHostScopedId("keys");
  return BuildShortcutServiceState();
}

JsonValue Connect(const JsonValue& request) {
  RequireOnlyKeys(request, "action|clientId|extensionId|priority");
  ScriptShortcutState& s = ScriptShortcuts();
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  const std::string extensionId = AsJsonString(RequireMember(request, "extensionId"));
  const int priority = ToIntegerInRange(OptionalNumber(request, "priority", 0), 0, 2);
  RequireOrThrow(extensionId.rfind(kExtensionPrefix, 0) == 0, "快捷键扩展ID无效");
  // A new clientId under the same extension means the recording client was replaced, and it may
  // never send its own stop.
  if (s.recordingExtensionId == extensionId && s.recordingClient != clientId) StopShortcutRecording();
  const bool sameExtension = extensionId == s.ownerExtensionId;
  // With an owner of priority 1, another extension takes over with 2 but not with 1. A panel that
  // does not qualify gets no error; the returned state names the current owner.
  if (s.owner != clientId && (s.owner.empty() || priority > s.ownerPriority || sameExtension)) {
    // The same panel reloaded under a new clientId: its old script cannot finish any more.
    RequireOrThrow(!s.requestBegun || sameExtension || IsShortcutRunStale(), "脚本执行期间不能切换快捷键服务");
    EndRunForNewOwner();
    // The new owner starts without bindings, so the hook stays off until configure supplies some.
    EnableScriptShortcutHook(false);
    s.bindings.clear();
    s.bindingsRevision = NewHostScopedId("keys");
    s.owner = clientId;
    s.ownerExtensionId = extensionId;
    s.ownerPriority = priority;
    TrackCurrentDocument();
    PublishShortcutServiceChanged();
  }
  return BuildShortcutServiceState();
}

// Skips the focus and key-state checks of the hook; StartShortcutRequest still refuses a missing
// owner or a pending request, and begin checks the context later.
JsonValue Trigger(const JsonValue& request) {
  RequireOnlyKeys(request, "action|key|modifiers");
  const ShortcutBinding* binding = FindShortcutBinding(KeyOf(request), ModifiersOf(request));
  RequireOrThrow(binding != nullptr, "快捷键尚未设置");
  StartShortcutRequest(*binding);
  return BuildShortcutServiceState();
}

void ShowFinishMessage(std::string message) {
  if (message.size() > kShortcutMessageMaxBytes) message.resize(kShortcutMessageMaxBytes);
  const std::wstring text = Utf8ToWide(message);
  MessageBoxW(GetForegroundWindow(), text.c_str(), L"佩克脚本快捷键", MB_ICONWARNING);
}

JsonValue OwnerAction(const std::string& action, const JsonValue& request) {
  RequireOnlyKeys(request, "action|clientId|requestId|message");
  ScriptShortcutState& s = ScriptShortcuts();
  const std::string clientId = RequireIdentifier(RequireMember(request, "clientId"));
  const bool finish = action == "finish";
  // Finish is open to more callers than the other actions: the current owner, the panel that
  // started the request, or the one whose begun run was ended by a release or takeover.
  const bool finishesReleasedRun = finish && !s.releasedRunOwner.empty() && clientId == s.releasedRunOwner;
  RequireOrThrow(clientId == s.owner || (finish && clientId == s.requestOwner) || finishesReleasedRun,
                 "此面板不是快捷键执行服务");
  if (action == "release") {
    EnableScriptShortcutHook(false);
    EndRunForNewOwner();
    s.owner.clear();
    s.ownerExtensionId.clear();
    s.ownerPriority = -1;
    PublishShortcutServiceChanged();
    return BuildShortcutServiceState();
  }
  if (action == "take") {
    // The requestTaken flag lets one take succeed; a repeated or outdated one is answered with
    // available false and does not throw.
    const bool available = s.requestPending && !s.requestTaken &&
                           AsJsonString(RequireMember(request, "requestId")) == s.requestId;
    JsonValue reply = MakeJsonObject();
    reply.members["available"] = MakeJsonBool(available);
    if (available) {
      s.requestTaken = true;
      reply.members["scriptId"] = MakeJsonString(s.requestBinding.scriptId);
      reply.members["alternate"] = MakeJsonBool(s.requestBinding.alternate);
    }
    return reply;
  }
  // StartShortcutRequest wipes the released record, so this late finish is accepted just until the
  // next request starts.
  if (finishesReleasedRun && !s.requestPending) {
    // The run ended when its owner let go; its finish is answered as done.
    if (AsJsonString(RequireMember(request, "requestId")) == s.releasedRunId) {
      s.releasedRunId.clear();
      s.releasedRunOwner.clear();
      if (s.owner.empty()) PublishShortcutServiceChanged();
      return BuildShortcutServiceState();
    }
  }
  RequireOrThrow(s.requestPending && AsJsonString(RequireMember(request, "requestId")) == s.requestId,
                 "快捷键请求已失效");
  if (action == "begin") {
    // StartShortcutRequest makes the same call before it stores the document and revision, so both
    // sides of the comparison below are read in the same way.
    TrackCurrentDocument();
    RequireOrThrow(s.requestTaken && !s.requestBegun && RequestAge() <= kShortcutRequestLifetimeMs,
                   "快捷键请求已过期");
    // A refusal leaves the request pending: the owner can still finish it, and otherwise it
    // expires 45 seconds after it started.
    RequireOrThrow(IsShortcutContextEligible() && CurrentDocumentId() == s.requestDocumentId &&
                       ContextRevision() == s.requestRevision,
                   "文档、选区或焦点已变化，请重新按快捷键");
    s.requestBegun = true;
    return BuildShortcutServiceState();
  }
  RequireOrThrow(finish, "未知快捷键操作");
  // Cleared before the message box, which blocks this call until closed while its own loop keeps
  // dispatching messages.
  ClearShortcutRequest();
  if (s.owner.empty()) PublishShortcutServiceChanged();
  const std::string text = HasMember(request, "message") ? AsJsonString(RequireMember(request, "message")) : "";
  if (!text.empty() && s.ownerPriority == 2 && IsShortcutContextEligible()) ShowFinishMessage(text);
  return BuildShortcutServiceState();
}
}  // namespace

// The age counts from the start of the request, not from begin, and must exceed the limit: 600000
// ms is not yet stale, 600001 is.
bool IsShortcutRunStale() {
  const ScriptShortcutState& s = ScriptShortcuts();
  return s.requestPending && s.requestBegun && RequestAge() > kShortcutRunStaleMs;
}

JsonValue HandleScriptShortcuts(const JsonValue& request) {
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action == "state") {
    RequireOnlyKeys(request, "action");
    return BuildShortcutServiceState();
  }
  if (action == "record") return Record(request);
  if (action == "configure") return Configure(request);
  if (action == "connect") return Connect(request);
  if (action == "trigger") return Trigger(request);
  // Unknown actions end up here too and are refused there, at the latest by its final action
  // check.
  return OwnerAction(action, request);
}

// The pointer leads into the bindings vector and is valid until that changes; copy the binding to
// keep it longer.
const ShortcutBinding* FindShortcutBinding(int key, int modifiers) {
  for (const ShortcutBinding& binding : ScriptShortcuts().bindings)
    if (binding.key == key && binding.modifiers == modifiers) return &binding;
  return nullptr;
}

// Publishing comes last because a failed delivery clears the request again. A normal return
// therefore does not prove that a request is pending.
void StartShortcutRequest(const ShortcutBinding& binding) {
  ScriptShortcutState& s = ScriptShortcuts();
  RequireOrThrow(!s.owner.empty(), "快捷键执行服务尚未启动");
  if (s.requestPending && !s.requestBegun && RequestAge() > kShortcutRequestLifetimeMs) ClearShortcutRequest();
  RequireOrThrow(!s.requestPending, "已有快捷键脚本执行中，请等待结束");
  TrackCurrentDocument();
  s.requestBinding = binding;
  s.requestId = NewHostScopedId("shortcut");
  s.requestDocumentId = CurrentDocumentId();
  s.requestRevision = ContextRevision();
  s.requestTick = GetTickCount64();
  s.requestPending = true;
  s.requestOwner = s.owner;
  s.releasedRunId.clear();
  s.releasedRunOwner.clear();
  PublishShortcutRequest();
}

void StopShortcutRecording() {
  ScriptShortcutState& s = ScriptShortcuts();
  s.recordingClient.clear();
  s.recordingExtensionId.clear();
  s.recordingFocus = nullptr;
}

void ClearShortcutRequest() {
  ScriptShortcutState& s = ScriptShortcuts();
  // Also cancels a key press that is posted but not yet dispatched, since the window procedure
  // requires this flag.
  s.keyPosted = false;
  s.requestBegun = false;
  s.requestTaken = false;
  s.requestPending = false;
  s.requestId.clear();
  s.requestDocumentId.clear();
  s.requestOwner.clear();
}

JsonValue BuildShortcutServiceState() {
  const ScriptShortcutState& s = ScriptShortcuts();
  JsonValue state = MakeJsonObject();
  state.members["protocol"] = MakeJsonNumber(1);
  state.members["revision"] = MakeJsonString(s.bindingsRevision);
  state.members["expandedModifiers"] = MakeJsonBool(true);
  state.members["hostSession"] = MakeJsonString(HostSessionId());
  state.members["owner"] = MakeJsonString(s.owner);
  state.members["extensionId"] = MakeJsonString(s.ownerExtensionId);
  // Busy from the moment a request is pending, whereas the event in PublishShortcutServiceChanged
  // reports busy for a begun run.
  state.members["busy"] = MakeJsonBool(s.requestPending);
  return state;
}

void PublishShortcutRequest() {
  if (!PanelEventsAvailable()) return;
  const ScriptShortcutState& s = ScriptShortcuts();
  JsonValue data = MakeJsonObject();
  // Names the panel that is meant to act. The script id is left out and handed over by take.
  data.members["owner"] = MakeJsonString(s.owner);
  data.members["requestId"] = MakeJsonString(s.requestId);
  data.members["hostSession"] = MakeJsonString(HostSessionId());
  if (!SendShortcutEvent(data)) {
    WriteLogLine("script shortcut event delivery failed");
    ClearShortcutRequest();
  }
}

void PublishShortcutServiceChanged() {
  if (!PanelEventsAvailable()) return;
  const ScriptShortcutState& s = ScriptShortcuts();
  JsonValue data = MakeJsonObject();
  data.members["serviceChanged"] = MakeJsonBool(true);
  data.members["owner"] = MakeJsonString(s.owner);
  data.members["extensionId"] = MakeJsonString(s.ownerExtensionId);
  data.members["hostSession"] = MakeJsonString(HostSessionId());
  data.members["busy"] = MakeJsonBool(s.requestBegun);
  if (!SendShortcutEvent(data)) WriteLogLine("script shortcut service event delivery failed");
}

}  // namespace pexa
