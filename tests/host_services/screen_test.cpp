#include <gtest/gtest.h>

#include "host_services/screen.h"
#include "platform/win32sim/win32sim.h"
#include "tests/support/test_env.h"

namespace {

TEST(Screen, ScalesLogicalPixelsToTheScreenResolution) {
  pexa_test::TestFolder folder;
  struct Case {
    int dpi, n, expected;
  } cases[] = {{96, 40, 40}, {144, 40, 60}, {120, 12, 15}, {120, 1, 1}, {144, -3, -5}, {192, 0, 0}};
  for (const Case& c : cases) {
    win32sim::SetScreenDpi(c.dpi);
    EXPECT_EQ(pexa::ScaleForDpi(c.n), c.expected) << c.dpi << " dpi, " << c.n;
  }
  EXPECT_EQ(win32sim::OpenDeviceContexts(), 0);
}

TEST(Screen, FindsTheModuleThatHoldsThePlugin) {
  HMODULE module = pexa::GetPluginModule();
  EXPECT_NE(module, nullptr);
  EXPECT_EQ(module, pexa::GetPluginModule());
}

}  // namespace
