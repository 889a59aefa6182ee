// What an interaction needs from start-up to shut-down: the interactive tool, its annotator, the
// lifecycle timer, the three notifiers that end it when its coordinates change, the panel-event
// library, and the Escape observer; with the watchdogs of the timer and the notifiers.
#include <exception>
#include <string>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "host_services/services.h"
#include "platform/win32.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_notifier.h"
#include "sdk/suites/ai_timer.h"
#include "sdk/suites/ai_tool.h"
#include "tools/interactive/interaction_session.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {
constexpr char kTimerName[] = "Pexa interaction lifecycle";
constexpr int32_t kTimerPeriod = 3;
constexpr int32_t kToolOptions = 129;
constexpr int kKeyEscape = 27;

// One event to watch: the name it is registered under, the host's notifier type, and the error
// text thrown when registering it fails.
struct NotifierRow {
  const char* name;
  const char* type;
  const char* stage;
};
// OnInteractionNotifier treats the rows alike and compares handles only, so a further event that
// should end an interaction needs just another row here.
constexpr NotifierRow kNotifiers[] = {
    {"Pexa interaction document switch", "AI Document Changed Notifier", "Register document switch cleanup"},
    {"Pexa interaction document close", "AI Document About To Close Notifier", "Register document close cleanup"},
    {"Pexa interaction ruler", "AI Document Ruler Origin Changed Notifier", "Register ruler cleanup"},
};

// Stops at the first failing stage by throwing. Handles from later stages then keep their null
// defaults, which the callbacks test for, and StartInteractiveScenes leaves the service not ready.
// Each block gives its suite back before the next one acquires its own.
void Register(SPBasicSuite* basic, SPPluginRef plugin) {
  InteractionRunState& run = Interaction();
  {
    ToolSuiteHandle tools(basic);
    // Kept for the "capabilities" reply and for its diagnostic suite probe.
    run.toolSuiteVersion = tools.Version();
    WriteLogLine(("interactive Tool Suite v" + std::to_string(run.toolSuiteVersion)).c_str());
    ThrowIfSdkError(tools.AddTool(plugin, kInteractiveToolName, kInteractiveToolName, "Pexa interactive annotation", 0,
                                  0, kAIToolNewGroup, kAIToolNewGroup, kToolOptions, &run.tool),
                    "Register interactive tool");
  }
  {
    ScopedSuite annotators(basic, kAIAnnotatorSuite, kAIAnnotatorSuiteVersion);
    const AIAnnotatorSuite* table = annotators.As<AIAnnotatorSuite>();
    ThrowIfSdkError(HostCall(table, &AIAnnotatorSuite::AddAnnotator, plugin, kInteractiveToolName, &run.annotator),
                    "Register interactive annotation");
    // The annotator and the timer below start inactive; Begin switches them on and EndInteraction
    // switches them off, so they run only around a session.
    ThrowIfSdkError(HostCall(table, &AIAnnotatorSuite::SetAnnotatorActive, run.annotator, ASBoolean{false}),
                    "Initialize interactive annotation");
  }
  {
    ScopedSuite timers(basic, kAITimerSuite, kAITimerSuiteVersion);
    const AITimerSuite* table = timers.As<AITimerSuite>();
    ThrowIfSdkError(HostCall(table, &AITimerSuite::AddTimer, plugin, kTimerName, kTimerPeriod, &run.timer),
                    "Register interaction timer");
    ThrowIfSdkError(HostCall(table, &AITimerSuite::SetTimerActive, run.timer, ASBoolean{false}),
                    "Initialize interaction timer");
  }
  ScopedSuite notifiers(basic, kAINotifierSuite, kAINotifierSuiteVersion);
  for (const NotifierRow& row : kNotifiers) {
    AINotifierHandle handle = nullptr;
    ThrowIfSdkError(
        HostCall(notifiers.As<AINotifierSuite>(), &AINotifierSuite::AddNotifier, plugin, row.name, row.type, &handle),
        row.stage);
    run.notifiers.push_back(handle);
  }
}

// Only raises a flag. The session is ended later from the timer, a drag's mouse event or a panel
// request, so no host suite is called from inside the message hook.
LRESULT WINAPI InteractionEscapeHook(int code, WPARAM wParam, LPARAM lParam) {
  InteractionRunState& run = Interaction();
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);  // WH_GETMESSAGE hands the message being taken
  // A message can be peeked several times before it is taken, so only PM_REMOVE counts. Without a
  // live session the key is ignored and the flag cannot leak into the next one.
  if (code >= 0 && wParam == PM_REMOVE && IsLiveState(run.session.state) && msg != nullptr &&
      msg->message == WM_KEYDOWN && msg->wParam == kKeyEscape) {
    run.escapePressed = true;
  }
  // The message is passed on in every case, so Escape still reaches the host, and a negative code
  // must be handed on unprocessed.
  return CallNextHookEx(run.escapeHook, code, wParam, lParam);
}

// Every end the watchdogs make restores the previous tool.
void EndRestoringTool(SPBasicSuite* basic, const char* state, const char* reason) {
  EndInteraction(basic, state, reason, true);
}
}  // namespace

InteractionRunState& Interaction() { return ToolsRun().interaction; }

void InstallEscapeHook() {
  InteractionRunState& run = Interaction();
  // Cleared before the hook is installed, so an Escape from an earlier session cannot cancel the
  // new one.
  run.escapePressed = false;
  // A handle is still here when an earlier removal failed; it is reused, because a second hook
  // would run the same procedure twice.
  if (run.escapeHook == nullptr) {
    // With no module and the current thread's id the hook covers this one thread, so the call must
    // be made on the thread that takes the host's keyboard messages.
    run.escapeHook = SetWindowsHookExW(WH_GETMESSAGE, InteractionEscapeHook, nullptr, GetCurrentThreadId());
  }
  RequireOrThrow(run.escapeHook != nullptr, "Could not observe Escape on the Illustrator UI thread");
}

void RemoveEscapeHook() {
  InteractionRunState& run = Interaction();
  if (run.escapeHook != nullptr) {
    if (UnhookWindowsHookEx(run.escapeHook) != FALSE) {
      // The handle is forgotten only after a successful removal. Otherwise it stays for the next
      // install to reuse or the next removal to try again.
      run.escapeHook = nullptr;
    } else {
      WriteLogLine("interactive scene: could not remove Escape observer");
    }
  }
  run.escapePressed = false;
}

// Lets no exception out. A failed registration is kept as text and leaves ready false, after which
// HandleInteractiveScene answers "capabilities" and refuses the other actions.
void StartInteractiveScenes(SPBasicSuite* basic, SPPluginRef plugin) {
  InteractionRunState& run = Interaction();
  run.ready = false;
  run.toolSuiteVersion = 0;
  run.startupError.clear();
  try {
    Register(basic, plugin);
    run.ready = true;
  } catch (const std::exception& e) {
    run.startupError = e.what();
    WriteLogLine(e.what());
  } catch (...) {
    run.startupError = "interactive startup failed (SDK exception)";
    WriteLogLine(run.startupError.c_str());
  }
  try {
    // Events are an extra: this has its own try block, and a failure here leaves ready as it was.
    // Panels then learn about changes by polling "status". PanelEventsAvailable is asked only
    // after the library loaded.
    run.eventsAvailable = LoadPanelEvents(basic) == kNoErr && PanelEventsAvailable();
  } catch (...) {
    run.eventsAvailable = false;
  }
  WriteLogLine(run.eventsAvailable ? "interactive protocol 1 ready (events + query)"
                                   : "interactive protocol 1 ready (query only)");
}

void StopInteractiveScenes(SPBasicSuite* basic) {
  InteractionRunState& run = Interaction();
  // Ends the session while the event library is still loaded, so that the final state can reach
  // the panels. The previous tool is not restored during shutdown.
  if (basic != nullptr && IsLiveState(run.session.state)) EndInteraction(basic, "cancelled", "Plugin shutdown", false);
  // Needed even though EndInteraction removes the hook too: that call is skipped when no session
  // is live or basic is null. A hook must not outlive the module that holds its procedure.
  RemoveEscapeHook();
  UnloadPanelEvents();
  run.eventsAvailable = false;
  run.ready = false;
}

bool InteractiveScenesAvailable() { return Interaction().ready; }
const std::string& InteractiveSceneFailureText() { return Interaction().startupError; }
AIAnnotatorHandle InteractiveAnnotator() { return Interaction().annotator; }

// The watchdog for endings that no mouse event reports. Each tick acts on at most one cause, in
// the order tested: a drawing error, a changed document, an expired lease, Escape.
ASErr OnInteractionTimer(SPBasicSuite* basic, AITimerMessage* message) {
  InteractionRunState& run = Interaction();
  InteractionSession& s = run.session;
  if (message == nullptr || run.timer == nullptr || message->timer != run.timer || !IsLiveState(s.state)) return kNoErr;
  try {
    if (!s.pendingError.empty()) {
      const std::string error = s.pendingError;
      EndRestoringTool(basic, "failed", error.c_str());
    } else if (GetCurrentDocument(basic) != s.document) {
      EndRestoringTool(basic, "cancelled", "Document changed");
    } else if (s.leaseMs != 0 && static_cast<uint32_t>(GetTickCount() - s.lastSeen) > s.leaseMs) {
      // A lease of 0 does not expire. Otherwise "begin" sets lastSeen and "status", "resumeDrag"
      // and "update" renew it, while mouse input does not. The unsigned subtraction survives the
      // wrap of GetTickCount: lastSeen 4294967290 and now 10 give 16 ms.
      EndRestoringTool(basic, "cancelled", "Controller disconnected (lease expired)");
    } else if (run.escapePressed) {
      EndRestoringTool(basic, "cancelled", "Escape");
    }
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
    const std::string text = e.what();
    EndRestoringTool(basic, "failed", text.c_str());
  }
  return kNoErr;
}

ASErr OnInteractionNotifier(SPBasicSuite* basic, AINotifierMessage* message) {
  InteractionRunState& run = Interaction();
  if (message == nullptr || !IsLiveState(run.session.state)) return kNoErr;
  // A message may belong to another notifier, so only the handles that Register stored end the
  // session.
  for (AINotifierHandle handle : run.notifiers) {
    if (handle != nullptr && handle == message->notifier) {
      // The confirmed points are plain coordinates; after a ruler origin or document change the
      // same numbers could name another place.
      EndRestoringTool(basic, "cancelled", "Document/view coordinate context changed");
      break;
    }
  }
  return kNoErr;
}

}  // namespace pexa
