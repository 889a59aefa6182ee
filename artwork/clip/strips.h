// Vertical strips that a boolean's input can be cut into, so that the library sweeps several
// short scan lines instead of one long one. Each path is cut where it crosses the lines between
// strips, keeping its windings inside each strip; the strips' answers meet along the lines,
// where the ring arrangement joins them, and the points the cuts put on the lines then go.
// Used inside artwork/clip only.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/clip/types.h"

namespace clip::bridge {

// The lines (x, in increasing order) to cut the input at, or none: the sweep's time grows with
// the edges a scan line meets times the scan lines, which strips cut down only where the edges
// are short against a strip's width; a small input, or one of long edges, is left whole. No
// vertex of the input lies on a line.
std::vector<int64_t> StripCuts(const Paths64& subjects, const Paths64& clips);

// The part of the closed paths between lines `left` and `right` (none there: INT64_MIN or
// INT64_MAX). Where an edge crosses a line it is cut at the same point whichever strip asks,
// so that the strips on either side agree along it.
Paths64 PathsInStrip(const Paths64& paths, int64_t left, int64_t right);

// Joins the strips' rings along the lines: every edge on a line that another runs along the
// other way (the strips on either side are both filled there) goes with it, and the rings on
// either side carry on into each other. The edges on the lines must already be split where
// another's end lies inside them (as PutTouchesIntoEdges leaves them).
void JoinAcrossCuts(Paths64& rings, const std::vector<int64_t>& cuts);

// Takes out of the rings the vertices on the lines that they pass straight across (one
// neighbour on each side of the line): the points where the strips' rings were joined.
void RemoveCutPoints(Paths64& rings, const std::vector<int64_t>& cuts);

}  // namespace clip::bridge
