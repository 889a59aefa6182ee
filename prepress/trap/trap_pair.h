// One stretch of shared boundary along which a trap band is drawn, and the description of each of
// its two ends. Working coordinates of the adjacency stage. Plain records.
#pragma once
#include <cstdint>

#include "artwork/clip/types.h"

namespace pexa {

// How the outlines behave at one end of a shared edge.
struct TrapPairEnd {
  // The `from` outline at the end point: 1 straight on; 2 or 3 inside one of its edges, turning
  // left (2) or right (3) away from the shared edge; 4 a convex vertex; 5 a concave vertex.
  int32_t corner = 1;
  // 1 when a third region touches the end point; else 3 when the turn from the `from` walk to the
  // `to` walk is clockwise, 2 otherwise.
  int32_t side = 2;
  clip::PointD point;     // the edge's end point
  clip::PointD fromWalk;  // `walk` along the `from` outline, away from the shared edge
  clip::PointD toWalk;    // the same along the `to` outline
  double walk = 0;
};

struct TrapPair {
  clip::PathD edge;      // the shared polyline, in the direction of the `from` outline
  int64_t from = 0;      // the region that spreads (for a pullback, the lighter neighbour)
  int64_t to = 0;        // the region the band lies in (for a pullback, the rich black)
  double width = 0;      // band width
  bool closed = false;   // the edge is a loop: its ends lie within 1.6e-5
  bool pullback = false;
  bool blackOnly = false;  // an ordinary band painted with the black plate alone
  TrapPairEnd start;       // at the edge's first point
  TrapPairEnd end;         // at its last point
  int64_t colorIndex = -1;  // -1: the band's colour comes from a region; else a sample's colour
  bool sampled = false;
};

}  // namespace pexa
