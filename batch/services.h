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

// "Raster Levels": lookup tables applied to tagged embedded RGB images, verified and restored.
ASErr HandleRasterLevels(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Crop Masked Images": the selected images cropped to what their clipping masks show.
ASErr CropMaskedImagesEntry(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Smart Group": the selected objects grouped by contact.
ASErr HandleSmartGroup(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "Release Masks": redundant rectangular clipping masks released in one undo step.
ASErr HandleReleaseMasks(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

// "VD Fill Batch": the document's card copied once per data row and its named objects filled
// with the row's text, barcodes and file placeholders.
ASErr HandleVdFillBatch(SPBasicSuite* basic, AIScriptMessage* message, std::string& text, bool& success);

}  // namespace pexa
