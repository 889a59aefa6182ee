// Get Bounds: the rectangle of every selected top-level object and of the whole selection, with
// or without the stroke, and how long the work took.
//
// Nothing throws: the outcome is a host code, a text and the success flag for the envelope.
#pragma once
#include <string>

#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_art.h"

namespace pexa {

ASErr GetSelectionBounds(const SPBasicSuite* basic, const std::string& payload, std::string& text, bool& success);

// Bounds with the stroke: a clipping group as its clipping path, a group with children as the
// union of its children (each by this rule), anything else as the host measures it without
// guides. A rectangle that is not finite answers 'PARM'.
ASErr GetArtStrokeBounds(const AIArtSuite* artSuite, AIArtHandle art, AIRealRect* out);

}  // namespace pexa
