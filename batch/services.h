// What the batch folder offers plugin/: the entry points of the batch artwork selectors, each a
// script selector handler (core/dispatch/script_selector.h) that catches its own failures.
#pragma once
#include <string>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"

namespace pexa {

// "Query Art": the objects that pass a type, name and spot-colour filter.
ASErr HandleQueryArt(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Get Bounds": the rectangles of the selected top-level objects and their union.
ASErr HandleGetBounds(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Path Snapshot" and "Draw Batch": the anchors of named selected paths, and stroked paths
// created in a tagged empty group; both answer every request in their own JSON reply.
ASErr HandlePathSnapshot(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleDrawBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Palette Color": the selection's fill or stroke painted with one colour.
ASErr HandlePaletteColor(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Clone Batch" and "Transform Art": copies of, or transforms on, the proven targets, by items or
// by the quick protocol's repeat pattern.
ASErr HandleCloneBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);
ASErr HandleTransformArt(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
