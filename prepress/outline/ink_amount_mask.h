// The ink-amount mask of the tone option: the graded coverage of the artwork, widened outward
// by the outline's offset so that the white ink under the grown edge takes the strength of the
// artwork next to it, becomes the opacity mask of the written outline
// (CraftOutlineEngine::ApplyInkAmountMask).
#pragma once
#include <cstdint>

#include "artwork/geometry/coverage_grid.h"

namespace pexa {

// Gives every empty cell (0) the largest value the grid holds within the square of
// 2 radius + 1 cells around it; covered cells keep their values. Separable and linear in the
// cells whatever the radius. A radius of 0 or less changes nothing; a grid whose value count is
// not width x height (or that has no cells) throws "墨量像素尺寸无效".
void ExtendCoverageGrid(CoverageGrid& grid, int32_t radius);

}  // namespace pexa
