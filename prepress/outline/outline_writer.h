// The outline writer's own geometry: the outer contours a Bleed Outline follows.
// CraftOutlineEngine::WriteOutlines (declared with the engine) writes the outlines.
#pragma once
#include "artwork/clip/types.h"

namespace pexa {

// Points or segments per written path: the host counts them in 16 bits.
inline constexpr size_t kMaxOutlinePathSegments = 32767;
// Polygon points over all contours of one write.
inline constexpr size_t kMaxOutlineAnchorsTotal = 2000000;

// The paths united (non-zero) into a tree, and the polygon of each top-level node in tree order:
// holes and whatever lies inside them are dropped. "无法合并出血线外轮廓" when the union fails.
[[nodiscard]] clip::PathsD MergeOuterOutlines(const clip::PathsD& paths);

}  // namespace pexa
