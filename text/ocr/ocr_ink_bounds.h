// The ink bounds of an OCR frame: the extent of its glyph outlines, made for the measurement and
// disposed of again, so the frame is left as it was.
#pragma once
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/frames/text_frames.h"

namespace pexa_ocr_text {

// Artwork coordinates, y up; every side finite with right > left and top > bottom ("Invalid OCR
// ink bounds"). An outline that cannot be disposed of fails with "OCR measurement cleanup
// failed; undo required (SDK <code>)".
pexa::TextBounds MeasureOcrInkBounds(const AIArtSuite* art, const AITextFrameSuite* textFrames, AIArtHandle frame);

}  // namespace pexa_ocr_text
