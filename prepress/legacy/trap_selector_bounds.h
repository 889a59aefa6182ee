// The "bounds" algorithm of the older "Trap" selector: candidates paired by their boxes, the
// lighter one of each differently coloured pair flagged, and the runs of its edges that come
// near another colour stroked along its own anchors. Host failures skip what they concern; only
// the deadline ends it (TrapSelectorTimeout).
#pragma once
#include <cstdint>
#include <vector>

#include "prepress/legacy/trap_selector_paths.h"

namespace pexa {

struct TrapBoundsCounts {
  int32_t edgesConsidered = 0;
  int32_t edgesTrapped = 0;
  int32_t edgesSkippedSame = 0;
  int32_t edgesSkippedPaper = 0;
  int32_t reversedPairs = 0;
  int32_t closedGaps = 0;
};

// Which candidates take a trap, with the width and colour each takes.
struct TrapBoundsMarks {
  std::vector<uint8_t> flagged;
  std::vector<double> width;
  std::vector<AIColor> color;
};

struct EdgeContact {
  bool needsTrap = false;
  bool sameColor = false;
};

TrapBoundsMarks MarkBoundsTraps(const std::vector<TrapCandidate>& candidates, const TrapSelectorOptions& options,
                                TrapBoundsCounts& counts, const TrapDeadline* deadline);

EdgeContact EdgeTouchesOtherColor(TrapPoint p, TrapPoint q, size_t candidate,
                                  const std::vector<TrapCandidate>& candidates, double distance);

// Writes the strokes of the flagged candidates into the current layer.
void WriteBoundsTraps(TrapStrokeWriter& writer, const std::vector<TrapCandidate>& candidates,
                      const TrapBoundsMarks& marks, const TrapSelectorOptions& options, TrapBoundsCounts& counts);

}  // namespace pexa
