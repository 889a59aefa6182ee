// The text-engine settings of an OCR placeholder that the shared wrappers do not carry: the
// character options, strike, underline, fill and stroke switches, the paragraph's alignment,
// end indent and spacing, the range's paragraph features and its end. Each failure throws
// ATE::Exception with the engine's code, as the wrappers do.
#pragma once
#include <cstdint>

#include "core/text_engine/ate_wrappers.h"

namespace pexa_ocr_text {

// Capitals, baseline position and OpenType position at normal; no strike or underline; fill on,
// stroke off.
void SetPlainCharOptions(const ATE::ICharFeatures& features);
// Left aligned, no end indent, no space before or after.
void SetPlainParaSpacing(const ATE::IParaFeatures& features);
void SetLocalParaFeatures(const ATE::ITextRange& range, const ATE::IParaFeatures& features);
void SetRangeEnd(const ATE::ITextRange& range, int32_t end);

}  // namespace pexa_ocr_text
