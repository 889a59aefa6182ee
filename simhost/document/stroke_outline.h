// The area a path's stroke paints, as closed outlines: the path flattened, cut into dashes by the
// style's dash array and offset, and each piece covered by its segments, joins (miter within the
// miter limit, else bevel; round; bevel) and caps (butt, round, projecting), united by the
// polygon library under the non-zero rule. Curves are flattened to within 0.01 points; round
// joins and caps are polygons within 0.001 points of their circle and of its area. An unstroked
// style or a path of fewer than two anchors gives no outline.
#pragma once
#include <vector>

#include "simhost/document/art.h"
#include "simhost/document/path_measure.h"

namespace simhost {

// Closed paths of straight segments; holes run opposite to the outlines around them.
std::vector<std::vector<Segment>> StrokeOutline(const std::vector<Segment>& segments, bool closed, const PathStyle& style);

// The signed area of one of those outlines (positive counter-clockwise, y up).
inline double PathArea(const std::vector<Segment>& outline) { return PathArea(outline, true); }

}  // namespace simhost
