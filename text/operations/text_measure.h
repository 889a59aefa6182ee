// The "measure" mode of Text Operations: the bounds of the glyphs of one character range of a
// text frame, laid out alone where the frame's text starts. The frame is never touched: a
// duplicate is cut down to the range (optionally given paragraph indents and checked to lie on
// one line), outlined and measured; both temporary objects are deleted on every path, and a
// failed deletion is reported ("Text measurement cleanup failed; undo required (SDK <code>)").
#pragma once
#include <cstdint>

#include "core/json/json_value.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"
#include "text/frames/text_frames.h"

namespace pexa {

inline constexpr double kMaxTextIndent = 10000;

// start and end are frame offsets already checked (0 <= start < end <= length, on code points);
// the range object holds "metric", "singleLine", "leftIndent" and "firstLineIndent".
TextBounds MeasureTextRange(const AIArtSuite* art, const AITextFrameSuite* textFrames, AIArtHandle frame,
                            const JsonValue& range, int32_t start, int32_t end);

}  // namespace pexa
