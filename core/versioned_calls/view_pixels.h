// View-pixel helpers of the annotation code, on a Document View table in the version-13 layout
// (as a Document View holder or scoped suite hands it out).
#pragma once
#include <cstdint>

#include "sdk/ai_messages.h"
#include "sdk/ai_view_geometry.h"

namespace pexa {

// With `direct`, (x, y) are view pixels already: rounded half away from zero and wrapped to 16
// bits, as the host's pixel coordinates are; otherwise the host converts the artwork point.
// 'PARM' for a null `out`, or a null table when the host is needed.
ASErr ArtworkToViewPixel(const void* viewTable, AIDocumentViewHandle view, double x, double y, bool direct,
                         AIPoint* out);

// The rectangle spanning a and b, grown by n on every side (32-bit wrapping arithmetic).
AIRect InflatedViewRect(const AIPoint& a, const AIPoint& b, int32_t n);

// The whole view in pixels plus 64 on every side; `out` is left alone on any failure.
ASErr GetViewInvalidationRect(const void* viewTable, AIDocumentViewHandle view, AIRect* out);

}  // namespace pexa
