#include "tools/interactive/step_constraint.h"

#include <cmath>

namespace pexa {
namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

ScenePoint ApplyStepConstraint(const SceneStep& step, const ScenePoints& points, ScenePoint raw, bool shift) {
  if (step.base.empty()) return raw;
  const auto found = points.named.find(step.base);
  if (found == points.named.end()) return raw;
  const ScenePoint base = found->second;
  const ScenePoint v = raw - base;
  const bool angle = shift || step.constraint == "angle";
  if (!angle && step.constraint == "axis") {
    // A tie keeps the horizontal.
    return std::fabs(v.y) <= std::fabs(v.x) ? base + ScenePoint{v.x, 0} : base + ScenePoint{0, v.y};
  }
  if (angle) {
    const double stepAngle = step.angleStep * kPi / 180;
    // std::round rounds halves away from zero.
    const double theta = std::round(std::atan2(v.y, v.x) / stepAngle) * stepAngle;
    const double r = std::hypot(v.x, v.y);
    return base + ScenePoint{r * std::cos(theta), r * std::sin(theta)};
  }
  return raw;
}

}  // namespace pexa
