// Turning one built scene item into host artwork: the writer an Interactive Scene commit and a
// live object's rebuild share, so that both make the same objects the preview showed.
#pragma once
#include <string>

#include "sdk/ai_art_types.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/sp_basic.h"
#include "tools/scene/scene_items.h"

namespace pexa {

// "#RRGGBB" (validated when the items were built) as the host's RGB colour.
AIColor HexToArtColor(const std::string& text);

// Creates `item` inside `parent`, at the bottom, named with its id; groups recursively. The
// caller holds the text-engine suites for the whole call and passes its Art, Path and Path Style
// tables; the text-frame, text-paint and font suites are acquired here when a text needs them.
// Answers the texts and paths created (groups not counted). Throws the failing stage; whatever
// was created stays for the caller to dispose of.
int CreateAnnotationArt(SPBasicSuite* basic, const SceneItem& item, AIArtHandle parent, const AIArtSuite* art,
                        const AIPathSuite* path, const AIPathStyleSuite* pathStyle);

}  // namespace pexa
