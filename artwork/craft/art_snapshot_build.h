// The source snapshot of a craft run: one item per object of the target trees in pre-order,
// with its structure, bounds, paint, path geometry, text, opacity masks and a byte fingerprint,
// so that a second snapshot of the same targets shows whether anything changed.
//
// The walk only reads. It throws host failures as "<stage> (SDK <code>)" and each limit with its
// own text: objects and nesting "图层过于复杂，请拆分后识别（最多 20000 个对象）", an object met
// twice "图稿层级循环或对象重复", anchors, text characters and fingerprint bytes (see
// snapshot_counters.h), and what the compound-path, style, text and mask readers throw.
#pragma once
#include <string>
#include <vector>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/craft_suites.h"

namespace pexa {

// The snapshot of the targets, roots in target order; `selectionFingerprint` is kept as the
// snapshot's context fingerprint.
[[nodiscard]] ArtSnapshot BuildArtSnapshot(CraftSuites& suites, const std::vector<AIArtHandle>& targets,
                             std::string selectionFingerprint);

// The member paths of a path (the path itself) or of a compound path (its paths, through any
// groups inside it), in child order. "复合路径过于复杂或层级循环" past 20000 objects, nesting 60
// or an object met twice; "复合路径含有不支持的对象，请先整理源图稿" for anything but paths,
// compound paths and groups.
[[nodiscard]] std::vector<AIArtHandle> CollectCompoundMembers(const CraftSuites& suites, AIArtHandle art);

}  // namespace pexa
