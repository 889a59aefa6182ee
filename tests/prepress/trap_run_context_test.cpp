// The trap run context: regions and their colours grow together, so a collected region's colour
// index is its place in the list; colours appended by sampling come after.
#include <gtest/gtest.h>

#include "prepress/trap/trap_run_context.h"

namespace pexa {
namespace {

AIColor Cyan(double c) { return FourColorOf(c, 0, 0, 0); }

TEST(TrapRunContextTest, ARegionsColourIndexIsItsPlaceWhileRegionsAreCollected) {
  TrapSettings settings;
  TrapDeadline deadline = TrapDeadlineFrom(TrapClockNow());
  TrapRunContext context(nullptr, nullptr, nullptr, &settings, &deadline, true, ImageBackgroundParams{});
  for (int i = 0; i < 5; ++i) {
    TrapRegion region;
    region.colorIndex = 99;  // whatever a caller left there
    EXPECT_EQ(context.AppendRegion(region, Cyan(i / 10.0)), static_cast<size_t>(i));
  }
  EXPECT_EQ(context.regions[4].colorIndex, 4);
  EXPECT_EQ(context.colours[4].c.f.cyan, 0.4);
  // A sampled colour, then one more region: the region still names its own colour.
  context.colours.push_back(Cyan(1));
  context.AppendRegion(TrapRegion{}, Cyan(0.7));
  EXPECT_EQ(context.regions[5].colorIndex, 6);
  EXPECT_EQ(context.colours[6].c.f.cyan, 0.7);
}

}  // namespace
}  // namespace pexa
