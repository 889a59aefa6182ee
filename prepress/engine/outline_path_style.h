// The path style record of a path or compound path as the outline readers and the trap writer
// read it: fill and stroke paint, colours, overprints and the fill rule.
//
// Throws "读取路径样式 (SDK <code>)" when the host cannot read it.
#pragma once
#include "sdk/ai_messages.h"
#include "sdk/suites/ai_path_style.h"

namespace pexa {

class CraftSuites;

AIPathStyle ReadOutlinePathStyle(const CraftSuites& suites, AIArtHandle art);

}  // namespace pexa
