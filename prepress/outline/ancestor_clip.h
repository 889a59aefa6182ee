// What a Bleed Outline target inherits from its containers: the clipping area of its clip-group
// ancestors, after refusing containers that would make the outline wrong (hidden, locked,
// transparent or otherwise complex). Regions are cached per container for one run.
//
// Throws "出血线选区层级过深", "请显示并解锁选区所在编组",
// "请选中带透明外观的完整编组，再生成出血线", "祖先剪切蒙版缺少有效轮廓" and the host's stage texts.
#pragma once
#include <map>

#include "artwork/clip/types.h"
#include "prepress/engine/craft_outline_engine.h"
#include "sdk/ai_art_types.h"

namespace pexa {

struct ClipRegion {
  bool clipped = false;
  clip::PathsD paths;  // inside these the contents show, when clipped
};

// Container (null for above the top) -> its region.
using ClipRegionCache = std::map<AIArtHandle, ClipRegion>;

// The region of `container` (a target's parent; depth 0), resolved from the topmost ancestor down.
// The reference points into the cache.
const ClipRegion& ResolveAncestorClip(CraftOutlineEngine& engine, AIArtHandle container, ClipRegionCache& cache,
                                      int depth);

}  // namespace pexa
