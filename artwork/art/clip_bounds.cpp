#include "artwork/art/clip_bounds.h"

#include <algorithm>
#include <cmath>

#include "artwork/art/art_calls.h"
#include "artwork/geometry/host_geometry.h"

namespace pexa {

AIArtHandle GetClipPathOfGroup(const AIArtSuite* artSuite, AIArtHandle art, bool* isClipGroup, ASErr* errorCode) {
  *isClipGroup = false;
  *errorCode = kNoErr;
  if (art == nullptr) return nullptr;
  int16_t type = 0;
  if ((*errorCode = art_calls::Type(artSuite, art, &type)) != kNoErr || type != art_calls::kGroupType) return nullptr;
  AIArtHandle child = nullptr;
  if ((*errorCode = art_calls::FirstChild(artSuite, art, &child)) != kNoErr || child == nullptr) return nullptr;
  int32_t attr = 0;
  if ((*errorCode = art_calls::UserAttr(artSuite, child, art_calls::kClipPathAttr, &attr)) != kNoErr) return nullptr;
  if ((attr & art_calls::kClipPathAttr) == 0) return nullptr;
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
    if ((code = art_calls::Type(artSuite, art, &type)) != kNoErr) return code;
    if (type == art_calls::kGroupType) {
      AIRealRect total{1e30, -1e30, -1e30, 1e30};
      bool seen = false;
      AIArtHandle child = nullptr;
      if ((code = art_calls::FirstChild(artSuite, art, &child)) != kNoErr) return code;
      while (child != nullptr) {
        AIArtHandle next = nullptr;
        if ((code = art_calls::Sibling(artSuite, child, &next)) != kNoErr) return code;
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
  if ((code = art_calls::BoundsWithOptions(artSuite, measured, nullptr, art_calls::kGeometricBounds, &r)) != kNoErr)
    return code;
  const bool finite = std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
  if (!finite || r.left > r.right || MinY(r) > MaxY(r)) return kBadParameterCode;
  *out = NormalizeHostRect(r);
  return kNoErr;
}

}  // namespace pexa
