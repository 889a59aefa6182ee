// What the native host services offer the other folders and plugin/: their start and stop, their
// timer, notifier and menu messages, whether they are ready, the host session and the ids made
// from it, the current document's id and the context revision, the dispatch schedule, publishing
// events to panels, the host's app context for native windows and timers, and the entry points of
// their selectors. Everything runs on the host's UI thread; what may throw says so.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dispatch/app_context_scope.h"
#include "core/json/json_value.h"
#include "sdk/ai_messages.h"
#include "sdk/panel_events.h"
#include "sdk/sp_basic.h"

namespace pexa {

// The native services' part of a run of the plug-in, held by the run object of plugin/ (see
// core/run_slot.h): while it lives, their state, the journal, the clients, the native UI record,
// the object references, the selection watchers, the shortcuts and their dispatcher, the control
// bar and the panel-event library are this run's own. It begins them fresh and, when it ends,
// leaves fresh ones for messages that arrive with no run. Only memory is freed: windows, hooks,
// timers and the library are given back by StopNativeHostServices and the scenes' stop before.
class HostServicesRunPart {
 public:
  HostServicesRunPart();
  ~HostServicesRunPart();
  HostServicesRunPart(const HostServicesRunPart&) = delete;
  HostServicesRunPart& operator=(const HostServicesRunPart&) = delete;
};

// Never throws; failures are kept as text for Host Capabilities and logged.
void StartNativeHostServices(SPBasicSuite* basic, SPPluginRef plugin);
// Needs no host suite from the caller; never throws; does nothing after its first call.
void StopNativeHostServices();

// True when the message's timer is the dispatch timer (the message was handled); never throws.
bool OnNativeHostDispatchTimer(AITimerMessage* message);
// Handles only the notifiers the native services registered; never throws.
void OnNativeHostNotifier(AINotifierMessage* message);

// True when the message's menu item is one of ours.
bool HandleNativeMenu(const char* selector, AIMenuMessage* message);
// The two selection tools start-up registered: index 0 the marquee, 1 the lasso; null before
// they registered and for any other index.
AIToolHandle SelectionToolHandle(size_t index);
// The selection tools' title and tooltip in the current UI language.
std::string SelectionToolTitle(bool lasso);
std::string SelectionToolTooltip(bool lasso);

// True exactly when the dispatch timer and all seventeen native notifiers registered at
// start-up, false again once the services stopped.
bool NativeHostReady();
// Why the timer and notifier group did not start; empty when it did or never ran.
const std::string& NativeHostFailureText();

// "h<start-up file time>-<process id>"; empty before the services started.
const std::string& HostSessionId();
// The host session id, "-", name, "-" and the next value of the one counter of the run.
std::string NewHostScopedId(std::string_view name);

// The current documentId ("" while no document is remembered) and the context revision.
const std::string& CurrentDocumentId();
uint64_t ContextRevision();
// Raises the context revision and forgets the object references taken under the old one.
void BumpContextRevision();
// Notices a document switch: a new current document gets a new documentId and revision.
// Throws the stage text of a failing host call.
void TrackCurrentDocument();
// Raises the selection revision and schedules one selection-state push while a panel watches.
void BumpSelectionRevision();
// Object references of the current context (host_services/document/object_references.h): the
// art a request's "documentId", "revision" and "reference" name; {"reference","artType","name",
// "bounds","documentId","revision"} of an art; and the check that the art, its containers and
// their layers are visible and unlocked. Each throws the user-visible refusal.
AIArtHandle ResolveObjectReference(const JsonValue& request);
JsonValue DescribeObjectInContext(AIArtHandle art);
void RequireObjectEditable(AIArtHandle art);
// Activates the dispatch timer; throws "Schedule native host event (SDK <code>)" when the
// host refuses. Does nothing before the timer registered or once the services stopped.
void ScheduleNativeHostDispatch();

// Appends an event to the journal and, while a panel is subscribed and the panel-event library
// is loaded, pushes it as "com.pexaworks.nativeHost". Returns the event with "hostSession".
JsonValue PublishNativeHostEvent(std::string_view type, JsonValue data);
// Logs "native host <operation>: <message>" and publishes an "error" event. Never throws.
void ReportNativeHostError(std::string_view operation, std::string_view message) noexcept;

// Client leases of the Host Events service.
bool IsClientLeaseAlive(const std::string& clientId);  // erases an expired lease
// Throws "Native client lease expired; reconnect the panel" unless the lease is alive.
void RequireClientLease(const std::string& clientId);

// The native notifier handles in registration order (entry i is row i of the notifier table);
// only those that registered. Null past the end.
size_t NativeNotifierCount();
AINotifierHandle NativeNotifierHandle(size_t row);

// The extension-framework library: loaded by the interactive-scene services at start-up,
// unloaded at shut-down. Loading answers 0, 'CANT' or the folder lookup's code; both leave
// PanelEventsAvailable() telling whether a dispatch can be attempted.
ASErr LoadPanelEvents(SPBasicSuite* basic);
void UnloadPanelEvents();
bool PanelEventsAvailable();
// The library's dispatch result (0: delivered), or 1 when it offers no dispatch entry.
int32_t DispatchPanelEvent(const PanelEvent& event);

// What StartNativeHostServices stored; null before it ran in this run of the plug-in.
SPBasicSuite* NativeHostBasicSuite();
SPPluginRef NativeHostPluginRef();

// Leaves `scope` when it is entered, then enters it with the stored basic suite and plug-in
// reference; throws "Enter native UI context (SDK <code>)" when that fails.
void EnterNativeUiContext(AppContextScope& scope);

// "Get Key Art Index" (and its alias "Draw Rectangle"): the key object's place in the selection.
// Answers "<position> / <count>" or the reason there is none as text; returns the host's code of
// a failed call.
ASErr GetKeyArtIndex(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// Answers one native-service request named by `selector` into `text` with the native envelope:
// {"data","msg":"","type":"success"}, {"code":"NATIVE_REQUEST_FAILED","msg","type":"error"}, or
// for a failure outside the standard exceptions {"msg":"Native service failed; inspect
// PexaRur.log","type":"error"}. Sets success and returns 0 on every path.
ASErr RunNativeService(const char* selector, SPBasicSuite* basic, AIScriptMessage* message, std::string& text,
                       bool& success);

// What the native services ask of tools/, which they may not include: plugin/ sets the record at
// start-up before the native services start and clears it at shut-down. A null field answers as
// a tool that is not there: nothing registers, resets or collects, no interaction is known, the
// feature is unavailable with an empty reason, and a request that needs the tool throws "Not
// available".
struct ToolHooks {
  // Start-up and teardown of the native services.
  void (*registerLiveSceneGroup)() = nullptr;
  void (*registerDirectMarquee)() = nullptr;
  void (*resetDirectMarquee)() = nullptr;
  void (*clearSelectionBatchSnapshots)() = nullptr;
  // What Host Capabilities reports of the tools.
  bool (*directMarqueeReady)() = nullptr;
  const std::string& (*directMarqueeFailureText)() = nullptr;
  bool (*liveObjectsAvailable)() = nullptr;
  const std::string& (*liveObjectFailureText)() = nullptr;
  bool (*interactiveScenesAvailable)() = nullptr;
  const std::string& (*interactiveSceneFailureText)() = nullptr;
  // The canvas interaction that a Host UI scene command begins; the two handlers throw runtime
  // errors with the panel's message.
  bool (*isInteractionCollecting)() = nullptr;
  std::string (*activeInteractionId)() = nullptr;
  bool (*isKnownInteraction)(const std::string& sessionId) = nullptr;
  void (*endInteraction)(SPBasicSuite* basic, const char* state, const char* reason, bool restoreTool) = nullptr;
  JsonValue (*handleInteractiveScene)(SPBasicSuite* basic, const JsonValue& request) = nullptr;
  // Checks a scene definition, throwing its first violation, and answers its commit mode.
  std::string (*sceneCommitMode)(const JsonValue& definition) = nullptr;
  JsonValue (*handleLiveObject)(const JsonValue& request) = nullptr;
};
void SetToolHooks(const ToolHooks& hooks);
// Every field null again.
void ClearToolHooks();

// A selector name as a template argument, so that each row gets an entry function of its own.
template <std::size_t N>
struct NativeServiceName {
  constexpr NativeServiceName(const char (&name)[N]) { std::copy_n(name, N, text); }
  char text[N];
};

// A selector row's handler: RunNativeService under the row's own selector.
template <NativeServiceName kSelector>
ASErr NativeServiceEntry(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success) {
  return RunNativeService(kSelector.text, basic, message, text, success);
}

}  // namespace pexa
