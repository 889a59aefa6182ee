// Drop shadows and outer glows drawn from the alpha of what an art painted: blurred, moved (a
// shadow) and filled with the effect's colour beneath the art.
#pragma once
#include <cairo.h>

#include <vector>

namespace simhost {

struct EffectPaint {
  double dx = 0, dy = 0;  // in the user frame of the art (points, y as the frame has it)
  double radius = 0;      // blur in points
  double r = 0, g = 0, b = 0;
  double opacity = 1;
  bool glow = false;  // spreads the alpha before blurring, so the ring reaches `radius`
};

// Paints `effects` and then `content` (a group of `cr`'s) onto `cr`.
void PaintWithEffects(cairo_t* cr, cairo_pattern_t* content, const std::vector<EffectPaint>& effects);

}  // namespace simhost
