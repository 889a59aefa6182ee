// The path style record of a path or compound path as the outline readers and the trap writer
// read it, through the same reading as the snapshots, so a style the snapshot refuses (a bad
// dash, an unreadable colour) is refused here too.
//
// Throws what CraftSuites::FingerprintPathStyle throws.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

class CraftSuites;

AIPathStyle ReadOutlinePathStyle(CraftSuites& suites, AIArtHandle art);

}  // namespace pexa
