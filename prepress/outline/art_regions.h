// The colour test of the underbase selection walk that needs no engine: whether a colour puts
// visible ink on the page. CraftOutlineEngine::CollectArtRegions and PassesInkFilter (declared
// with the engine) use it.
#pragma once
#include "artwork/craft/art_snapshot.h"

namespace pexa {

// A spot colour below 0.01 % tint; else by model (a spot colour by its definition's): CMYK
// summing below 0.1 %, RGB above 254.8 on every channel, gray below 0.01 %, Lab lighter than
// 99.9 with |a| + |b| below 0.1. Every other kind carries ink.
[[nodiscard]] bool IsBlankColor(const PaintColor& color);

}  // namespace pexa
