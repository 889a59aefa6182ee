/*
 * Pairs candidates by their boxes and strokes the edges that come near a different colour.
 * MarkBoundsTraps runs first and settles which candidate of a pair carries the trap, its width and
 * its colour; WriteBoundsTraps then tests the edges of the flagged candidates and joins
 * neighbouring hits into open strokes. Both share the index order of the candidate list, so the
 * list must not change between the two calls.
 */
#include "prepress/legacy/trap_selector_bounds.h"

#include <cmath>

#include "core/suites/host_call.h"

namespace pexa {
namespace {

constexpr double kSameAnchor = 1e-6;

// Moves `end` away from `toward` by `distance` along the line through them; no move when the
// two lie on one spot.
void Overshoot(AIPathSegment& end, const AIPathSegment& toward, double distance, bool first) {
  // With the end at (10, 0), the other anchor at (0, 0) and a distance of 2, the end moves to (12,
  // 0). The handle on the outer side moves with it, while the handle facing the run keeps its
  // place and still shapes the curve.
  const double dx = end.p.h - toward.p.h, dy = end.p.v - toward.p.v;
  const double length = std::hypot(dx, dy);
  if (length <= kSameAnchor) return;
  end.p = {end.p.h + dx / length * distance, end.p.v + dy / length * distance};
  if (first) end.in = end.p;
  else end.out = end.p;
}

void WriteRun(TrapStrokeWriter& writer, const TrapCandidate& c, const std::vector<AIPathSegment>& segments, size_t a,
              size_t b, double width, const AIColor& color, const TrapSelectorOptions& options) {
  const size_t n = segments.size();
  std::vector<AIPathSegment> run;
  // Edges a to b need the anchors a to b + 1. The remainder brings the closing edge back to the
  // start: with four anchors, edges 2 to 3 give anchors 2, 3 and 0.
  for (size_t e = a; e <= b + 1; ++e) run.push_back(segments[e % n]);
  const bool overshoot = !c.closed && options.overshootPt > 0;
  if (overshoot && run.size() >= 2) {
    Overshoot(run.front(), run[1], options.overshootPt, true);
    // In a run of two anchors this call sees the front already moved, but along the same line, so
    // the direction is unchanged.
    Overshoot(run.back(), run[run.size() - 2], options.overshootPt, false);
  }
  AIArtHandle path = writer.NewPath();
  if (path == nullptr) return;
  if (!writer.SetSegments(path, run, false)) return;
  // Positions 1 and 2 take half the marked width, so 0.6 becomes 0.3; position 0 keeps it whole.
  const double strokeWidth = options.position == 1 || options.position == 2 ? width / 2 : width;
  (void)writer.SetStyle(path, TrapStrokeStyle(color, strokeWidth, overshoot ? kAIProjectingCap : kAIRoundCap,
                                              options.joinType));
}

}  // namespace

TrapBoundsMarks MarkBoundsTraps(const std::vector<TrapCandidate>& candidates, const TrapSelectorOptions& options,
                                TrapBoundsCounts& counts, const TrapDeadline* deadline) {
  TrapBoundsMarks marks;
  const size_t n = candidates.size();
  marks.flagged.assign(n, 0);
  marks.width.assign(n, 0);
  // The first colour is a mere filler. A flagged candidate gets its own entry below, because the
  // width computed there is above the initial 0.
  marks.color.assign(n, n > 0 ? candidates[0].color : AIColor{});
  const double d = options.distancePt;
  for (size_t i = 0; i < n; ++i) {
    CheckTrapSelectorDeadline(deadline);
    for (size_t j = i + 1; j < n; ++j) {
      const TrapCandidate& a = candidates[i];
      const TrapCandidate& b = candidates[j];
      if (!RectsWithin(a.bounds, b.bounds, d) || TrapColorsEqual(a.color, b.color)) continue;
      // Equal densities count as if the first of the pair were lighter, which keeps the choice
      // fixed by list order.
      const bool darkerOrEqual = b.density >= a.density;
      size_t h;
      AIColor color;
      if (!options.reverse) {
        h = darkerOrEqual ? i : j;
        color = candidates[h].color;
      } else {
        h = darkerOrEqual ? j : i;
        // The reversed case flags the denser candidate but takes the colour of the other one, so
        // in both modes the stroke has the lighter colour and just its carrier changes.
        color = candidates[h == i ? j : i].color;
        ++counts.reversedPairs;
      }
      marks.flagged[h] = 1;
      // Twice the distance, because a centred stroke reaches half its width to either side. With a
      // distance of 0.3 and a closed gap of 0.2 the width is 0.6 + 0.2 = 0.8.
      double width = 2 * d;
      const double gap = RectGap(a.bounds, b.bounds);
      if (options.closeGap && gap > 0 && gap <= options.closeGapPt) {
        width = 2 * d + gap;
        ++counts.closedGaps;
      }
      // A candidate in several pairs keeps the widest stroke and the colour belonging to it; on
      // equal widths the earlier pair wins.
      if (width > marks.width[h]) {
        marks.width[h] = width;
        marks.color[h] = color;
      }
    }
  }
  return marks;
}

// Tests the straight line between two anchors against the boxes of the other candidates, not
// against their outlines. Both flags can be set at once, and WriteBoundsTraps lets needsTrap win.
EdgeContact EdgeTouchesOtherColor(TrapPoint p, TrapPoint q, size_t candidate,
                                  const std::vector<TrapCandidate>& candidates, double distance) {
  EdgeContact contact;
  const TrapCandidate& self = candidates[candidate];
  for (size_t k = 0; k < candidates.size(); ++k) {
    const TrapCandidate& other = candidates[k];
    if (other.art == self.art || !RectsWithin(self.bounds, other.bounds, distance)) continue;
    if (!SegmentNearRect(p, q, other.bounds, distance)) continue;
    if (TrapColorsEqual(self.color, other.color)) contact.sameColor = true;
    else contact.needsTrap = true;
  }
  return contact;
}

void WriteBoundsTraps(TrapStrokeWriter& writer, const std::vector<TrapCandidate>& candidates,
                      const TrapBoundsMarks& marks, const TrapSelectorOptions& options, TrapBoundsCounts& counts) {
  const AIPathSuite* paths = writer.Suites().path;
  for (size_t c = 0; c < candidates.size(); ++c) {
    if (!marks.flagged[c]) continue;
    const TrapCandidate& candidate = candidates[c];
    uint16_t n = 0;
    if (HostCall(paths, &AIPathSuite::GetPathSegmentCount, candidate.art, &n) != kNoErr || n <= 1) continue;
    std::vector<AIPathSegment> segments(n);
    if (HostCall(paths, &AIPathSuite::GetPathSegments, candidate.art, uint16_t{0}, n, segments.data()) != kNoErr)
      continue;
    // An open path has one edge fewer than anchors; n is at least 2 here, so the subtraction
    // cannot wrap.
    const size_t edges = candidate.closed ? n : n - 1u;
    std::vector<size_t> trapped;
    for (size_t e = 0; e < edges; ++e) {
      ++counts.edgesConsidered;
      CheckTrapSelectorDeadline(writer.Deadline());
      const EdgeContact contact =
          EdgeTouchesOtherColor(segments[e].p, segments[(e + 1) % n].p, c, candidates, options.distancePt);
      if (contact.needsTrap) {
        trapped.push_back(e);
        ++counts.edgesTrapped;
      } else if (contact.sameColor) {
        ++counts.edgesSkippedSame;
      } else {
        ++counts.edgesSkippedPaper;
      }
    }
    // Runs of consecutive edges; a run does not wrap from the last edge to edge 0.
    for (size_t r = 0; r < trapped.size();) {
      // Trapped edges 0, 1 and 3 give two strokes, one over edges 0 to 1 and one over edge 3.
      size_t last = r;
      while (last + 1 < trapped.size() && trapped[last + 1] == trapped[last] + 1) ++last;
      WriteRun(writer, candidate, segments, trapped[r], trapped[last], marks.width[c], marks.color[c], options);
      r = last + 1;
    }
  }
}

}  // namespace pexa
