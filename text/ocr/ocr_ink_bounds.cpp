/*
 * Measures a text frame by having the host make outlines of it, reading their bounds and deleting
 * them before the result is judged.
 */
#include "text/ocr/ocr_ink_bounds.h"

#include <cmath>

#include "core/errors.h"
#include "core/suites/host_call.h"

namespace pexa_ocr_text {

using pexa::HostCall;
using pexa::ThrowIfSdkError;

pexa::TextBounds MeasureOcrInkBounds(const AIArtSuite* art, const AITextFrameSuite* textFrames, AIArtHandle frame) {
  AIArtHandle outline = nullptr;
  ThrowIfSdkError(HostCall(textFrames, &AITextFrameSuite::CreateOutline, frame, &outline),
                  "Outline OCR text for measurement");
  pexa::RequireOrThrow(outline != nullptr, "Missing OCR outline");
  AIRealRect r{};
  // The result is held back instead of thrown, so the outline is disposed of even when measuring
  // failed. If both calls fail, the cleanup error is the one reported.
  const ASErr measured = HostCall(art, &AIArtSuite::GetArtBounds, outline, &r);
  ThrowIfSdkError(HostCall(art, &AIArtSuite::DisposeArt, outline), "OCR measurement cleanup failed; undo required");
  ThrowIfSdkError(measured, "Measure OCR ink bounds");
  pexa::RequireOrThrow(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
                           std::isfinite(r.bottom) && r.right > r.left && r.top > r.bottom,
                       "Invalid OCR ink bounds");
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace pexa_ocr_text
