// The Interactive Scene service: one canvas interaction at a time, begun, polled, updated,
// re-armed and cancelled by a panel, ended with its state archived (the newest 32).
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "artwork/art/documents.h"
#include "core/dispatch/script_message_input.h"
#include "core/dispatch/script_selector.h"
#include "core/errors.h"
#include "core/json/json_parser.h"
#include "core/json/json_request.h"
#include "core/json/json_writer.h"
#include "core/log.h"
#include "core/probes/suite_probes.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "core/versioned_calls/document_calls.h"
#include "core/versioned_calls/tool_calls.h"
#include "host_services/services.h"
#include "sdk/suites/ai_annotator.h"
#include "sdk/suites/ai_hit_test.h"
#include "sdk/suites/ai_timer.h"
#include "tools/interactive/interaction_input.h"
#include "tools/interactive/interaction_session.h"
#include "tools/services.h"
#include "tools/tools_run.h"

namespace pexa {
namespace {
// Counted in bytes of the string, not in characters. The id is also the key of the archive.
constexpr size_t kMaxSessionIdBytes = 128;
// Limit for the live object's model, measured on its serialized JSON.
constexpr size_t kModelBytes = 4096;
// Also reported as "leaseMs" by "capabilities", so a panel can ask for a lease that will be
// accepted.
constexpr double kMinLeaseMs = 30000;
constexpr double kMaxLeaseMs = 300000;
constexpr char kFeatures[] =
    "line,path,arc,text,group,pointExpressions,scalarExpressions,clickSteps,shiftAngle,escape,artwork,data,update,"
    "anchorSnap,dragPoints,repeatDrag";
constexpr char kUnavailableText[] = "Interactive tool unavailable; inspect PexaRur.log";

// The service takes the basic suite from here; EndInteraction and HandleInteractiveScene leave
// their own suite argument unused.
SPBasicSuite* Basic() { return NativeHostBasicSuite(); }

// The stage is the error text thrown if the host refuses. Begin and EndInteraction pass different
// ones, so the log shows which switch failed.
void SetAnnotatorActive(bool active, const char* stage) {
  ScopedSuite annotators(Basic(), kAIAnnotatorSuite, kAIAnnotatorSuiteVersion);
  ThrowIfSdkError(HostCall(annotators.As<AIAnnotatorSuite>(), &AIAnnotatorSuite::SetAnnotatorActive,
                           Interaction().annotator, static_cast<ASBoolean>(active)),
                  stage);
}

void SetTimerActive(bool active, const char* stage) {
  ScopedSuite timers(Basic(), kAITimerSuite, kAITimerSuiteVersion);
  ThrowIfSdkError(HostCall(timers.As<AITimerSuite>(), &AITimerSuite::SetTimerActive, Interaction().timer,
                           static_cast<ASBoolean>(active)),
                  stage);
}

// Snapping needs the Hit Test suite; it is acquired and given back at once.
void ProbeHitTest() { ScopedSuite hitTest(Basic(), kAIHitTestSuite, kAIHitTestSuiteVersion); }

std::string RequireSessionId(const JsonValue& request) {
  const std::string id = AsJsonString(RequireMember(request, "sessionId"));
  RequireOrThrow(!id.empty() && id.size() <= kMaxSessionIdBytes, "Invalid sessionId");
  return id;
}

// Answered even when start-up failed, so that a panel can read "startupError" and the suite probes
// instead of a bare refusal.
JsonValue Capabilities(const JsonValue& request) {
  RequireOnlyKeys(request, "action|diagnostics");
  const InteractionRunState& run = Interaction();
  JsonValue reply = MakeJsonObject();
  reply.members["protocol"] = MakeJsonNumber(1);
  reply.members["ready"] = MakeJsonBool(run.ready);
  reply.members["events"] = MakeJsonBool(run.eventsAvailable);
  reply.members["leaseMs"] = MakeJsonNumber(kMinLeaseMs);
  reply.members["toolSuiteVersion"] = MakeJsonNumber(run.toolSuiteVersion);
  reply.members["startupError"] = MakeJsonString(run.startupError);
  std::string features = kFeatures;
  // Offered only while the creation hook is installed, the same condition under which Begin
  // accepts a "liveObject".
  if (ToolsRun().liveObjectCreationHook != nullptr) features += ",liveObject";
  reply.members["features"] = MakeJsonString(features);
  if (OptionalBool(request, "diagnostics", false)) {
    reply.members["suites"] = ProbeInteractiveSceneSuites(Basic(), run.toolSuiteVersion);
  }
  return reply;
}

// Lets a panel's request see an Escape at once instead of the state from before the next timer
// tick.
void EndIfEscaped() {
  InteractionRunState& run = Interaction();
  if (IsLiveState(run.session.state) && run.escapePressed) EndInteraction(Basic(), "cancelled", "Escape", true);
}

// Checks the whole request and gathers the new session in a local value first. A refusal up to
// that point leaves the current session and the archive as they were; a failure during activation
// ends the new session as failed.
JsonValue Begin(const JsonValue& request, const std::string& sessionId) {
  RequireOnlyKeys(request, "action|sessionId|scene|leaseMs|liveObject");
  SceneDefinition scene = ParseSceneDefinition(RequireMember(request, "scene"));
  JsonValue liveObject;
  if (HasMember(request, "liveObject")) liveObject = RequireMember(request, "liveObject");
  if (liveObject.kind != JsonKind::kNull) {
    // An editable model is committed as a live object, through the hook installed while they exist.
    RequireOrThrow(ToolsRun().liveObjectCreationHook != nullptr && scene.mode == "artwork" &&
                       liveObject.kind == JsonKind::kObject && SerializeJson(liveObject, 12).size() <= kModelBytes,
                   "Invalid or unsupported editable scene");
  }
  const double lease = OptionalNumber(request, "leaseMs", 0);
  const int leaseMs = ToIntegerInRange(lease, 0, static_cast<int>(kMaxLeaseMs));
  // The range check above lets through values that are too short: 20000 lies within 0 to 300000
  // but is refused here, while 0 means no lease.
  RequireOrThrow(leaseMs == 0 || leaseMs >= kMinLeaseMs, "leaseMs must be 0 or 30000..300000");
  InteractionRunState& run = Interaction();
  InteractionSession& current = run.session;
  // A repeated "begin" is answered with the present state, so a panel may send it again when a
  // reply was lost. It works after the session has ended too, because the ended session stays
  // current until the next one begins. The same id with another scene or model is an error.
  if (sessionId == current.sessionId) {
    RequireOrThrow(SerializeJson(current.scene.source, 12) == SerializeJson(scene.source, 12) &&
                       SerializeJson(current.liveObject, 12) == SerializeJson(liveObject, 12),
                   "Session ID reused with different scene");
    current.lastSeen = GetTickCount();
    return BuildInteractionState(true);
  }
  // Only ids still in the archive can be recognised here; it holds at most 32.
  RequireOrThrow(run.finished.count(sessionId) == 0, "Session ID has already finished");
  RequireOrThrow(!IsLiveState(current.state) && current.state != "committing",
                 "Another interaction is active; cancel its owning session first");
  const AIDocumentHandle document = GetCurrentDocument(Basic());
  RequireOrThrow(document != nullptr, "Open a document first");
  // Asked before anything is changed, so that a missing suite refuses the request instead of
  // failing on the first mouse move.
  if (scene.snap.enabled) ProbeHitTest();

  InteractionSession next;
  next.sessionId = sessionId;
  // The points must be copied before the next line moves the scene away.
  next.points = scene.points;
  next.scene = std::move(scene);
  next.document = document;
  next.state = "collecting";
  next.revision = 1;
  next.lastSeen = GetTickCount();
  next.leaseMs = static_cast<uint32_t>(leaseMs);
  next.liveObject = std::move(liveObject);
  {
    // The host offers no versioned call for the interaction's view: the first view is current.
    DocumentViewSuiteRef views(Basic());
    ThrowIfSdkError(GetNthView(views, 0, &next.view), "Get interaction view");
  }
  {
    ToolSuiteHandle tools(Basic());
    const char* name = nullptr;
    ThrowIfSdkError(GetSelectedToolName(tools, &name), "Remember previous tool");
    const std::string selected = name != nullptr ? name : "";
    // If the interactive tool is already selected, remembering it would make the later restore
    // select it again, so the Selection tool stands in. The same happens when the host gives no
    // name.
    next.previousTool = !selected.empty() && selected != kInteractiveToolName ? selected : kHostSelectionToolName;
  }
  // The session has to be current before activation: the hook and the callbacks look at its state,
  // and EndInteraction in the handler below works on it.
  current = std::move(next);
  try {
    InstallEscapeHook();
    {
      ToolSuiteHandle tools(Basic());
      ThrowIfSdkError(SetSelectedTool(tools, run.tool), "Activate interactive tool");
    }
    SetAnnotatorActive(true, "Enable interactive preview");
    SetTimerActive(true, "Enable interaction lifecycle");
  } catch (const std::exception&) {
    // Undoes whatever part of the activation succeeded and archives the session as failed. The
    // exception then goes on, so that the panel receives the actual cause.
    EndInteraction(Basic(), "failed", "Could not activate native interaction", true);
    throw;
  }
  PostInteractionEvent();
  return BuildInteractionState(false);
}

JsonValue Status(const JsonValue& request, const std::string& sessionId) {
  RequireOnlyKeys(request, "action|sessionId|includeGeometry");
  const bool geometry = OptionalBool(request, "includeGeometry", false);
  InteractionRunState& run = Interaction();
  if (sessionId == run.session.sessionId) {
    // Comes before the state is built, so that this reply already reports the cancellation.
    EndIfEscaped();
    // Polling is what keeps a leased session alive: a panel that stops asking for longer than its
    // lease loses the session at a later timer tick.
    run.session.lastSeen = GetTickCount();
    return BuildInteractionState(geometry);
  }
  const auto found = run.finished.find(sessionId);
  RequireOrThrow(found != run.finished.end(), "Unknown or expired session");
  // A copy, because the archive holds the state with its items and a later request may still ask
  // for them.
  JsonValue state = found->second;
  if (!geometry) state.members.erase("items");
  return state;
}

// Logs instead of throwing, so that ending, updating or re-arming a session is completed even if
// the host refuses the redraw.
void InvalidatePreview() {
  const ASErr error = InvalidateDocumentView(Basic());
  if (error != kNoErr) WriteLogLine(("interactive scene: preview invalidation failed (SDK " + std::to_string(error) + ")").c_str());
}

// Arms a repeating drag for the next region. If the session has already ended, for example through
// Escape, the reply is that ended state and not an error.
JsonValue ResumeDrag(const JsonValue& request) {
  RequireOnlyKeys(request, "action|sessionId|revision");
  InteractionSession& s = Interaction().session;
  RequireOrThrow(s.scene.repeatDrag, "Not a repeating drag session");
  EndIfEscaped();
  if (IsLiveState(s.state)) {
    // The revision ties the request to the region the panel saw. Without updates, "begin" gives
    // revision 1, the press 2 and the release 3; "resumeDrag" with 3 is accepted and makes it 4,
    // and sending 3 again is refused.
    RequireOrThrow(s.state == "regionReady" && AsJsonNumber(RequireMember(request, "revision")) == s.revision,
                   "Gesture is no longer current");
    // Goes back to the scene's starting points, which drops the points confirmed for the previous
    // region.
    s.points = s.scene.points;
    s.step = 0;
    s.snapped = false;
    s.cursorKnown = false;
    s.state = "collecting";
    s.lastSeen = GetTickCount();
    ++s.revision;
    InvalidatePreview();
    PostInteractionEvent();
  }
  return BuildInteractionState(false);
}

// Replaces the items, the snap settings or both during a session, and keeps the confirmed points
// and the step. The new scene, cursor and items are worked out in locals and stored together, so a
// request that fails on the way leaves the session as it was.
JsonValue Update(const JsonValue& request) {
  RequireOnlyKeys(request, "action|sessionId|items|snap");
  InteractionSession& s = Interaction().session;
  // "regionReady" is refused as well: its step equals the number of steps, so there is no step
  // whose constraint could be applied.
  RequireOrThrow(s.state == "collecting", "Session is not collecting points");
  RequireOrThrow(HasMember(request, "items") || HasMember(request, "snap"), "Update requires items or snap");
  RequireOrThrow(GetCurrentDocument(Basic()) == s.document, "Document changed during interaction");
  JsonValue source = s.scene.source;
  for (const char* key : {"items", "snap"}) {
    // A given key replaces its whole value; there is no merging inside it. A request with only
    // "snap" therefore keeps the present items.
    if (HasMember(request, key)) source.members[key] = RequireMember(request, key);
  }
  // The combined scene is parsed again as a whole, so that new items are checked against the steps
  // and points they are used with.
  SceneDefinition scene = ParseSceneDefinition(source);
  ScenePoints points = s.points;
  bool snapped = false;
  if (scene.snap.enabled) ProbeHitTest();
  // The mouse has not moved, but new snap settings can change the effective cursor, so it is
  // worked out again from the stored raw position and Shift.
  if (s.cursorKnown) {
    std::tie(points.cursor, snapped) = SnapCursorToAnchor(Basic(), scene, points, s.step, s.rawCursor, s.shiftHeld);
  }
  std::vector<SceneItem> items = BuildSceneItems(scene, points, s.step, false);
  s.scene = std::move(scene);
  s.points = std::move(points);
  s.snapped = snapped;
  s.items = std::move(items);
  s.lastSeen = GetTickCount();
  ++s.revision;
  InvalidatePreview();
  PostInteractionEvent();
  return BuildInteractionState(false);
}
}  // namespace

bool IsLiveState(const std::string& state) { return state == "collecting" || state == "regionReady"; }

JsonValue BuildInteractionState(bool includeGeometry) {
  const InteractionSession& s = Interaction().session;
  const bool live = IsLiveState(s.state);
  JsonValue state = MakeJsonObject();
  state.members["sessionId"] = MakeJsonString(s.sessionId);
  state.members["state"] = MakeJsonString(s.state);
  state.members["reason"] = MakeJsonString(s.reason);
  state.members["revision"] = MakeJsonNumber(s.revision);
  state.members["step"] = MakeJsonNumber(s.step);
  state.members["created"] = MakeJsonNumber(s.created);
  // While a region waits, the step lies one past the last index, for example 2 with two steps, so
  // the prompt is empty instead of an access out of range.
  const bool prompting = live && s.step >= 0 && static_cast<size_t>(s.step) < s.scene.steps.size();
  state.members["prompt"] = MakeJsonString(prompting ? s.scene.steps[static_cast<size_t>(s.step)].prompt : "");
  JsonValue points = MakeJsonObject();
  for (const auto& [key, point] : s.points.named) points.members[key] = MakeJsonPoint(point);
  state.members["points"] = std::move(points);
  JsonValue snap = MakeJsonObject();
  snap.members["enabled"] = MakeJsonBool(s.scene.snap.enabled);
  snap.members["tolerancePx"] = MakeJsonNumber(s.scene.snap.tolerancePx);
  state.members["snap"] = std::move(snap);
  state.members["snapped"] = MakeJsonBool(live && s.snapped);
  // Left out until the position is known, so that a panel does not take the default point for a
  // real one.
  if (s.cursorKnown) state.members["cursor"] = MakeJsonPoint(s.points.cursor);
  if (includeGeometry) {
    JsonValue items = MakeJsonArray();
    for (const SceneItem& item : s.items) items.items.push_back(SerializeSceneItem(item));
    state.members["items"] = std::move(items);
  }
  return state;
}

void ArchiveFinishedInteraction() {
  InteractionRunState& run = Interaction();
  const std::string& id = run.session.sessionId;
  // An id enters the order once. Archiving it again replaces its state but keeps its place in the
  // queue.
  if (run.finished.count(id) == 0) run.finishedOrder.push_back(id);
  run.finished[id] = BuildInteractionState(true);
  // At most one id is added per call, so removing one is enough: the 33rd pushes out the first.
  // The map entry goes before the list entry, which supplies its key.
  if (run.finishedOrder.size() > kMaxFinishedInteractions) {
    run.finished.erase(run.finishedOrder.front());
    run.finishedOrder.erase(run.finishedOrder.begin());
  }
}

// Works on a best-effort basis: the state is already stored, so a panel that misses the event can
// still read it with "status".
void PostInteractionEvent() {
  if (!Interaction().eventsAvailable) return;
  try {
    // The text is held in a local because the event carries only a pointer to it, which must stay
    // valid during the dispatch.
    const std::string data = SerializeJson(BuildInteractionState(false), 12);
    const int32_t result =
        DispatchPanelEvent(PanelEvent{"com.pexaworks.interactiveScene", 1, "ILST", nullptr, data.c_str()});
    if (result != 0) WriteLogLine("interactive scene: event dispatch failed; status query available");
  } catch (...) {
    WriteLogLine("interactive scene: event dispatch exception; status query available");
  }
}

// True while a repeating drag waits for "resumeDrag" as well, not only while points are being
// taken.
bool IsInteractionCollecting() { return IsLiveState(Interaction().session.state); }
// Keeps answering the last session's id after it has ended, until another one begins.
std::string ActiveInteractionId() { return Interaction().session.sessionId; }
bool IsKnownInteraction(const std::string& sessionId) {
  return sessionId == Interaction().session.sessionId || Interaction().finished.count(sessionId) != 0;
}

// The common end for completion, cancellation and failure. Each cleanup stage catches its own
// errors, so one that fails does not keep the next from running, and the result is archived and
// sent last.
void EndInteraction(SPBasicSuite*, const char* state, const char* reason, bool restoreTool) {
  InteractionRunState& run = Interaction();
  InteractionSession& s = run.session;
  // Set before any host call: the state is no longer live, so tool, timer and notifier callbacks
  // set off by the steps below return without ending the session a second time.
  s.state = state;
  s.reason = reason;
  ++s.revision;
  RemoveEscapeHook();
  try {
    SetAnnotatorActive(false, "Hide interactive annotation");
    InvalidatePreview();
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
  try {
    SetTimerActive(false, "Stop interaction timer");
  } catch (const std::exception& e) {
    WriteLogLine(e.what());
  }
  if (restoreTool && !s.previousTool.empty()) {
    run.restoringTool = true;
    try {
      ToolSuiteHandle tools(Basic());
      AIToolHandle selected = nullptr;
      ThrowIfSdkError(GetSelectedTool(tools, &selected), "Get selected tool");
      // The tool is switched only if the interactive one is still selected, so a tool the user has
      // picked meanwhile stays. Selection is the fallback when the remembered tool cannot be
      // selected.
      if (selected == run.tool && SetSelectedToolByName(tools, s.previousTool.c_str()) != kNoErr) {
        WriteLogLine("Previous tool unavailable; restoring Selection");
        ThrowIfSdkError(SetSelectedToolByName(tools, kHostSelectionToolName), "Restore Selection tool");
      }
    } catch (const std::exception& e) {
      WriteLogLine(e.what());
      // A tool that cannot be restored turns even a completed session into a failed one, with the
      // new reason. The count of created objects stays, so the reply still shows what was
      // committed.
      s.state = "failed";
      s.reason = e.what();
    }
    run.restoringTool = false;
  }
  // Comes after the restore so that the archive and the event carry the final state and reason.
  ArchiveFinishedInteraction();
  PostInteractionEvent();
}

JsonValue HandleInteractiveScene(SPBasicSuite*, const JsonValue& request) {
  const std::string action = AsJsonString(RequireMember(request, "action"));
  if (action == "capabilities") return Capabilities(request);
  RequireOrThrow(Interaction().ready, kUnavailableText);
  const std::string sessionId = RequireSessionId(request);
  // "begin" and "status" are handled before the ownership check: the first brings a new id, and
  // the second may ask for an archived session.
  if (action == "begin") return Begin(request, sessionId);
  if (action == "status") return Status(request, sessionId);
  InteractionSession& s = Interaction().session;
  RequireOrThrow(sessionId == s.sessionId, "Session is not owned by this request");
  if (action == "cancel") {
    RequireOnlyKeys(request, "action|sessionId");
    // Cancelling an ended session is not an error: if the last click completed it just before the
    // request, the panel receives "completed" and its count.
    if (IsLiveState(s.state)) EndInteraction(Basic(), "cancelled", "Cancelled by controller", true);
    return BuildInteractionState(false);
  }
  if (action == "resumeDrag") return ResumeDrag(request);
  if (action == "update") return Update(request);
  throw std::runtime_error("Unknown interaction action");
}

// Wraps the service for a script message: the request text is read and parsed under size limits,
// and the outcome is written as JSON with "type", "msg" and, on success, "data".
ASErr HandleInteractiveSceneSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& reply,
                                     bool& success) {
  JsonValue envelope = MakeJsonObject();
  try {
    RequireOrThrow(message != nullptr, "Missing script message");
    const std::string input = ReadScriptMessageInput(*message, kDefaultJsonMaxBytes);
    JsonValue data = HandleInteractiveScene(basic, JsonParser(input, kDefaultJsonMaxBytes, kDefaultJsonMaxValues).Parse());
    envelope.members["type"] = MakeJsonString("success");
    envelope.members["msg"] = MakeJsonString("");
    envelope.members["data"] = std::move(data);
  } catch (const std::exception& e) {
    // Starts a fresh object so that members set before the exception do not end up in the error
    // reply.
    envelope = MakeJsonObject();
    envelope.members["type"] = MakeJsonString("error");
    envelope.members["msg"] = MakeJsonString(e.what());
    WriteLogLine(e.what());
  } catch (...) {
    envelope = MakeJsonObject();
    envelope.members["type"] = MakeJsonString("error");
    envelope.members["msg"] = MakeJsonString("Native annotation request failed");
    WriteLogLine("interactive request exception");
  }
  reply = SerializeJson(envelope, 12);
  // Set for errors too: the message was handled and has a reply, and the caller tells the outcome
  // from "type".
  success = true;
  return kNoErr;
}

}  // namespace pexa
