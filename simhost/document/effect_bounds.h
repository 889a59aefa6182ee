// How far live effects reach beyond the art they belong to: a drop shadow's offset box grown by
// its blur, an outer glow's reach. A feather only softens edges inside the art.
#pragma once
#include <optional>

#include "simhost/document/bounds.h"

namespace simhost {

// The art's bounds with what the effects of it and of everything in it add; absent as ArtBounds.
std::optional<Rect> BoundsWithEffects(const Document& doc, ArtId id, const BoundsOptions& options);

// The box one effect list paints around `r`, `r` included.
Rect EffectReach(const Rect& r, const std::vector<LiveEffect>& effects);

}  // namespace simhost
