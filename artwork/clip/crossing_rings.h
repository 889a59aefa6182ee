// Decides how the rings of a boolean result pass through the points where their outline crosses
// itself (two filled wedges opposite each other, four edges), as Clipper2 gives them: the filled
// wedges are kept apart, so that an outer polygon and a hole, or two holes, touching there come
// out as one ring, and two outer pieces as two; but where the unfilled wedge that the sweep (from
// the largest y down) reaches first is closed off at that point, that pocket is a ring of its
// own. Vertices where more edges meet keep the rings as they are. The rings must have their
// filled side on the left (outer polygons positive). Never fails; used inside artwork/clip only.
#pragma once
#include "artwork/clip/types.h"

namespace clip::bridge {

Paths64 PairRingsAtCrossings(const Paths64& rings);

}  // namespace clip::bridge
