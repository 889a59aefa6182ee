// Step constraints as pure code: axis ties, angle rounding of halves, Shift, missing bases.
#include "tools/interactive/step_constraint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pexa {
namespace {

TEST(StepConstraintTest, AxisAngleShiftAndMissingBases) {
  ScenePoints points;
  points.named["o"] = {10, 10};
  points.names = {"o", "later", "p"};
  struct Case {
    const char* base;
    const char* constraint;
    double angleStep;
    bool shift;
    double x, y;  // raw
    double ex, ey;
  };
  const double r = std::hypot(10, 10);
  const Case cases[] = {
      {"", "free", 45, true, 3, 4, 3, 4},        // no base: Shift is ignored
      {"later", "axis", 45, false, 3, 4, 3, 4},  // base not confirmed yet
      {"o", "free", 45, false, 13, 14, 13, 14},
      {"o", "axis", 45, false, 15, 12, 15, 10},
      {"o", "axis", 45, false, 12, 15, 10, 15},
      {"o", "axis", 45, false, 15, 15, 15, 10},  // a tie keeps the horizontal
      {"o", "axis", 45, false, 5, 15, 5, 10},
      // 22.5 degrees is half a 45 degree step: rounded away from zero, to 45.
      {"o", "angle", 45, false, 10 + 10 * std::cos(3.141592653589793 / 8), 10 + 10 * std::sin(3.141592653589793 / 8),
       10 + 10 * std::cos(3.141592653589793 / 4), 10 + 10 * std::sin(3.141592653589793 / 4)},
      {"o", "angle", 45, false, 10 + 10 * std::cos(-3.141592653589793 / 8), 10 + 10 * std::sin(-3.141592653589793 / 8),
       10 + 10 * std::cos(-3.141592653589793 / 4), 10 + 10 * std::sin(-3.141592653589793 / 4)},
      {"o", "angle", 90, false, 20, 19, 10 + std::hypot(10, 9), 10},
      {"o", "angle", 45, false, 20, 20, 10 + r * std::cos(3.141592653589793 / 4), 10 + r * std::sin(3.141592653589793 / 4)},
      // Shift forces the angle constraint on a free step.
      {"o", "free", 90, true, 11, 20, 10, 10 + std::hypot(1, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " " << c.constraint << " " << c.x << "," << c.y);
    const SceneStep step{"p", "Click to confirm", c.base, c.constraint, c.angleStep};
    const ScenePoint p = ApplyStepConstraint(step, points, {c.x, c.y}, c.shift);
    EXPECT_NEAR(p.x, c.ex, 1e-9);
    EXPECT_NEAR(p.y, c.ey, 1e-9);
  }
  const SceneStep far{"p", "Click to confirm", "o", "axis", 45};
  points.named["o"] = {-9999999, 0};
  EXPECT_THROW(ApplyStepConstraint(far, points, {9999999, 0}, false), std::runtime_error);
}

}  // namespace
}  // namespace pexa
