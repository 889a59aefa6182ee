// What the tools folder offers the other folders and plugin/: the selection tools and their
// direct marquee, interactive scenes, the live-scene group, the overlay, the invalidation of the
// document view, and the entry points of their selectors. Codes are the host's; nothing throws
// but the two services and the scene parser that say so.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "sdk/ai_messages.h"
#include "tools/scene/scene_expressions.h"

namespace pexa {

// The tools' part of a run of the plug-in, held by the run object of plugin/ (see
// core/run_slot.h): while it lives, the tools' record (tools/tools_run.h) is this run's own. It
// begins the record fresh and, when it ends, leaves a fresh one for messages with no run.
class ToolsRunPart {
 public:
  ToolsRunPart();
  ~ToolsRunPart();
  ToolsRunPart(const ToolsRunPart&) = delete;
  ToolsRunPart& operator=(const ToolsRunPart&) = delete;
};

// Selection tools (marquee and lasso): false when the message is not for one of them; true once
// handled.
bool HandleSelectionToolMessage(const char* selector, AIToolMessage* message);
// The selection tools' settings dialog; throws "Could not open marquee settings dialog" where it
// cannot open.
void OpenToolSettingsDialog(bool lasso);

// The direct marquee of the selection tools: its annotator (null until registered), timer
// (false when the message's timer is not its own), notifiers and annotation.
AIAnnotatorHandle DirectMarqueeAnnotator();
bool OnDirectMarqueeTimer(AITimerMessage* message);
void OnDirectMarqueeNotifier(AINotifierMessage* message);
ASErr DrawDirectMarqueeAnnotation(AIAnnotatorMessage* message);
ASErr InvalidateDirectMarqueeAnnotation(AIAnnotatorMessage* message);
// Start-up step of the native services: settings, annotator, timer and notifiers; never throws.
void RegisterDirectMarquee();
bool DirectMarqueeReady();
// Why the direct marquee is not ready; empty when it is or never started.
const std::string& DirectMarqueeFailureText();
// Forgets the cached marquee and stops a running one; called when the native UI is torn down.
void ResetDirectMarquee();

// Interactive scenes. The start-up step logs its own failures and never fails towards the
// caller, and loads the host's panel-event library; with a null basic suite the shut-down step
// tears down only what needs no host suite, and unloads the panel-event library either way.
void StartInteractiveScenes(SPBasicSuite* basic, SPPluginRef plugin);
void StopInteractiveScenes(SPBasicSuite* basic);
bool InteractiveScenesAvailable();
// Why the interactive scenes did not start; empty when they did or never ran.
const std::string& InteractiveSceneFailureText();
// The interactive annotator; null until registered.
AIAnnotatorHandle InteractiveAnnotator();
// True while the interaction collects input.
bool IsInteractionCollecting();
// The active interaction's session id ("" when none), and whether a session id is the active
// interaction or one of the ended ones still kept.
std::string ActiveInteractionId();
bool IsKnownInteraction(const std::string& sessionId);
// Ends the active interaction with a state and a reason.
void EndInteraction(SPBasicSuite* basic, const char* state, const char* reason, bool restoreTool);
// The Interactive Scene service and the "Live Object" native service; both throw runtime errors
// with the panel's message.
JsonValue HandleInteractiveScene(SPBasicSuite* basic, const JsonValue& request);
// The selector "Interactive Scene": always answers 0 and success; the envelope says what happened.
ASErr HandleInteractiveSceneSelector(SPBasicSuite* basic, AIScriptMessage* message, std::string& reply, bool& success);
JsonValue HandleLiveObject(const JsonValue& request);
ASErr HandleInteractiveToolEvent(SPBasicSuite* basic, const char* selector, AIToolMessage* message);
ASErr OnInteractionTimer(SPBasicSuite* basic, AITimerMessage* message);
ASErr OnInteractionNotifier(SPBasicSuite* basic, AINotifierMessage* message);
ASErr DrawInteractionAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);

// Plugin-group messages of the live-scene group that holds live objects; 0 for selectors and
// groups that are not ours.
ASErr HandleLiveSceneGroupMessage(const char* selector, AIPluginGroupMessage* message);
// Start-up step of the native services: registers the live-scene plugin group; never throws.
void RegisterLiveSceneGroup();
bool LiveObjectsAvailable();
// Why the group did not register; empty when it did or never ran.
const std::string& LiveObjectStartupError();

// The overlay: adds its annotator once (the first nonzero host code, else 0), draws and
// invalidates it.
ASErr RegisterOverlayAnnotator(SPBasicSuite* basic, SPPluginRef plugin);
ASErr DrawOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);
ASErr InvalidateOverlayAnnotation(SPBasicSuite* basic, AIAnnotatorMessage* message);
// "Show Overlay" and "Clear Overlay": the plain envelope's text in `text`, the host's code of a
// failed switch or invalidation returned.
ASErr HandleShowOverlay(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleClearOverlay(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// Invalidation of the current document view, shared by the annotations: the first failing host
// code, else 0.
ASErr InvalidateDocumentView(SPBasicSuite* basic);

// "Selection Batch" keeps saved selections; emptying their table cannot fail. Its selector's
// handler answers 0 on every path, the failure text in `reply` with success false. The scenes'
// selector is not built yet: its row carries no handler.
void ClearSelectionBatchSnapshots();
ASErr HandleSelectionBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& reply, bool& success);

// One point the user supplies: the key it is stored under, the prompt shown while it is current,
// the earlier step its constraint starts from, "free", "axis" or "angle", and the angle increment.
struct SceneStep {
  std::string key;
  std::string prompt = "Click to confirm";
  std::string base;
  std::string constraint = "free";
  double angleStep = 45;
};
struct SnapSettings {
  bool enabled = false;
  double tolerancePx = 8.0;
};
// A scene definition a panel hands over: the object as received (its items are always built from
// it), its steps, commit mode ("artwork" or "data"), name, initial points, snapping and drag
// options. Parsing throws the first violation's message, the test build of its items included.
struct SceneDefinition {
  JsonValue source;
  std::vector<SceneStep> steps;
  std::string mode;
  std::string name;
  ScenePoints points;
  SnapSettings snap;
  bool drag = false;
  bool repeatDrag = false;
};
SceneDefinition ParseSceneDefinition(const JsonValue& definition);

// How an Interactive Scene commit with a live-object model creates the object: plugin/ installs
// the live-scene group's creator at start-up once the group registered, and removes it at stop.
// The hook answers the count of result objects created; it throws the panel's message.
using LiveObjectCreationHook = int (*)(SPBasicSuite* basic, const SceneDefinition& definition,
                                       const ScenePoints& points, const JsonValue& model);
void SetLiveObjectCreationHook(LiveObjectCreationHook hook);  // null removes it
// The live-scene group's creator: a new live object of the scene, points and model.
int CreateLiveObjectHook(SPBasicSuite* basic, const SceneDefinition& definition, const ScenePoints& points,
                         const JsonValue& model);

}  // namespace pexa
