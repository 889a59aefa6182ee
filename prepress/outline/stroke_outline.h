// The dash walk of a stroke outline: a polyline cut into the dashes of the host's dash array and
// offset, as the stroke paints them. CraftOutlineEngine::OutlineStroke inflates the pieces.
#pragma once
#include <cstdint>
#include <span>

#include "artwork/clip/types.h"

namespace pexa {

// More dashes than this along one path refuse the stroke before it is walked.
inline constexpr double kMaxDashPieces = 2000000;

struct DashedStroke {
  // Open pieces, each drawn with the stroke's caps; a piece of one point is a dot.
  clip::PathsD pieces;
  // A closed path that its first dash covers whole: pieces holds it as one closed ring, which
  // takes the stroke's join where the path starts instead of two caps.
  bool ring = false;
};

// Cuts the polyline (closed: its closing edge too) with the dash lengths (even positions
// dashes, odd ones gaps; an odd count repeats the list) starting `offset` into the pattern.
// Length-0 dashes become dots when `dots` (a cap that is not butt). Throws "虚线长度无效" for a
// length that is not finite or below 0, "虚线的线段和间隔不能全为零" for a pattern of no length,
// and "描边虚线过密，请先扩展描边后再生成" when the pattern lays more than kMaxDashPieces dashes
// (drawn or not) along the path.
DashedStroke WalkDashes(const clip::PathD& polyline, bool closed, std::span<const double> lengths, double offset,
                        bool dots);

}  // namespace pexa
