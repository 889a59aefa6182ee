/*
 * Finds the area in which a container's contents show by intersecting its own clipping mask with
 * the area inherited from its ancestors. The parent is resolved first, and each result is cached,
 * so targets that share ancestors read them once. A failed check throws before that container's
 * entry is stored.
 */
#include "prepress/outline/ancestor_clip.h"

#include <utility>

#include "artwork/craft/craft_limits.h"
#include "artwork/craft/craft_suites.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa {

const ClipRegion& ResolveAncestorClip(CraftOutlineEngine& engine, AIArtHandle container, ClipRegionCache& cache,
                                      int depth) {
  RequireOrThrow(depth < kMaxCraftNesting, "出血线选区层级过深");
  if (auto it = cache.find(container); it != cache.end()) return it->second;
  ClipRegion region;
  // A null container ends the recursion with an unclipped region, which is cached too.
  if (container != nullptr) {
    const CraftSuites& suites = *engine.Suites();
    const AIArtSuite* arts = suites.Art();
    AIArtHandle parent = nullptr;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtParent, container, &parent), "读取选区祖先");
    // Copied: resolving the parent may grow the cache.
    const ClipRegion above = ResolveAncestorClip(engine, parent, cache, depth + 1);
    int32_t attributes = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::GetArtUserAttr, container, kArtHidden | kArtLocked, &attributes),
                    "读取选区编组状态");
    RequireOrThrow((attributes & (kArtHidden | kArtLocked)) == 0, "请显示并解锁选区所在编组");
    RequireOrThrow(!engine.NeedsCoverageSampling(container, kAIGroupArt), "请选中带透明外观的完整编组，再生成出血线");
    ASBoolean layerGroup = 0;
    ThrowIfSdkError(HostCall(arts, &AIArtSuite::IsContainerType, container, &layerGroup), "读取选区祖先类型");
    ASBoolean clipped = 0;
    // Layer groups are not asked for a clip state and count as unclipped.
    if (layerGroup == 0)
      ThrowIfSdkError(HostCall(suites.Group(), &AIGroupSuite::GetGroupClipped, container, &clipped), "读取选区剪切状态");
    if (clipped != 0) {
      clip::PathsD paths;
      for (AIArtHandle child : suites.ListChildArt(container))
        if (HostCall(arts, &AIArtSuite::IsArtClipping, child) != 0)
          paths = UnionPathSets(paths, engine.ReadOutlineRegion(child, 0));
      RequireOrThrow(!paths.empty(), "祖先剪切蒙版缺少有效轮廓");
      // An unclipped region has no paths, so intersecting with it would wrongly leave nothing.
      if (above.clipped) paths = IntersectPaths(paths, above.paths);
      region.clipped = true;
      region.paths = std::move(paths);
    } else {
      region = above;
    }
  }
  // References into a std::map survive later insertions, so the caller may keep this one while the
  // cache grows.
  return cache[container] = std::move(region);
}

}  // namespace pexa
