// The tidy of the white craft's traced outlines (artwork coordinates): specks smaller than the
// white quality's minimum area are dropped unless they are long and thin, and each remaining
// contour is smoothed by the quality's smoothing length, never more than its own width allows,
// kept unsmoothed when smoothing would change its area by more than a fifth, and rebuilt from
// smooth curve pieces flattened again. Stair steps and specks of the pixels go; corners stay.
//
// Throws CollectUnionTree's "铺底轮廓整理失败" and FlattenCubic's "铺底曲线过于复杂，请分批处理";
// contours without length or width pass through unchanged.
#pragma once
#include "artwork/clip/types.h"

namespace pexa {

// mm: one millimetre in artwork units; arcTolerance: the flattening tolerance in artwork units;
// knockout: the contours are an object's opaque knockout, whose specks all count; smoothing
// (0 to 1) and minArea (square millimetres, 0 to 10): the white quality's options. Returns a
// non-zero union.
clip::PathsD TidyWhiteOutline(const clip::PathsD& contours, double mm, double arcTolerance, bool knockout,
                              double smoothing, double minArea);

}  // namespace pexa
