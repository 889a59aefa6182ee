#include "simhost/render/lab_color.h"

#include "simhost/render/screen_transform.h"

namespace simhost {

Rgb LabToScreen(double l, double a, double b) {
  static const ScreenTransform t(cmsCreateLab4Profile(nullptr), TYPE_Lab_DBL);
  const double lab[3] = {l, a, b};  // the layout of cmsCIELab
  return t.Apply(lab);
}

}  // namespace simhost
