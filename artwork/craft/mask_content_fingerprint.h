// The one interface between an opacity mask's fingerprint and the fingerprint of its contents,
// so that each can call the other without knowing how the other walks.
//
// Throws "不透明蒙版过于复杂或层级循环" past 20000 mask objects in the snapshot, nesting 60
// inside a mask or an object met twice in one mask, "不透明蒙版锚点过多" past 200000 anchors
// in all, the snapshot's text and byte limits (SnapshotCounters), and what the readers throw.
#pragma once
#include <string>

#include "artwork/craft/snapshot_counters.h"
#include "sdk/ai_art_types.h"

namespace pexa {

class CraftSuites;

// Appends the art of a mask at `maskDepth` and everything inside it (each object's handle,
// type, state, appearance, bounds, opacity, path style and anchors, text, time stamp and
// children); a mask met inside goes to FingerprintOpacityMask one level deeper.
void FingerprintMaskContent(CraftSuites& suites, AIArtHandle maskArt, int maskDepth, SnapshotCounters& counters,
                            std::string& fingerprint);

// An object's opacity mask: its handle (8 zero bytes for none), flags, art and contents.
// "不透明蒙版层级过深" past depth 60; "请先退出不透明蒙版编辑后再生成" while the host edits it.
void FingerprintOpacityMask(CraftSuites& suites, AIMaskRef mask, std::string& fingerprint, SnapshotCounters& counters,
                            int depth);

}  // namespace pexa
