#include "artwork/art/clip_bounds.h"

#include <algorithm>
#include <cmath>

#include "artwork/geometry/host_geometry.h"
#include "core/suites/host_call.h"

namespace pexa {

AIArtHandle GetClipPathOfGroup(const AIArtSuite* artSuite, AIArtHandle art, bool* isClipGroup, ASErr* errorCode) {
  *isClipGroup = false;
  *errorCode = kNoErr;
  if (art == nullptr) return nullptr;
  int16_t type = 0;
  if ((*errorCode = HostCall(artSuite, &AIArtSuite::GetArtType, art, &type)) != kNoErr || type != kAIGroupArt)
    return nullptr;
  AIArtHandle child = nullptr;
  if ((*errorCode = HostCall(artSuite, &AIArtSuite::GetArtFirstChild, art, &child)) != kNoErr || child == nullptr)
    return nullptr;
  int32_t attr = 0;
  if ((*errorCode = HostCall(artSuite, &AIArtSuite::GetArtUserAttr, child, kArtIsClipMask, &attr)) != kNoErr)
    return nullptr;
  if ((attr & kArtIsClipMask) == 0) return nullptr;
  *isClipGroup = true;
  return child;
}

ASErr GetArtBoundsClipAware(const AIArtSuite* artSuite, AIArtHandle art, AIRealRect* out) {
  bool isClipGroup = false;
  ASErr code = kNoErr;
  AIArtHandle clipPath = GetClipPathOfGroup(artSuite, art, &isClipGroup, &code);
  if (code != kNoErr) return code;
  AIArtHandle measured = isClipGroup ? clipPath : art;

  if (!isClipGroup) {
    int16_t type = 0;
    if ((code = HostCall(artSuite, &AIArtSuite::GetArtType, art, &type)) != kNoErr) return code;
    if (type == kAIGroupArt) {
      AIRealRect total{1e30, -1e30, -1e30, 1e30};
      bool seen = false;
      AIArtHandle child = nullptr;
      if ((code = HostCall(artSuite, &AIArtSuite::GetArtFirstChild, art, &child)) != kNoErr) return code;
      while (child != nullptr) {
        AIArtHandle next = nullptr;
        if ((code = HostCall(artSuite, &AIArtSuite::GetArtSibling, child, &next)) != kNoErr) return code;
        AIRealRect r{};
        if ((code = GetArtBoundsClipAware(artSuite, child, &r)) != kNoErr) return code;
        total.left = std::min(total.left, r.left);
        total.top = std::max(total.top, r.top);
        total.right = std::max(total.right, r.right);
        total.bottom = std::min(total.bottom, r.bottom);
        seen = true;
        child = next;
      }
      if (seen) {
        *out = total;
        return kNoErr;
      }
    }
  }

  AIRealRect r{};
  code = HostCall(artSuite, &AIArtSuite::GetArtBoundsWithOptions, measured, nullptr, kNoStrokeBounds, &r);
  if (code != kNoErr) return code;
  const bool finite = std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
  if (!finite || r.left > r.right || MinY(r) > MaxY(r)) return kBadParameterCode;
  *out = NormalizeHostRect(r);
  return kNoErr;
}

}  // namespace pexa
