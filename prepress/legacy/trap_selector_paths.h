// The records of one run of the older "Trap" selector, the flattening of its candidates and the
// writer of its trap strokes. The writer remembers every path it made, so that a run that fails
// after writing takes them back; it checks the run's deadline before each path.
#pragma once
#include <cstdint>
#include <exception>
#include <vector>

#include "prepress/legacy/legacy_suites.h"
#include "prepress/legacy/trap_selector_geometry.h"
#include "prepress/legacy/trap_selector_options.h"
#include "prepress/trap/trap_deadline.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

using TrapSelectorSuites = LegacySelectorSuites;

// One filled path of the selection, in selection order (groups depth first).
struct TrapCandidate {
  AIArtHandle art = nullptr;
  AIColor color{};
  double density = 0;
  HostRect bounds{};  // in order
  bool closed = false;
};

inline constexpr char kTrapTimeoutText[] = "Trap took too long; select fewer objects and try again";

// Thrown once the run's deadline has passed.
class TrapSelectorTimeout : public std::exception {
 public:
  const char* what() const noexcept override { return kTrapTimeoutText; }
};

// CheckTrapDeadline, answered as this selector's own time-out.
void CheckTrapSelectorDeadline(const TrapDeadline* deadline);

// The polygon of a path: each edge's start anchor and, on a curved edge, k - 1 points between,
// then an open path's last anchor (the host fills an open path as if closed). Empty when the path
// has fewer than 2 segments or cannot be read.
std::vector<TrapPoint> FlattenPathToPolygon(const AIPathSuite* paths, AIArtHandle path);

class TrapStrokeWriter {
 public:
  TrapStrokeWriter(const TrapSelectorSuites& suites, const TrapDeadline* deadline)
      : suites_(suites), deadline_(deadline) {}

  // A new empty path above all art of the current layer, or null when the host made none.
  AIArtHandle NewPath();
  // Sets the segments and the closed flag; a path that takes neither is deleted (false).
  bool SetSegments(AIArtHandle path, const std::vector<AIPathSegment>& segments, bool closed);
  // Sets the style; a path that refuses it is deleted (false); a styled path counts as trapped.
  bool SetStyle(AIArtHandle path, const AIPathStyle& style);
  // Deletes what this run wrote, newest first.
  void TakeBack();

  int32_t Trapped() const { return trapped_; }
  const TrapSelectorSuites& Suites() const { return suites_; }
  const TrapDeadline* Deadline() const { return deadline_; }

 private:
  void Discard(AIArtHandle path);
  TrapSelectorSuites suites_;
  const TrapDeadline* deadline_;
  std::vector<AIArtHandle> written_;
  int32_t trapped_ = 0;
};

// The stroke style of a trap path: no fill; the colour, overprinting, at the width, cap and join.
AIPathStyle TrapStrokeStyle(const AIColor& color, double width, int32_t cap, int32_t join);

// One trap path through the points, each a corner; nothing for fewer than 2 points.
void WriteTrapStroke(TrapStrokeWriter& writer, const std::vector<TrapPoint>& points, bool closed,
                     const AIColor& color, double width, int32_t join);

}  // namespace pexa
