// CIEDE2000 against the published test pairs of Sharma, Wu and Dalal (2005, Table 1), which were
// chosen to cross every branch of the hue and mean-hue rules; and the Lab range check.
#include "prepress/trap/delta_e2000.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// The expected difference is given to four decimals, which sets the tolerance used below.
struct Pair {
  LabColor first;
  LabColor second;
  double expected;
};

// Neighbouring rows can differ by 0.0001 in one coordinate and still jump: with b at 0.0010 the
// two hues are 180 degrees apart and the result is 7.1792, while 0.0011 takes them past 180, the
// mean hue moves to the other side and the result is 7.2195. Rounding the inputs would hide this.
const Pair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(DeltaE2000, ReproducesThePublishedPairsInBothOrders) {
  int row = 0;
  for (const Pair& p : kSharmaPairs) {
    SCOPED_TRACE("pair " + std::to_string(++row));
    // 5e-5 is half a unit in the fourth decimal, so a result passes when it agrees with the
    // rounded table value.
    EXPECT_NEAR(DeltaE2000(p.first, p.second), p.expected, 5e-5);
    // The formula is symmetric, but the hue difference changes sign when the colours are swapped,
    // so the reverse order takes other branches.
    EXPECT_NEAR(DeltaE2000(p.second, p.first), p.expected, 5e-5);
  }
}

TEST(DeltaE2000, NeutralAndEqualColours) {
  // Without chroma only lightness counts, and its weight is 1 at the mean lightness of 50, so
  // white against black gives the plain difference of 100.
  EXPECT_DOUBLE_EQ(DeltaE2000({100, 0, 0}, {0, 0, 0}), 100);
  EXPECT_EQ(DeltaE2000({50, 0, 0}, {50, 0, 0}), 0);
  EXPECT_EQ(DeltaE2000({37.5, -12, 64}, {37.5, -12, 64}), 0);
  // A neutral colour has no hue; the angle is fixed at 0 so that the later arithmetic has a
  // defined value.
  EXPECT_EQ(HueAngleDegrees(0, 0), 0);
  // The arguments are a, then b. The arctangent gives -45 degrees here, and negative angles are
  // moved up by 360.
  EXPECT_DOUBLE_EQ(HueAngleDegrees(1, -1), 315);
}

TEST(DeltaE2000, RefusesValuesOutsideTheLabRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    LabColor lab;
    bool valid;
  };
  // Lightness may overshoot 0 to 100 by 0.01, which leaves room for rounding: 100.01 passes and
  // 100.02 does not. For a and b, 200 and -200 still pass. NaN needs its own rows because every
  // ordered comparison with it is false, so a test for "too small or too large" would let it
  // through.
  const Case cases[] = {
      {{100.01, 0, 0}, true}, {{-0.01, 0, 0}, true},  {{50, 200, -200}, true}, {{100.02, 0, 0}, false},
      {{-0.02, 0, 0}, false}, {{50, 200.5, 0}, false}, {{50, 0, -201}, false}, {{nan, 0, 0}, false},
      {{50, nan, 0}, false},  {{50, 0, inf}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lab.L) + " " + std::to_string(c.lab.a) + " " + std::to_string(c.lab.b));
    EXPECT_EQ(IsValidLab(c.lab), c.valid);
    // The doubtful colour is tried in both positions next to a valid one, so checking just one
    // argument would fail here.
    for (bool first : {true, false}) {
      const LabColor other{50, 0, 0};
      // ThrownMessage gives an empty text when nothing was thrown, which is what a valid colour
      // must produce.
      EXPECT_EQ(ThrownMessage([&] { (void)(first ? DeltaE2000(c.lab, other) : DeltaE2000(other, c.lab)); }),
                c.valid ? "" : "CMS 返回的 Lab 色值无效");
    }
  }
}

}  // namespace
}  // namespace pexa
