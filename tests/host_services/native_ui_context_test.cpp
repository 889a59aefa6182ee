#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host_services/services.h"
#include "simhost/suites/app_context.h"
#include "tests/support/test_env.h"

namespace {
using pexa::AppContextScope;

class AppContextTest : public pexa_test::HostTest {
 protected:
  ~AppContextTest() override { pexa::StopNativeHostServices(); }
  simhost::AppContextStack& contexts() { return host().Service<simhost::AppContextStack>(); }
  // The native services' record of a run of their own, without the rest of the plug-in.
  pexa::HostServicesRunPart run_;
};

TEST_F(AppContextTest, TheNativeUiContextUsesWhatTheNativeServicesStored) {
  AppContextScope early;
  try {
    pexa::EnterNativeUiContext(early);
    ADD_FAILURE() << "entered without a stored basic suite";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Enter native UI context (SDK 1346458189)");
  }

  pexa::StartNativeHostServices(host().Basic(), host().PluginRef());
  {
    AppContextScope scope;
    pexa::EnterNativeUiContext(scope);
    EXPECT_EQ(contexts().stack.size(), 1u);
    pexa::EnterNativeUiContext(scope);  // an entered scope is left first, not forgotten
    EXPECT_EQ(contexts().stack.size(), 1u);
  }
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(host().Suites().Outstanding(), 0);

  contexts().pushFailure = 4242;
  AppContextScope refused;
  try {
    pexa::EnterNativeUiContext(refused);
    ADD_FAILURE() << "a refused push entered";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Enter native UI context (SDK 4242)");
  }
  // Without bound string suites the tools and menus cannot be given their texts.
  EXPECT_EQ(Log(), std::string("Register direct marquee tool (SDK 1346458189)\r\n"
                               "Register native menu (SDK 1346458189)\r\n") +
                       pexa_test::kNativeStartupLine + "app context: AI Context Suite v10 error=4242 push failed\r\n");
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

}  // namespace
