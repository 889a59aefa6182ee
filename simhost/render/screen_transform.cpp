/*
 * Builds one lcms2 transform to sRGB doubles at construction and reuses it for each colour passed
 * to Apply.
 */
#include "simhost/render/screen_transform.h"

#include <algorithm>

namespace simhost {

ScreenTransform::ScreenTransform(cmsHPROFILE source, cmsUInt32Number format) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  if (source != nullptr && srgb != nullptr)
    transform_ = cmsCreateTransform(source, format, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  // A finished lcms2 transform no longer needs its profiles, so both are closed here even when no
  // transform was made.
  if (source != nullptr) cmsCloseProfile(source);
  if (srgb != nullptr) cmsCloseProfile(srgb);
}

ScreenTransform::~ScreenTransform() {
  if (transform_ != nullptr) cmsDeleteTransform(transform_);
}

Rgb ScreenTransform::Apply(const double* input) const {
  double rgb[3] = {0, 0, 0};
  if (transform_ != nullptr) cmsDoTransform(transform_, input, rgb, 1);
  // NaN fails the comparison too and becomes 0.
  auto unit = [](double v) { return v > 0 ? std::min(v, 1.0) : 0.0; };
  return {unit(rgb[0]), unit(rgb[1]), unit(rgb[2])};
}

}  // namespace simhost
