// UV copies: each copy of a UV Workflow target walked in step with its source snapshot and
// turned into UV (containers walked, clip paths kept unpainted, text painted per character,
// paths filled or stroked, what cannot be painted as vectors replaced by a raster outline), every
// change read back. Also the walks shared with the outline runs: unlocking a copy tree (pruning
// a working copy is CraftOutlineEngine::PruneUvWorkingCopy).
//
// Every failure throws its user-visible text, host failures as "<stage> (SDK <code>)".
#pragma once
#include <cstdint>
#include <unordered_set>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"
#include "sdk/ai_art_types.h"

namespace pexa {

// Whether any character of a text copy is to be filled, stroked.
struct TextPaintPlan {
  bool fill = false;
  bool stroke = false;
};

// Paints `copy`, the copy of snapshot item `itemIndex`, with the UV colour and overprint, and
// answers how many copies were replaced by raster outlines. `painted` holds the copies entered
// so far in the run ("UV 副本对象重复" for one entered twice). Throws "UV 副本结构不一致",
// "UV 文字副本校验失败", "UV 文字副本与原稿仍然串接", "所选内容的 UV 颜色或叠印未生效", the
// geometry checks' texts, the texts of ApplyUvToTextCopy and RasterizeUvOutline, and the host's
// stage texts.
uint64_t ApplyUvToCopy(CraftSuites& suites, AIArtHandle copy, int32_t itemIndex, const ArtSnapshot& snapshot,
                       const AIColor& color, bool overprint, std::unordered_set<AIArtHandle>& painted, double dpi);

// The text copy's characters painted in runs of equal fill and stroke, then read back one by one:
// "UV 文字副本长度发生变化", "UV 文字填色未完整生效", "UV 文字颜色回读失败", "UV 文字颜色校验失败",
// "UV 文字叠印未生效".
void ApplyUvToTextCopy(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item, const TextPaintPlan& plan,
                       const AIColor& color, bool overprint);

// Whether the copy must become a raster outline: art the snapshot does not model, an enabled
// opacity mask, transparency, a blending mode or a complex appearance ("UV 外观接口不完整" when the
// host cannot say).
bool NeedsUvRaster(CraftSuites& suites, AIArtHandle copy, const ArtSnapshotItem& item);

// Every guide path in `art` becomes a normal path.
void ConvertGuidesToUvPaths(const CraftSuites& suites, AIArtHandle art);

// Clears the locked attribute of `art` and everything in it; callers pass depth 0. "UV 副本层级过深"
// past depth 60.
void UnlockUvCopy(const CraftSuites& suites, AIArtHandle art, int depth);

}  // namespace pexa
