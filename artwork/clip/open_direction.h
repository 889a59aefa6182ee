// The library hands the pieces of clipped open paths out in either direction (a horizontal piece
// comes back reversed whichever way its subject runs); Clipper2 keeps each in its subject's
// direction, and callers rely on that. Used inside artwork/clip only; never fails.
#pragma once
#include "artwork/clip/types.h"

namespace clip::bridge {

// Reverses each piece that runs against the open subject it was cut from. A piece is matched by
// its first edges: the subject edges that hold both of an edge's points (within the grid's
// rounding of cut points) tell its direction; a piece that no edge tells apart stays as it is.
void OrientOpenPieces(const Paths64& subjects, Paths64& pieces);

}  // namespace clip::bridge
