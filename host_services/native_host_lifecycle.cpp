#include "host_services/native_host_lifecycle.h"

#include <cstdio>
#include <exception>
#include <string>

#include "artwork/art/documents.h"
#include "core/dispatch/app_context_scope.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "host_services/events/host_events.h"
#include "host_services/native_host_state.h"
#include "host_services/host_ui/state.h"
#include "host_services/document/object_data.h"
#include "host_services/document/object_references.h"
#include "host_services/pending_services.h"
#include "host_services/shortcuts/script_shortcuts.h"
#include "host_services/document/selection_state.h"
#include "host_services/services.h"
#include "host_services/tool_hooks.h"
#include "platform/win32.h"
#include "sdk/suites/ai_notifier.h"
#include "sdk/suites/ai_timer.h"

namespace pexa {
namespace {
enum NotifierRow : size_t {
  kAboutToClose = 1,
  kRulerOrigin = 4,
  kSaved = 5,
  kToolSelected = 6,
  kApplicationShutdown = 7,
  kClosed = 9,
  kActiveViewChanged = 12,
};

bool DropsSelectionBatchSnapshots(size_t row) {
  return row == kAboutToClose || (row >= kClosed && row != kActiveViewChanged);
}
bool BumpsSelectionRevision(size_t row) { return row != kRulerOrigin && row != kSaved && row != kToolSelected; }

bool HasWatchingPanel() { return !NativeClients().empty() || !NativeUi().owner.empty(); }

void SetTimerActive(bool active, const char* stage) {
  NativeHostState& s = NativeHost();
  ScopedSuite timers(s.basic, kAITimerSuite, kAITimerSuiteVersion);
  const auto* suite = timers.As<AITimerSuite>();
  ThrowIfSdkError(HostCall(suite, &AITimerSuite::SetTimerActive, s.dispatchTimer, active), stage);
}

void RegisterTimerAndNotifiers() {
  NativeHostState& s = NativeHost();
  {
    ScopedSuite timers(s.basic, kAITimerSuite, kAITimerSuiteVersion);
    const auto* suite = timers.As<AITimerSuite>();
    // A timer that could not be paused is never added: the registration fails as one without
    // AddTimer would, before the host holds a timer.
    if (suite->SetTimerActive == nullptr) ThrowIfSdkError(kUnimplementedCode, "Register native host timer");
    ThrowIfSdkError(HostCall(suite, &AITimerSuite::AddTimer, s.plugin, kNativeDispatchTimerName,
                             kNativeDispatchTimerPeriod, &s.dispatchTimer),
                    "Register native host timer");
    ThrowIfSdkError(HostCall(suite, &AITimerSuite::SetTimerActive, s.dispatchTimer, false),
                    "Initialize native host timer");
  }
  ScopedSuite notifiers(s.basic, kAINotifierSuite, kAINotifierSuiteVersion);
  const auto* suite = notifiers.As<AINotifierSuite>();
  for (size_t i = 0; i < kNativeNotifierTypes.size(); ++i) {
    const std::string name = "Pexa native notification " + std::to_string(i);
    AINotifierHandle handle = nullptr;
    ThrowIfSdkError(
        HostCall(suite, &AINotifierSuite::AddNotifier, s.plugin, name.c_str(), kNativeNotifierTypes[i], &handle),
        "Register native host notifier");
    s.notifiers.push_back(handle);
  }
  s.ready = true;
}

void LogStandardFailure(const char* fallback) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  } catch (...) {
    WriteLogLine(fallback);
  }
}

// Step 5 of a tick: at most one queued command, run inside the app context.
void RunOneQueuedCommand() {
  NativeUiState& ui = NativeUi();
  if (ui.queue.empty()) return;
  const JsonValue request = ui.queue.front();
  ui.queue.pop_front();
  try {
    AppContextScope scope;
    EnterNativeUiContext(scope);
    const JsonValue result = ExecuteQueuedCommand(request);
    if (HasMember(result, "sessionId")) {
      ui.interactionOwner = AsJsonString(RequireMember(request, "clientId"));
      ui.commandSessionId = AsJsonString(RequireMember(result, "sessionId"));
    }
  } catch (const std::exception& e) {
    ReportNativeHostError("command", e.what());
  }
}

void RunDispatchTick() {
  NativeHostState& s = NativeHost();
  SetTimerActive(false, "Complete native host event schedule");
  if (s.stopping) return;
  PublishSelectionState();
  RunOneQueuedCommand();
  if (s.contextChanged) {
    s.contextChanged = false;
    if (HasWatchingPanel()) {
      TrackCurrentDocument();
      s.contextChanged = false;
      JsonValue data = MakeJsonObject();
      data.members["documentId"] = MakeJsonString(s.documentId);
      data.members["revision"] = MakeJsonString(std::to_string(s.contextRevision));
      PublishNativeHostEvent("contextChanged", std::move(data));
      UpdateNativeCommandState();
    }
  }
  if (!NativeUi().queue.empty()) ScheduleNativeHostDispatch();
}
}  // namespace

void StartNativeHostServices(SPBasicSuite* basic, SPPluginRef plugin) {
  NativeHostState& s = NativeHost();
  s.basic = basic;
  s.plugin = plugin;
  StoreSelectionBasicSuite(basic);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const uint64_t fileTime = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  char id[48];
  std::snprintf(id, sizeof id, "h%llu-%lu", static_cast<unsigned long long>(fileTime),
                static_cast<unsigned long>(GetCurrentProcessId()));
  s.hostSessionId = id;
  try {
    RegisterTimerAndNotifiers();
  } catch (const std::exception& e) {
    s.failureText = e.what();
    WriteLogLine(e.what());
  }
  tool_hooks::RegisterLiveSceneGroup();
  // Registering the group also installs the live-object creator, once the group exists.
  tool_hooks::RegisterDirectMarquee();
  RegisterSelectionToolsAndMenus();
  WriteLogLine(
      "Pexa native services protocol 1 startup finished; query Host Capabilities for individual subsystem status");
}

void StopNativeHostServices() {
  NativeHostState& s = NativeHost();
  if (s.stopping) return;
  s.stopping = true;
  tool_hooks::ClearSelectionBatchSnapshots();
  DestroyScriptShortcutDispatcher();
  try {
    DestroyNativeHostUi();
  } catch (...) {
    LogStandardFailure("native UI teardown exception");
  }
  if (s.dispatchTimer != nullptr) {
    try {
      SetTimerActive(false, "Stop native host timer");
    } catch (...) {
      LogStandardFailure("native host timer stop exception");
    }
  }
  NativeClients().clear();
  ClearObjectReferences();
  ClearSelectionWatchers();
  s.selectionStatePending = false;
  s.ready = false;
  StoreSelectionBasicSuite(nullptr);
}

bool OnNativeHostDispatchTimer(AITimerMessage* message) {
  NativeHostState& s = NativeHost();
  if (message == nullptr || s.dispatchTimer == nullptr || message->timer != s.dispatchTimer) return false;
  try {
    RunDispatchTick();
  } catch (const std::exception& e) {
    ReportNativeHostError("events", e.what());
  } catch (...) {
    WriteLogLine("native host timer exception");
  }
  return true;
}

void OnNativeHostNotifier(AINotifierMessage* message) {
  NativeHostState& s = NativeHost();
  if (message == nullptr || !s.ready || s.stopping) return;
  size_t row = 0;
  while (row < s.notifiers.size() && s.notifiers[row] != message->notifier) ++row;
  if (row == s.notifiers.size()) return;
  try {
    if (row == kApplicationShutdown) return StopNativeHostServices();
    if (DropsSelectionBatchSnapshots(row)) tool_hooks::ClearSelectionBatchSnapshots();
    BumpContextRevision();
    if (row == kAboutToClose) {
      s.rememberedDocument = nullptr;
      s.documentId.clear();
    }
    if (BumpsSelectionRevision(row)) BumpSelectionRevision();
    if (HasWatchingPanel()) ScheduleNativeHostDispatch();
  } catch (...) {
    LogStandardFailure("native host notifier exception");
  }
}

// --- what the services offer the rest of the plug-in (services.h) ---

bool NativeHostReady() { return NativeHost().ready; }
const std::string& NativeHostFailureText() { return NativeHost().failureText; }
const std::string& HostSessionId() { return NativeHost().hostSessionId; }
const std::string& CurrentDocumentId() { return NativeHost().documentId; }
uint64_t ContextRevision() { return NativeHost().contextRevision; }
SPBasicSuite* NativeHostBasicSuite() { return NativeHost().basic; }
SPPluginRef NativeHostPluginRef() { return NativeHost().plugin; }
size_t NativeNotifierCount() { return NativeHost().notifiers.size(); }
AINotifierHandle NativeNotifierHandle(size_t row) {
  const auto& list = NativeHost().notifiers;
  return row < list.size() ? list[row] : nullptr;
}

std::string NewHostScopedId(std::string_view name) {
  NativeHostState& s = NativeHost();
  return s.hostSessionId + "-" + std::string(name) + "-" + std::to_string(++s.scopedIdCounter);
}

void BumpContextRevision() {
  NativeHostState& s = NativeHost();
  ++s.contextRevision;
  ClearObjectReferences();
  s.contextChanged = true;
}

void TrackCurrentDocument() {
  NativeHostState& s = NativeHost();
  AIDocumentHandle current = GetSelectionDocument(s.basic);
  if (current == s.rememberedDocument) return;
  s.rememberedDocument = current;
  s.documentId = current != nullptr ? NewHostScopedId("doc") : std::string();
  BumpContextRevision();
}

void BumpSelectionRevision() {
  NativeHostState& s = NativeHost();
  ++s.selectionRevision;
  if (!HasSelectionWatchers() || s.selectionStatePending) return;
  s.selectionStatePending = true;
  try {
    ScheduleNativeHostDispatch();
  } catch (...) {
    s.selectionStatePending = false;
    throw;
  }
}

void ScheduleNativeHostDispatch() {
  NativeHostState& s = NativeHost();
  if (s.dispatchTimer == nullptr || s.stopping) return;
  SetTimerActive(true, "Schedule native host event");
}

}  // namespace pexa
