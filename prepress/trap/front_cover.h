// What of a region's outline the regions in front of it leave visible: the outline minus the
// front regions' paths under the non-zero rule. Many front paths often lie clear of the outline
// (rings nested around or inside it); they cannot cut it, only cover it whole or not at all, and
// are settled by one winding test instead of a run of the library over them all.
#pragma once
#include "artwork/clip/types.h"

namespace pexa {

// `outline` minus `front` (DifferencePaths); `outline` itself when nothing of `front` reaches it.
// The library's range error passes through.
[[nodiscard]] clip::PathsD SubtractFrontPaths(const clip::PathsD& outline, const clip::PathsD& front);

}  // namespace pexa
