// Colours of one profile to sRGB screen colours with lcms2, relative colorimetric: the one
// transform the renderer's CMYK and Lab conversions share the making and use of.
#pragma once
#include <lcms2.h>

#include "simhost/render/display_color.h"

namespace simhost {

class ScreenTransform {
 public:
  // Takes `source` (null when it could not be opened) and closes it once the transform is made;
  // `format` is its lcms2 double format. No transform when a profile is missing.
  ScreenTransform(cmsHPROFILE source, cmsUInt32Number format);
  ~ScreenTransform();
  ScreenTransform(const ScreenTransform&) = delete;
  ScreenTransform& operator=(const ScreenTransform&) = delete;

  bool valid() const { return transform_ != nullptr; }
  // One colour's components in, its screen colour clamped to 0..1 out; black without a transform.
  Rgb Apply(const double* input) const;

 private:
  cmsHTRANSFORM transform_ = nullptr;
};

}  // namespace simhost
