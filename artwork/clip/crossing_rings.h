// Arranges the rings of a boolean result as Clipper2 gives them. Rings that run along the same
// edge (or part of one) both ways, which the library leaves apart, become one ring. Where the
// outline crosses itself (two filled wedges opposite each other, four edges) the filled wedges
// are kept apart, so that an outer polygon and a hole, or two holes, touching there come out as
// one ring, and two outer pieces as two; but where the unfilled wedge that the sweep (from the
// largest y down) reaches first is closed off at that point, that pocket is a ring of its own.
// Before that, an operand that goes on through the point decides, as the sweep carries one edge
// on through a point it only touches: a ring coming in along an operand's edge goes on along the
// same path (straight on inside an edge, to the next edge at a vertex), unless another operand
// crosses it there, one turning back there lies around another, or two of the ring edges there
// run along each other. At a horizontal run of the operands the order in which the sweep meets
// things there counts: paths ending at the point from below first, then runs the path reaches
// from below, then paths beginning there, then runs beginning there; a run takes the edges it
// is swept across (a path going on through the point, or beginning there before it) across, and
// no path whose edges are taken across carries. Vertices where more edges meet keep the rings as
// they are. Along a horizontal edge of the
// operands the sweep runs from one end to the other, so a horizontal spoke pointing back to that
// end counts as swept before the crossing (without the operands, as swept after it). The rings
// must have their filled side on the left (outer polygons positive). No ring of fewer than three
// vertices comes out. With `touches` (from PutTouchesIntoEdges) every vertex lying inside an
// edge has already been put into it, so that rings sharing part of an edge share it whole, and
// rings are joined only where an edge may run along another. Never fails; used inside
// artwork/clip only.
#pragma once
#include <vector>

#include "artwork/clip/touching_edges.h"
#include "artwork/clip/types.h"

namespace clip::bridge {

Paths64 ArrangeRings(const Paths64& rings, const std::vector<const Paths64*>& operands = {},
                     const Touches* touches = nullptr);

}  // namespace clip::bridge
