/*
 * Forwards calls to tool features through one table of function pointers, so callers such as the
 * shortcut context check need not know whether a feature is installed. SetToolHooks fills the
 * table and ClearToolHooks resets it; each wrapper tests its own entry at the time of the call.
 * With no entry, notifications do nothing, queries answer false or an empty string, and the three
 * calls that must produce a scene or live-object result throw.
 */
#include "host_services/tool_hooks.h"

#include <stdexcept>

#include "core/dispatch/script_selector.h"
#include "host_services/services.h"

namespace pexa {
namespace {

ToolHooks hooks;
// The failure-text functions return a reference, so the empty answer needs an object that outlives
// the call; a temporary would leave the reference dangling.
const std::string kNoReason;

[[noreturn]] void ThrowNotAvailable() { throw std::runtime_error(kNotAvailableText); }

}  // namespace

// Replaces the whole table. Entries missing from the new set are not kept from the old one.
void SetToolHooks(const ToolHooks& set) { hooks = set; }
void ClearToolHooks() { hooks = ToolHooks{}; }

namespace tool_hooks {

void RegisterLiveSceneGroup() {
  if (hooks.registerLiveSceneGroup != nullptr) hooks.registerLiveSceneGroup();
}
void RegisterDirectMarquee() {
  if (hooks.registerDirectMarquee != nullptr) hooks.registerDirectMarquee();
}
void ResetDirectMarquee() {
  if (hooks.resetDirectMarquee != nullptr) hooks.resetDirectMarquee();
}
void ClearSelectionBatchSnapshots() {
  if (hooks.clearSelectionBatchSnapshots != nullptr) hooks.clearSelectionBatchSnapshots();
}

// An absent hook reads as not ready, and the pointer test comes first so that null is never
// called.
bool DirectMarqueeReady() { return hooks.directMarqueeReady != nullptr && hooks.directMarqueeReady(); }
const std::string& DirectMarqueeFailureText() {
  return hooks.directMarqueeFailureText != nullptr ? hooks.directMarqueeFailureText() : kNoReason;
}
bool LiveObjectsAvailable() { return hooks.liveObjectsAvailable != nullptr && hooks.liveObjectsAvailable(); }
const std::string& LiveObjectFailureText() {
  return hooks.liveObjectFailureText != nullptr ? hooks.liveObjectFailureText() : kNoReason;
}
bool InteractiveScenesAvailable() {
  return hooks.interactiveScenesAvailable != nullptr && hooks.interactiveScenesAvailable();
}
const std::string& InteractiveSceneFailureText() {
  return hooks.interactiveSceneFailureText != nullptr ? hooks.interactiveSceneFailureText() : kNoReason;
}

// Without the hook no interaction counts as collecting, so this check alone does not hold back
// shortcuts.
bool IsInteractionCollecting() { return hooks.isInteractionCollecting != nullptr && hooks.isInteractionCollecting(); }
std::string ActiveInteractionId() {
  return hooks.activeInteractionId != nullptr ? hooks.activeInteractionId() : std::string();
}
bool IsKnownInteraction(const std::string& sessionId) {
  return hooks.isKnownInteraction != nullptr && hooks.isKnownInteraction(sessionId);
}
void EndInteraction(SPBasicSuite* basic, const char* state, const char* reason, bool restoreTool) {
  if (hooks.endInteraction != nullptr) hooks.endInteraction(basic, state, reason, restoreTool);
}
JsonValue HandleInteractiveScene(SPBasicSuite* basic, const JsonValue& request) {
  // There is no neutral result to return here, so a missing hook is reported as an error the
  // caller can pass on.
  if (hooks.handleInteractiveScene == nullptr) ThrowNotAvailable();
  return hooks.handleInteractiveScene(basic, request);
}
std::string SceneCommitMode(const JsonValue& definition) {
  if (hooks.sceneCommitMode == nullptr) ThrowNotAvailable();
  return hooks.sceneCommitMode(definition);
}
JsonValue HandleLiveObject(const JsonValue& request) {
  if (hooks.handleLiveObject == nullptr) ThrowNotAvailable();
  return hooks.handleLiveObject(request);
}

}  // namespace tool_hooks
}  // namespace pexa
