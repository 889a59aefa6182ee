// The proof that a craft's working copy is a faithful, separate duplicate of its source: checked
// object by object against the source snapshot taken before duplicating.
//
// Everything only reads and throws the first difference with its user-visible text (host
// failures as "<stage> (SDK <code>)"); the workflow that made the copy removes it.
#pragma once
#include <unordered_set>
#include <vector>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"

namespace pexa {

// The art of every item of the snapshot: no copy may be, or hold, one of them.
[[nodiscard]] std::unordered_set<AIArtHandle> SnapshotSourceSet(const ArtSnapshot& snapshot);

// Compares the copy with snapshot item `itemIndex`, its children in order with the item's
// children: "铺底副本仍引用原稿对象" for a copy that is (or holds) source art,
// "铺底副本结构不一致" for another number of children, the geometry texts of
// CraftSuites::VerifyCopyGeometry, "铺底文字副本的内容或样式发生变化" for other text, and
// "铺底文字副本仍与原稿串接，已停止生成" for a text copy still threaded into its source's story.
void ValidateWorkingCopy(CraftSuites& suites, AIArtHandle copy, int32_t itemIndex, const ArtSnapshot& snapshot,
                         const std::unordered_set<AIArtHandle>& sourceSet);

// Whether two text frames show the same story (a copy still threaded into its source's).
[[nodiscard]] bool ThreadedTogether(CraftSuites& suites, AIArtHandle a, AIArtHandle b);

// The member paths of a copied path or compound path, in child order; "UV 复合路径副本过于复杂"
// past nesting 60 or 20000 paths.
[[nodiscard]] std::vector<AIArtHandle> CollectCopyMemberPaths(const CraftSuites& suites, AIArtHandle art);

}  // namespace pexa
