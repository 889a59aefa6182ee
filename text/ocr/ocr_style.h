// The style of one OCR placeholder: a point-text frame holding a single space, given the
// recognised font, size, horizontal scale and tracking, with every other character and
// paragraph setting at its plain value so the recognised text measures as the scan did.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/json/json_value.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_font.h"
#include "sdk/suites/ai_text_frame.h"

namespace pexa_ocr_text {

inline constexpr size_t kMaxOcrTextBytes = 120000;
inline constexpr size_t kMaxOcrTextUnits = 30000;

// A required number ("Missing field: ", "Expected number"), finite and within min..max
// ("Invalid text style").
double ReadOcrStyleNumber(const pexa::JsonValue& object, const std::string& name, double min, double max);

// The text's checks: 1 to kMaxOcrTextBytes bytes ("Invalid OCR text or font"), no byte below 32
// or 127 ("Control character in OCR text"), 1 to kMaxOcrTextUnits UTF-16 units ("OCR text too
// long"). Answers its UTF-16 form.
std::u16string CheckOcrText(const std::string& text);

// Checks the style members of `style` ("text", "font", "size", "scale", "tracking") and styles
// the frame's placeholder in `font`, the key of exactly that font. Writes no text.
void ApplyOcrStyle(const SPBasicSuite* basic, const AITextFrameSuite* textFrames, AIArtHandle frame,
                   const pexa::JsonValue& style, AIFontKey font);

}  // namespace pexa_ocr_text
