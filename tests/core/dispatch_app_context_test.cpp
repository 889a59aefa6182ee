#include <gtest/gtest.h>

#include <string>

#include "core/dispatch/app_context_scope.h"
#include "simhost/suites/app_context.h"
#include "tests/support/test_env.h"

namespace {
using pexa::AppContextScope;

class AppContextTest : public pexa_test::HostTest {
 protected:
  simhost::AppContextStack& contexts() { return host().Service<simhost::AppContextStack>(); }
};

TEST_F(AppContextTest, AScopeEntersOnceAndLeavesOnce) {
  {
    AppContextScope scope;
    ASSERT_EQ(scope.Enter(host().Basic(), host().PluginRef(), pexa::WriteLogLine), kNoErr);
    EXPECT_EQ(scope.version(), 10);
    EXPECT_EQ(scope.Enter(host().Basic(), host().PluginRef(), pexa::WriteLogLine), kBadParameterCode);
    EXPECT_EQ(contexts().stack.size(), 1u);
    EXPECT_EQ(scope.Leave(), kNoErr);
    EXPECT_EQ(scope.Leave(), kNoErr);
    EXPECT_TRUE(contexts().stack.empty());
  }
  EXPECT_EQ(contexts().pops, 1);
  EXPECT_EQ(host().Suites().Outstanding(), 0);
  EXPECT_EQ(Log(), "");

  SPBasicSuite noRelease{host().Basic()->AcquireSuite, nullptr};
  AppContextScope scope;
  EXPECT_EQ(scope.Enter(nullptr, host().PluginRef(), pexa::WriteLogLine), kBadParameterCode);
  EXPECT_EQ(scope.Enter(&noRelease, host().PluginRef(), pexa::WriteLogLine), kBadParameterCode);
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

}  // namespace
