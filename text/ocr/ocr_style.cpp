/*
 * Checks the style members of a request and applies them to a frame that still holds its
 * single-space placeholder. The members are read and checked before the text engine is used; then
 * the font key becomes an engine font, and two feature sets are filled and laid on the frame's
 * whole range as local features. The placeholder is tested before and after, so a frame with other
 * contents is refused and a change during styling is noticed.
 */
#include "text/ocr/ocr_style.h"

#include <cmath>

#include "core/errors.h"
#include "core/suites/host_call.h"
#include "core/suites/scoped_suite.h"
#include "core/text_engine/ate_wrappers.h"
#include "core/text_engine/text_engine_suites.h"
#include "platform/utf8.h"
#include "text/frames/text_frames.h"
#include "text/ocr/ocr_engine_calls.h"
#include "text/ocr/ocr_font_catalog.h"

namespace pexa_ocr_text {

using pexa::AsJsonNumber;
using pexa::AsJsonString;
using pexa::RequireMember;
using pexa::RequireOrThrow;

namespace {

// The range is the single space the panel put there.
bool HoldsPlaceholder(const ATE::ITextRange& range) {
  // The size is tested first, so the one-unit buffer below is large enough for the contents.
  if (range.GetSize() != 1) return false;
  ATEUnicode unit = 0;
  return range.GetContents(&unit, 1) == 1 && unit == 32;
}

}  // namespace

double ReadOcrStyleNumber(const pexa::JsonValue& object, const std::string& name, double min, double max) {
  const double v = AsJsonNumber(RequireMember(object, name));
  RequireOrThrow(std::isfinite(v) && v >= min && v <= max, "Invalid text style");
  return v;
}

std::u16string CheckOcrText(const std::string& text) {
  RequireOrThrow(!text.empty() && text.size() <= kMaxOcrTextBytes, "Invalid OCR text or font");
  for (unsigned char c : text) RequireOrThrow(c >= 32 && c != 127, "Control character in OCR text");
  std::u16string units = pexa_utf8::Utf8ToUtf16(text);
  // Bytes and units need separate limits: 40,000 ASCII letters pass the 120,000-byte check but
  // make 40,000 units, over the 30,000 allowed.
  RequireOrThrow(!units.empty() && units.size() <= kMaxOcrTextUnits, "OCR text too long");
  return units;
}

void ApplyOcrStyle(const SPBasicSuite* basic, const AITextFrameSuite* textFrames, AIArtHandle frame,
                   const pexa::JsonValue& style, AIFontKey font) {
  const std::string text = AsJsonString(RequireMember(style, "text"));
  const std::string fontName = AsJsonString(RequireMember(style, "font"));
  const double size = ReadOcrStyleNumber(style, "size", 1, 1296);
  const double scale = ReadOcrStyleNumber(style, "scale", 1, 1000);
  const double tracking = ReadOcrStyleNumber(style, "tracking", -80, 160);
  RequireOrThrow(!fontName.empty() && fontName.size() <= kMaxOcrFontNameBytes, "Invalid OCR text or font");
  (void)CheckOcrText(text);

  // Declared before the wrappers, so that the wrappers go first.
  pexa::ParagraphTextSuites engine(basic);
  pexa::ScopedSuite fontSuite(basic, kAIFontSuite, kAIFontSuiteVersion);
  ATEFontRef fontRef = nullptr;
  pexa::ThrowIfSdkError(
      pexa::HostCall(fontSuite.As<AIFontSuite>(), &AIFontSuite::FontKeyToATEFont, font, &fontRef), "Read OCR font");
  RequireOrThrow(fontRef != nullptr, "Missing OCR font reference");
  const ATE::IFont ateFont(fontRef);

  ATE::ITextRange range = pexa::GetFrameTextRange(textFrames, frame);
  RequireOrThrow(HoldsPlaceholder(range), "OCR frame was not prepared");

  ATE::ICharFeatures chars = ATE::ICharFeatures::Empty();
  chars.SetFont(ateFont);
  chars.SetFontSize(size);
  // The request gives a percentage and the engine takes a factor: 95 becomes 0.95.
  chars.SetHorizontalScale(scale / 100);
  chars.SetVerticalScale(1);
  // Cut toward zero, not rounded: 12.7 becomes 12 and -12.7 becomes -12.
  chars.SetTracking(static_cast<int32_t>(std::trunc(tracking)));
  chars.SetBaselineShift(0);
  chars.SetCharacterRotation(0);
  SetPlainCharOptions(chars);

  ATE::IParaFeatures paras = ATE::IParaFeatures::Empty();
  paras.SetFirstLineIndent(0);
  paras.SetStartIndent(0);
  SetPlainParaSpacing(paras);

  SetLocalParaFeatures(range, paras);
  range.SetLocalCharFeatures(chars);
  // Styling must leave the space in place, because the batch write inserts its text after it and
  // then removes it.
  RequireOrThrow(HoldsPlaceholder(range), "OCR placeholder changed during styling");
}

}  // namespace pexa_ocr_text
