// Mouse events of the interactive tool: a click scene confirms a point per release, a drag scene
// its first point on the press at step 0 and its second on the release; the last point commits
// or, for a repeating drag, waits to be re-armed.
#include "tools/interactive/interaction_input.h"

#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include "artwork/art/documents.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "platform/win32.h"
#include "sdk/suites/ai_hit_test.h"
#include "tools/hit_reference.h"
#include "tools/interactive/interaction_preview.h"
#include "tools/interactive/interaction_session.h"
#include "tools/interactive/scene_commit.h"
#include "tools/interactive/step_constraint.h"
#include "tools/marquee/direct_marquee.h"
#include "tools/scene/scene_items.h"

namespace pexa {
namespace {

// The largest distance the step's constraint may move an anchor before SnapCursorToAnchor refuses
// it. It is above zero so that floating-point rounding in the constraint does not reject an anchor
// that lies on it.
constexpr double kOnConstraint = 1e-5;

// The high bit of GetKeyState is "down now"; the low bit is a toggle and must stay masked out.
bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A confirmed point, then the next step, a re-armable region or the end.
void ConfirmPoint(SPBasicSuite* basic, bool shift) {
  InteractionSession& s = Interaction().session;
  // Stores the effective cursor, after constraint and snapping, and not the raw mouse position.
  // The step index must still be inside the scene's steps, so callers move the cursor first and
  // confirm second.
  s.points.named[s.scene.steps[static_cast<size_t>(s.step)].key] = s.points.cursor;
  ++s.step;
  ++s.revision;
  if (static_cast<size_t>(s.step) < s.scene.steps.size()) {
    // The cursor, the snap and the items follow the next step's base and constraint at once.
    UpdateInteractionCursor(basic, s.rawCursor, shift);
    PostInteractionEvent();
    return;
  }
  if (s.scene.repeatDrag) {
    // The step now equals the number of steps, and "regionReady" still counts as live, so the
    // timer, the notifiers and Escape keep watching. Clearing cursorKnown stops the annotator from
    // drawing until a mouse event follows "resumeDrag".
    s.state = "regionReady";
    s.cursorKnown = false;
    s.items.clear();
    InvalidateInteractionPreview(basic);
    PostInteractionEvent();
    return;
  }
  // Built again because the last point has just been stored and the step has moved past the end;
  // the items left by the last cursor move lack both.
  s.items = BuildSceneItems(s.scene, s.points, s.step, false);
  // "committing" is not a live state, so tool, timer, notifier and draw callbacks that arrive
  // during the commit return at once, and a new "begin" is refused. A throw from the commit
  // reaches HandleInteractiveToolEvent, which ends the session as failed.
  s.state = "committing";
  s.created = s.scene.mode == "artwork" ? CommitSceneToArtwork(basic) : 0;
  EndInteraction(basic, "completed", "", true);
}

void HandleMouse(SPBasicSuite* basic, std::string_view selector, const AIToolMessage& message) {
  InteractionRunState& run = Interaction();
  InteractionSession& s = run.session;
  const bool drag = s.scene.drag;
  if (drag) {
    // A drag looks at the Escape flag on each mouse event, so a release that comes before the next
    // timer tick cannot confirm a point after Escape.
    if (run.escapePressed) {
      EndInteraction(basic, "cancelled", "Escape", true);
      return;
    }
    if (selector == "AI Track Cursor" || selector == "AI Mouse Down" || selector == "AI Mouse Drag") {
      SetCrosshairCursor();
    }
    if (s.state == "regionReady") return;  // the gesture waits for "resumeDrag"
  }
  // In a drag the press at step 0 confirms the first point and makes the step 1; the release then
  // matches step 1 and confirms the second. A release while the step is still 0 confirms nothing.
  // A click scene ignores the press and confirms on release.
  const bool startDrag = drag && selector == "AI Mouse Down" && s.step == 0;
  if (!startDrag && selector != "AI Track Cursor" && selector != "AI Mouse Drag" && selector != "AI Mouse Up") return;
  const bool shift = ShiftDown();
  // Must come before ConfirmPoint, which stores the session's cursor: the confirmed point is then
  // the one under this event and not the one from the previous move.
  UpdateInteractionCursor(basic, ScenePoint{message.cursor.h, message.cursor.v}, shift);
  if (startDrag || (selector == "AI Mouse Up" && (!drag || s.step == 1))) ConfirmPoint(basic, shift);
}

}  // namespace

std::pair<ScenePoint, bool> SnapCursorToAnchor(SPBasicSuite* basic, const SceneDefinition& scene,
                                               const ScenePoints& points, int stepIndex, ScenePoint raw, bool shift) {
  const SceneStep& step = scene.steps[static_cast<size_t>(stepIndex)];
  const ScenePoint constrained = ApplyStepConstraint(step, points, raw, shift);
  if (!scene.snap.enabled) return {constrained, false};
  ScopedSuite suite(basic, kAIHitTestSuite, kAIHitTestSuiteVersion);
  const AIHitTestSuite* hits = suite.As<AIHitTestSuite>();
  HitReference reference(hits);
  const AIRealPoint at{raw.x, raw.y};
  // The test is made at the raw position, because the user aims at the anchor itself; the
  // constrained point may lie well away from the mouse.
  ThrowIfSdkError(HostCall(hits, &AIHitTestSuite::HitTestEx, static_cast<AIArtHandle>(nullptr), &at,
                           int32_t{kAIHitRequestPathParts}, scene.snap.tolerancePx, &reference.hit),
                  "Hit test annotation anchor");
  if (reference.hit == nullptr) return {constrained, false};
  AIToolHitData data{};
  ThrowIfSdkError(HostCall(hits, &AIHitTestSuite::GetHitData, reference.hit, &data), "Read annotation anchor hit");
  if (!data.hit || data.type != kAIHitAnchorType) return {constrained, false};
  const ScenePoint anchor{data.point.h, data.point.v};
  // The constraint is applied to the anchor as a test. If it would move an anchor at (50, 100.2)
  // to (50, 100), the distance 0.2 exceeds 1e-5 and the constrained cursor is used instead.
  const ScenePoint onStep = ApplyStepConstraint(step, points, anchor, shift);
  if (ScenePointLength(onStep - anchor) > kOnConstraint) return {constrained, false};
  return {anchor, true};
}

void UpdateInteractionCursor(SPBasicSuite* basic, ScenePoint raw, bool shift) {
  InteractionSession& s = Interaction().session;
  // The points are artwork coordinates of the document the session began in, so nothing is changed
  // once another one is current.
  RequireOrThrow(GetCurrentDocument(basic) == s.document, "Document changed during interaction");
  const auto [cursor, snapped] = SnapCursorToAnchor(basic, s.scene, s.points, s.step, raw, shift);
  s.points.cursor = cursor;
  s.snapped = snapped;
  // The raw position and Shift are kept so that the next step, or an "update" request, can work
  // out the cursor again without a mouse move.
  s.rawCursor = raw;
  s.shiftHeld = shift;
  s.cursorKnown = true;
  s.items = BuildSceneItems(s.scene, s.points, s.step, false);
  InvalidateInteractionPreview(basic);
}

ASErr HandleInteractiveToolEvent(SPBasicSuite* basic, const char* selector, AIToolMessage* message) {
  InteractionRunState& run = Interaction();
  InteractionSession& s = run.session;
  if (message == nullptr || selector == nullptr || run.tool == nullptr || message->tool != run.tool ||
      !IsLiveState(s.state))
    return kNoErr;
  // A failed preview drawing leaves its text here, and the session is ended from this event or
  // from the timer, whichever comes first.
  if (!s.pendingError.empty()) {
    const std::string error = s.pendingError;
    EndInteraction(basic, "failed", error.c_str(), true);
    return kNoErr;
  }
  const std::string_view name(selector);
  if (name == "AI Deselect") {
    // The flag keeps a tool change made by EndInteraction itself from counting as the user's. When
    // the user did change tools, the previous tool is not restored, since that would undo the
    // choice.
    if (!run.restoringTool) EndInteraction(basic, "cancelled", "Tool changed", false);
    return kNoErr;
  }
  try {
    HandleMouse(basic, name, *message);
  } catch (const std::exception& e) {
    // Exceptions stop here and become a failed session; the host receives kNoErr either way.
    WriteLogLine(e.what());
    EndInteraction(basic, "failed", e.what(), true);
  } catch (...) {
    WriteLogLine("interactive tool failed");
    EndInteraction(basic, "failed", "Native interaction failed", true);
  }
  return kNoErr;
}

}  // namespace pexa
