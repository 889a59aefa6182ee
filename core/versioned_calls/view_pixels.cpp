#include "core/versioned_calls/view_pixels.h"

#include <algorithm>
#include <cmath>

#include "core/suites/host_call.h"
#include "sdk/ai_geometry.h"
#include "sdk/suites/ai_document_view.h"

namespace pexa {
namespace {

constexpr int32_t kInvalidationMargin = 64;

// Half away from zero, then the low 16 bits as a signed value. A NaN, an infinity or a value
// beyond the 32-bit range has no pixel; it becomes 0, as the processor's out-of-range
// conversion result would after narrowing, instead of undefined behaviour.
int32_t DirectPixel(double c) {
  const double rounded = c > 0 ? std::floor(c + 0.5) : std::ceil(c - 0.5);
  if (!(std::fabs(rounded) < 2147483648.0)) return 0;
  return static_cast<int16_t>(static_cast<int32_t>(rounded));
}

int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

const AIDocumentViewSuite* Views(const void* viewTable) { return static_cast<const AIDocumentViewSuite*>(viewTable); }

}  // namespace

ASErr ArtworkToViewPixel(const void* viewTable, AIDocumentViewHandle view, double x, double y, bool direct,
                         AIPoint* out) {
  if (out == nullptr) return kBadParameterCode;
  if (direct) {
    out->h = DirectPixel(x);
    out->v = DirectPixel(y);
    return kNoErr;
  }
  if (viewTable == nullptr) return kBadParameterCode;
  const AIRealPoint artwork{x, y};
  return HostCall(Views(viewTable), &AIDocumentViewSuite::ArtworkPointToViewPoint, view, &artwork, out);
}

AIRect InflatedViewRect(const AIPoint& a, const AIPoint& b, int32_t n) {
  AIRect rect;
  rect.left = Wrap32(int64_t{std::min(a.h, b.h)} - n);
  rect.top = Wrap32(int64_t{std::min(a.v, b.v)} - n);
  rect.right = Wrap32(int64_t{std::max(a.h, b.h)} + n);
  rect.bottom = Wrap32(int64_t{std::max(a.v, b.v)} + n);
  return rect;
}

ASErr GetViewInvalidationRect(const void* viewTable, AIDocumentViewHandle view, AIRect* out) {
  if (viewTable == nullptr || out == nullptr) return kBadParameterCode;
  AIRealRect bounds{0, 0, 0, 0};
  ASErr code = HostCall(Views(viewTable), &AIDocumentViewSuite::GetDocumentViewBounds, view, &bounds);
  if (code != kNoErr) return code;
  AIPoint first{};
  AIPoint second{};
  code = ArtworkToViewPixel(viewTable, view, bounds.left, bounds.top, false, &first);
  if (code != kNoErr) return code;
  code = ArtworkToViewPixel(viewTable, view, bounds.right, bounds.bottom, false, &second);
  if (code != kNoErr) return code;
  *out = InflatedViewRect(first, second, kInvalidationMargin);
  return kNoErr;
}

}  // namespace pexa
