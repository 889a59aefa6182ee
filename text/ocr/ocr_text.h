// "OCR Text": turns recognised text into styled point text where it was recognised. The panel
// makes point-text frames holding a single space, named with a request token beginning
// "__pexa_ocr_"; "prepare" styles the one selected frame, "measure" answers its ink bounds, and
// "prepareBatch" styles, writes and measures every frame named token + "_" + index, after every
// font of the batch was found exactly.
//
// Writes every reply itself, errors included, and always sets the success flag.
#pragma once
#include <cstddef>

#include "text/services.h"

namespace pexa_ocr_text {

inline constexpr int kOcrProtocol = 3;
inline constexpr char kOcrTokenPrefix[] = "__pexa_ocr_";
inline constexpr size_t kMinOcrTokenBytes = 12;
inline constexpr size_t kMaxOcrTokenBytes = 99;
inline constexpr size_t kMaxOcrBatchItems = 500;

}  // namespace pexa_ocr_text
