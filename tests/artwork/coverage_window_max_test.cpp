/*
 * Checks SlidingWindowMax on short rows: each output is the largest input within the radius on
 * either side, with the window cut off at the row's ends. A negative radius acts as 0, and an
 * empty row writes nothing.
 */
#include "artwork/geometry/coverage_window_max.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CoverageWindowMax, RunningMaximum) {
  struct Case {
    int32_t radius;
    std::vector<uint8_t> in, out;
  } cases[] = {
      {0, {1, 5, 2, 2, 9}, {1, 5, 2, 2, 9}},
      {1, {1, 5, 2, 2, 9}, {5, 5, 5, 9, 9}},
      {2, {9, 1, 1, 1, 1, 7}, {9, 9, 9, 7, 7, 7}},
      {10, {3, 8, 1}, {8, 8, 8}},
      {-3, {4, 2}, {4, 2}},
      {1, {}, {}},
  };
  pexa::SlidingWindowScratch scratch;  // one scratch for all runs
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.in.size(), 0);
    pexa::SlidingWindowMax(c.radius, scratch, static_cast<int32_t>(c.in.size()),
                           [&](int32_t i) { return c.in[i]; }, [&](int32_t i, uint8_t v) { out[i] = v; });
    EXPECT_EQ(out, c.out) << c.radius;
  }
}

TEST(CoverageWindowMax, InPlaceWideningReadsOriginals) {
  std::vector<uint8_t> row{0, 0, 9, 0, 0, 0, 0, 0};
  pexa::SlidingWindowScratch scratch;
  // Reader and writer share the row, so a later window must not see earlier outputs: the 9 written
  // at index 3 would otherwise spread to index 4 and on to the end.
  pexa::SlidingWindowMax(1, scratch, static_cast<int32_t>(row.size()), [&](int32_t i) { return row[i]; },
                         [&](int32_t i, uint8_t v) { row[i] = v; });
  EXPECT_EQ(row, (std::vector<uint8_t>{0, 9, 9, 9, 0, 0, 0, 0}));
}

}  // namespace
