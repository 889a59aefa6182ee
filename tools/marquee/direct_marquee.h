// The Direct Marquee machinery both selection tools run: a press opens the one session, drag
// updates recompute its hits, polls read the keyboard hook's E and Esc, the lifecycle timer and
// the marquee notifiers end it. Everything runs on the host's UI thread. The functions here throw
// runtime errors with the user's message; the tool-message handler turns an escaping one into
// FailDirectMarquee (one "directMarquee" error), so no hook or active timer is left behind.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/geometry/primitives.h"
#include "platform/win32.h"
#include "sdk/ai_messages.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/suites/suite_ref.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_art.h"
#include "tools/marquee/marquee_state.h"

namespace pexa {

// The tools' marquee record of this run.
DirectMarqueeState& MarqueeState();
inline const DirectMarqueeState& DirectMarquee() { return MarqueeState(); }

void StartDirectMarquee(const AIToolMessage& message, bool isLasso);
void UpdateDirectMarquee(Vec2 point);
bool PollDirectMarquee();
void CommitDirectMarquee();
// Ends a session without selecting; never throws.
void StopDirectMarquee();
void FailDirectMarquee(const std::string& text);
void ResetSelectionFrame(bool forCurrentDocument);
// Invalidates the whole view (null: the selection document's first view) grown by 64 pixels.
void RefreshDirectMarqueePreview(AIDocumentViewHandle view);
LRESULT WINAPI DirectMarqueeKeyHook(int code, WPARAM wParam, LPARAM lParam);
void SetCrosshairCursor();

// Candidates and hit rules.
void GatherMarqueeCandidates();
AIArtHandle HitTestSelectionGesture(Vec2 point);
bool IsSomeArtSelected();
bool IsInsideFullySelectedArt(const AIArtSuite* artSuite, AIArtHandle art);
clip::RectD ReadMarqueeBounds(const AIArtSuite* artSuite, AIArtHandle art);
// Only the art's own lock, hide and guide state.
bool IsMarqueeEligible(const AIArtSuite* artSuite, const PathSuiteRef& paths, AIArtHandle art);
// The clipping path of a clipping group, else null.
AIArtHandle ReadClippingPath(const AIArtSuite* artSuite, AIArtHandle art);
// The art's outline as cubics: paths by their segments, a clipping group by its clipping path,
// groups and compound paths by their members, any other art by its bounds' four edges.
void ReadArtOutlines(const AIArtSuite* artSuite, const PathSuiteRef& paths, AIArtHandle art,
                     std::vector<CubicBezierVec2>& out, int depth);
// Whether everything inside is eligible.
bool ReadClippingGroupContents(const AIArtSuite* artSuite, const PathSuiteRef& paths, AIArtHandle art, int depth);

// The release of a drag: the hits become the selection, verified, or the selection before.
// RestoreSelectionStates puts a captured selection back (also Selection Batch's).
void RequireSelectableForTool(const AIArtSuite* artSuite, const PathSuiteRef& paths, AIArtHandle art,
                              bool compoundChildrenAllowed);
void RestoreSelectionStates(SelectionSuites& suites, const PathSuiteRef& paths,
                            const std::vector<SelectedArtState>& states);

// The preselected reference.
void ClearMarqueeReference();
void ReadMarqueeReference();
bool ValidateMarqueeReference();
void RefreshMarqueeReference();

// Move Selection: the preparation at a press on a fully selected object, the Shift-constrained
// target and the release.
void PrepareMoveSelection();
Vec2 ConstrainMoveDelta(Vec2 start, Vec2 point, double angle);
void CommitMoveSelection();
// The whole selected objects, each once (none inside another). Strict (`partial` null): a partly
// selected path throws; else it sets *partial.
std::vector<AIArtHandle> ReadWholeSelectedObjects(SelectionSuites& suites, bool* partial);

// Drawing: a colour "#RRGGBB" (either case) as the drawer's 16-bit channels, and the size filter's
// part of the status text.
bool ParseHexColor16(std::string_view text, AIRGBColor& out);
AIRGBColor ParseDrawingColor(std::string_view text);
std::string SizeFilterLabel(const ToolSettings& settings, bool english);

}  // namespace pexa
