/*
 * Sends the plug-in's entry point start-up, script and shut-down messages from a simulated host,
 * then checks the returned codes, the log text and what is still bound. The entry point runs in
 * this process, so the state of the strings and of the native services can be read directly
 * between messages. Suites are made missing before a start-up and may be given back before the
 * next message, which separates what start-up binds from what a script message binds. A run that
 * is started is also ended in the same test, so that the count of held suites can return to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/strings/host_string.h"
#include "host_services/services.h"
#include "sdk/suites/sp_plugins.h"
#include "simhost/suites/plugins.h"
#include "tests/support/test_env.h"

namespace {

// The log opens with this text even when the start-up message is refused for lack of a basic
// suite, so it is written before any suite is acquired.
const char kHead[] =
    "startup\r\nPexaRurVersionTag=1.0.53\r\n"
    "text SDK: pluginInterface=0x21000001 art=19 aiTextFrame=4 document=16 artboard=3 story=1 textRange=1 "
    "textRanges=1 ateTextFrame=101 complexScript=1\r\n";

class StartupTest : public pexa_test::HostTest {
 protected:
  StartupTest() : HostTest(PluginMain) {}
  // Zero means that every acquired suite was released again. On failure the suites still held are
  // printed.
  void ExpectNothingHeld() {
    EXPECT_EQ(host().Suites().Outstanding(), 0) << ::testing::PrintToString(host().Suites().OutstandingSuites());
  }
};

TEST_F(StartupTest, ARunNamesThePluginBindsTheStringsAndReleasesThemAtShutdown) {
  EXPECT_EQ(host().Startup(), kNoErr);
  EXPECT_EQ(host().Service<simhost::PluginRecord>().name, "PexaRur");
  EXPECT_TRUE(pexa::HostStringsReady());
  EXPECT_EQ(host().Shutdown(), kNoErr);
  // The log is compared as a whole, so the order of the lines is part of what is tested, and a new
  // start-up line has to be added here at its place.
  EXPECT_EQ(Log(),
            std::string(kHead) + "string suites: AI Unicode String Suite v10 error=0 ready (mapped)\r\n" +
                "interactive Tool Suite v19\r\n" + "interactive protocol 1 ready (query only)\r\n" +
                "selection suites: Art v21, Path v13, Document v21, DocumentList v12, View v16, Drawer v9\r\n" +
                "direct marquee ready; Isolation Suite v6\r\n" +
                "selection tools: Tool Suite v19, independent group 2, marquee + lasso\r\n" +
                pexa_test::kNativeStartupLine + "shutdown\r\n");
  EXPECT_FALSE(pexa::HostStringsReady());
  ExpectNothingHeld();
}

TEST_F(StartupTest, AScriptMessageOutsideTheRunReleasesWhatItBound) {
  auto scriptHoldsNothingAfter = [&](const char* when) {
    SCOPED_TRACE(when);
    auto reply = host().Script("Get Host Session", "{}");
    EXPECT_EQ(reply.code, kNoErr);
    // rfind with position 0 tests for a prefix. The rest of the reply holds a session and process
    // id that differ between runs.
    EXPECT_EQ(reply.reply.rfind(R"({"type":"success")", 0), 0u) << reply.reply;
    EXPECT_FALSE(pexa::HostStringsReady());
    ExpectNothingHeld();
  };
  scriptHoldsNothingAfter("before start-up");
  ASSERT_EQ(host().Startup(), kNoErr);
  ASSERT_EQ(host().Shutdown(), kNoErr);
  scriptHoldsNothingAfter("after shut-down");

  // Inside a run whose start-up could not bind them, a message binds them for the rest of it.
  host().Suites().SetMissingAll(kAIUnicodeStringSuite);
  ASSERT_EQ(host().Startup(), kNoErr);
  // The suite is back before the message is sent; the message, not the start-up, is what binds the
  // strings here.
  host().Suites().SetMissingAll(kAIUnicodeStringSuite, false);
  EXPECT_EQ(host().Script("Get Version", "{}").code, kNoErr);
  EXPECT_TRUE(pexa::HostStringsReady());
  ASSERT_EQ(host().Shutdown(), kNoErr);
  ExpectNothingHeld();
}

// Each run begins from fresh records: what one run registered and answered is gone once it shut
// down, and a run that starts nothing answers as the plug-in did before its first start-up.
TEST_F(StartupTest, NothingOfARunReachesTheNext) {
  auto capabilities = [&] { return host().Script("Host Capabilities", "{}").reply; };
  // This baseline must be taken before the first start-up, as both later comparisons rest on it.
  const std::string untouched = capabilities();
  ASSERT_EQ(host().Startup(), kNoErr);
  EXPECT_NE(capabilities(), untouched);  // the run's session and what its start-up registered
  ASSERT_EQ(host().Shutdown(), kNoErr);
  EXPECT_EQ(capabilities(), untouched) << "after shut-down";

  host().Suites().SetMissingAll(kAIUnicodeStringSuite);
  ASSERT_EQ(host().Startup(), kNoErr);
  // With the suite back, a script message can bind the strings, yet the answer still equals the
  // baseline: a message does not make up for the native services that start-up skipped.
  host().Suites().SetMissingAll(kAIUnicodeStringSuite, false);
  EXPECT_EQ(capabilities(), untouched) << "in a run whose native services did not start";
  ASSERT_EQ(host().Shutdown(), kNoErr);
  ExpectNothingHeld();
}

TEST_F(StartupTest, AHostWithoutUnicodeStringsStillStartsAndAnswersZero) {
  // Every version has to go, because start-up tries v10, then v9, then v8, as the log below shows.
  host().Suites().SetMissingAll(kAIUnicodeStringSuite);
  EXPECT_EQ(host().Startup(), kNoErr);
  EXPECT_EQ(host().Service<simhost::PluginRecord>().name, "PexaRur");
  EXPECT_EQ(pexa::NativeHostBasicSuite(), nullptr);  // the native services did not start
  EXPECT_EQ(host().Shutdown(), kNoErr);
  EXPECT_EQ(Log(), std::string(kHead) +
                       "string suites: AI Unicode String Suite v10 error=1394689636 unavailable/null\r\n"
                       "string suites: AI Unicode String Suite v9 error=1394689636 unavailable/null\r\n"
                       "string suites: AI Unicode String Suite v8 error=1394689636 unavailable/null\r\n"
                       "acquire string suites failed\r\n"
                       "shutdown\r\n");
  ExpectNothingHeld();
}

TEST_F(StartupTest, AHostWithoutThePluginsSuiteEndsStartupWithItsCode) {
  // Unlike missing strings, this ends start-up with an error code. The log has no string suite
  // lines, so the name is registered before the strings are tried. Shut-down still succeeds
  // afterwards.
  host().Suites().SetMissing(kSPPluginsSuite, kSPPluginsSuiteVersion);
  EXPECT_EQ(host().Startup(), kSuiteNotFoundCode);
  EXPECT_FALSE(pexa::HostStringsReady());
  EXPECT_EQ(pexa::NativeHostBasicSuite(), nullptr);
  EXPECT_EQ(host().Shutdown(), kNoErr);
  EXPECT_EQ(Log(), std::string(kHead) +
                       "acquire suite: SP Plug-ins Suite v6 error=1394689636\r\n"
                       "register plugin name: SP Plug-ins Suite v6 error=1394689636\r\n"
                       "shutdown\r\n");
  ExpectNothingHeld();
}

TEST_F(StartupTest, InterfaceMessagesWithoutABasicSuite) {
  // The header is built without a basic suite. Start-up refuses it as a bad parameter, while
  // shut-down and an unknown selector accept it.
  SPMessageData bare = host().Header(false);
  EXPECT_EQ(host().Send(kSPInterfaceCaller, kSPInterfaceStartupSelector, &bare), kBadParameterCode);
  EXPECT_EQ(Log(), kHead);

  // A bare shut-down after a full start still tears down what needs no host suite.
  ASSERT_EQ(host().Startup(), kNoErr);
  ASSERT_NE(pexa::NativeHostBasicSuite(), nullptr);
  EXPECT_EQ(host().Send(kSPInterfaceCaller, kSPInterfaceShutdownSelector, &bare), kNoErr);
  EXPECT_EQ(pexa::NativeHostBasicSuite(), nullptr);
  EXPECT_FALSE(pexa::HostStringsReady());

  // An interface selector the plug-in does not know is answered with success and adds nothing to
  // the log.
  const size_t logged = Log().size();
  EXPECT_EQ(host().Send(kSPInterfaceCaller, "Reload", &bare), kNoErr);
  EXPECT_EQ(Log().size(), logged);
}

}  // namespace
