// Removal of collinear points with Clipper2's meaning: exact on the integer grid of the
// precision, repeated points and spikes included, the ends of a closed path joined through.
#include <gtest/gtest.h>

#include <string>

#include "artwork/clip/clipper.h"
#include "tests/support/thrown_message.h"

namespace {

using clip::Path64;
using clip::PathD;
using pexa_test::ThrownMessage;

TEST(ClipTrimCollinear, IntegerPathsLoseTheirStraightRepeatedAndSpikePoints) {
  struct Case {
    const char* name;
    Path64 path;
    bool open;
    Path64 expected;
  } cases[] = {
      {"a square with a repeat, a midpoint and a closing run past its start",
       {{10, 10}, {10, 10}, {50, 10}, {100, 10}, {100, 100}, {10, 100}, {10, 10}, {20, 10}},
       false,
       {{100, 10}, {100, 100}, {10, 100}, {10, 10}}},
      {"the same square open keeps its ends",
       {{10, 10}, {10, 10}, {100, 10}, {100, 100}, {10, 100}, {10, 10}, {10, 10}},
       true,
       {{10, 10}, {100, 10}, {100, 100}, {10, 100}, {10, 10}}},
      {"spikes only", {{10, 10}, {10, 50}, {10, 10}, {50, 10}, {50, 50}, {50, 10}, {100, 10}, {100, 50}, {100, 10}},
       false, {}},
      {"two points closed", {{0, 0}, {5, 5}}, false, {}},
      {"two points open", {{0, 0}, {5, 5}}, true, {{0, 0}, {5, 5}}},
      {"one repeated point open", {{3, 3}, {3, 3}}, true, {}},
      {"a triangle stays", {{0, 0}, {10, 0}, {0, 10}}, false, {{0, 0}, {10, 0}, {0, 10}}},
      // Products near 2^120: a 64-bit or double test would call both collinear.
      {"one unit off a long line stays",
       {{0, 0}, {1000000000000000000, 1000000000000000001}, {2000000000000000000, 2000000000000000001}, {0, 7}},
       false,
       {{0, 0}, {1000000000000000000, 1000000000000000001}, {2000000000000000000, 2000000000000000001}, {0, 7}}},
      {"exactly on a long line goes",
       {{0, 0}, {1000000000000000000, 1000000000000000001}, {2000000000000000000, 2000000000000000002}, {0, 7}},
       false,
       {{0, 0}, {2000000000000000000, 2000000000000000002}, {0, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clip::TrimCollinear(c.path, c.open), c.expected);
  }
}

TEST(ClipTrimCollinear, DoublePathsAreJudgedOnTheGridOfThePrecision) {
  // At precision 6 a millionth off the line is one grid step: it stays, where a distance
  // tolerance would drop it; four ten-millionths round onto the line and go.
  const PathD off{{0, 0}, {1, 0.000001}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(clip::TrimCollinear(off, 6).size(), 5u);
  EXPECT_EQ(clip::TrimCollinear(PathD{{0, 0}, {1, 0.0000004}, {2, 0}, {2, 2}, {0, 2}}, 6),
            (PathD{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  EXPECT_EQ(clip::TrimCollinear(off, 5).size(), 4u);
  // What comes back lies on the grid.
  const PathD trimmed = clip::TrimCollinear(PathD{{0.1234567, 0}, {3, 0}, {3, 3}}, 6);
  ASSERT_EQ(trimmed.size(), 3u);
  EXPECT_DOUBLE_EQ(trimmed[0].x, 0.123457);
  EXPECT_EQ(ThrownMessage([] { (void)clip::TrimCollinear(PathD{{0, 0}, {1e13, 0}, {0, 1}}, 6); }), clip::kRangeError);
  EXPECT_EQ(ThrownMessage([] { (void)clip::TrimCollinear(PathD{{0, 0}, {1, 0}, {0, 1}}, 9); }), clip::kPrecisionError);
}

}  // namespace
