// The text-frame primitives that Text Operations shares: a frame's text range and sub-ranges by
// frame offsets, its text as UTF-8 within a hard limit, its bounds, and the checks that a frame
// is a single, unlinked point or area text that is visible and unlocked. Offsets count UTF-16
// units from the start of the frame's own text.
//
// Every failure throws: a runtime error with the fixed text (a host code as "<stage> (SDK
// <code>)"), or ATE::Exception from the text engine. Nothing here changes the document.
#pragma once
#include <cstdint>
#include <string>

#include "core/json/json_value.h"
#include "core/text_engine/ate_wrappers.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_text_frame.h"

namespace pexa {

inline constexpr int32_t kMaxTextFrameUnits = 30000;
inline constexpr double kTextBoundsTolerance = 0.05;
inline constexpr int kMaxTextNesting = 128;
// The bounds options of every text measurement: the geometry without the stroke, guides left out.
inline constexpr int32_t kTextBoundsOptions = kNoStrokeBounds | kNoGuideBounds;

struct TextBounds {
  double left = 0, top = 0, right = 0, bottom = 0;  // y up
};

// The frame's whole text range ("Read text range", "Missing text range").
ATE::ITextRange GetFrameTextRange(const AITextFrameSuite* textFrames, AIArtHandle art);
// The story's range from the frame's offsets start..end (not checked here).
ATE::ITextRange GetFrameSubRange(const AITextFrameSuite* textFrames, AIArtHandle art, int32_t start, int32_t end);
// The frame's text: at most kMaxTextFrameUnits units, read whole.
std::string ReadFrameText(const AITextFrameSuite* textFrames, AIArtHandle art);
// The transform bounds at kTextBoundsOptions, each value finite and within 1e7.
TextBounds ReadTextBounds(const AIArtSuite* art, AIArtHandle handle);
JsonValue TextBoundsToJson(const TextBounds& bounds);
// Each side of the item's [left, top, right, bottom] within kTextBoundsTolerance of the frame's.
bool TextBoundsMatch(const TextBounds& frame, const JsonValue& itemBounds);
// True without a "name"; an empty one matches a default or empty name, another one the name itself.
bool TextNameMatches(const AIArtSuite* art, AIArtHandle handle, const JsonValue& item);
// The frame and its parents, up to kMaxTextNesting, neither locked nor hidden.
void CheckTextEditable(const AIArtSuite* art, AIArtHandle handle);
// Point or area text whose story has this one frame.
void CheckTextFrameKind(const AITextFrameSuite* textFrames, AIArtHandle art);

// A required number within min..max ("Missing field: ", "Expected number", "Invalid text field: ").
double ReadTextNumberField(const JsonValue& object, const std::string& name, double min, double max);
// The same, whole ("Text offsets/tracking must be integers").
int32_t ReadTextIntegerField(const JsonValue& object, const std::string& name, int32_t min, int32_t max);

inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
// True at 0, at the end, and inside except between the two units of a well-formed pair.
bool IsUtf16Boundary(const std::u16string& text, int32_t i);
// The start of the code point after the one at i.
int32_t NextUtf16Index(const std::u16string& text, int32_t i);

}  // namespace pexa
