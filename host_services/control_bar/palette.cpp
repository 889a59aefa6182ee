/*
 * Mixes colours and converts theme colours channel by channel, packing the results with
 * MakeBarColor.
 */
#include "host_services/control_bar/palette.h"

#include <algorithm>

namespace pexa {
namespace {
// Integer division drops the fraction: 83 and 235 at 26 percent give 12252 / 100, kept as 122.
int BlendChannel(int a, int b, int percent) { return (a * (100 - percent) + b * percent) / 100; }

int ThemeChannel(double x) {
  if (!(x > 0)) return 0;  // NaN too
  return static_cast<int>(std::min(x, 1.0) * 255);
}
}  // namespace

BarColor BlendColor(BarColor a, BarColor b, int percent) {
  return MakeBarColor(BlendChannel(RedOf(a), RedOf(b), percent), BlendChannel(GreenOf(a), GreenOf(b), percent),
                      BlendChannel(BlueOf(a), BlueOf(b), percent));
}

BarColor ThemeColorToBarColor(const AIUIThemeColor& color) {
  return MakeBarColor(ThemeChannel(color.red), ThemeChannel(color.green), ThemeChannel(color.blue));
}

}  // namespace pexa
