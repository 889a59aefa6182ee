// What the two selection tools keep between host messages: the one Direct Marquee session (from
// a press to its end), the cached preselected reference, the idle selection frame, and the
// registration's annotator, timer, notifiers and keyboard hook. Kept in the tools' record of the
// run (tools/tools_run.h); tests read it through DirectMarquee() (direct_marquee.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "artwork/geometry/box_tree.h"
#include "artwork/geometry/cubic.h"
#include "platform/win32.h"
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_document.h"
#include "tools/marquee/lasso_fence.h"
#include "tools/settings/tool_settings.h"

namespace pexa {

// An object a drag may select, with its outline and the exact box of that outline.
struct MarqueeCandidate {
  AIArtHandle art = nullptr;
  clip::RectD bounds;
  std::vector<CubicBezierVec2> outlines;
  SegmentCache cache;
};

// The object selected before the tool was used; cleared means every field zero.
struct MarqueeReference {
  AIDocumentHandle document = nullptr;
  AIArtHandle art = nullptr;
  uint64_t stamp = 0;
  bool broken = false;
};

// One object Move Selection moves.
struct MoveRecord {
  AIArtHandle art = nullptr;
  uint64_t stamp = 0;  // the art's change stamp at the press
  clip::RectD bounds;
};

// The bounds of the current selection drawn while a tool is idle.
struct SelectionFrame {
  AIDocumentHandle document = nullptr;
  bool stale = true;
  bool hasBounds = false;
  clip::RectD bounds;
};

struct DirectMarqueeSession {
  bool active = false;
  bool dragged = false;
  bool touching = false;
  bool additive = false;
  bool moveMode = false;
  bool pressedOnNothing = false;
  bool moveShift = false;
  double constrainAngle = 0;
  std::vector<MoveRecord> moveObjects;
  clip::RectD moveFrame;
  bool lasso = false;
  double lassoLength = 0;
  std::vector<Vec2> lassoPoints;
  std::vector<Vec2> fencePoints;
  LassoFence fence;
  ToolSettings settings;
  AIArtHandle referenceArt = nullptr;
  std::vector<AIArtHandle> referenceAncestry;
  bool referenceBroken = false;
  AIDocumentHandle document = nullptr;
  AIDocumentViewHandle view = nullptr;
  Vec2 startPoint;
  Vec2 lastPoint;
  Vec2 currentPoint;
  double zoom = 1;
  std::vector<MarqueeCandidate> candidates;
  // The candidates' bounds, built once at the press; each update tests only what it overlaps.
  std::unique_ptr<BoxTree> candidateTree;
  std::vector<int64_t> hits;
  uint64_t startTick = 0;
  std::string error;
};

struct DirectMarqueeState {
  bool toolSelected = false;
  bool ready = false;
  std::string startupError;
  AIAnnotatorHandle annotator = nullptr;
  AITimerHandle timer = nullptr;
  std::vector<AINotifierHandle> notifiers;
  AINotifierHandle aboutToCloseNotifier = nullptr;
  AINotifierHandle beforeIsolationNotifier = nullptr;
  HHOOK keyHook = nullptr;
  bool escapeRequested = false;
  int32_t ePresses = 0;
  DirectMarqueeSession session;
  MarqueeReference reference;
  SelectionFrame frame;
};

}  // namespace pexa
