/*
 * Sends script messages to a plug-in running in a simulated host and checks three things together:
 * the code returned, the JSON reply and the exact log text. The fixture starts the plug-in before
 * each test and shuts it down afterwards. Tests that alter the host's suite tables for the start
 * itself shut down first, make the change and start again. The exception test skips the host's
 * message sending and calls the router directly with its own row lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/dispatch/script_route.h"
#include "sdk/suites/ai_context.h"
#include "sdk/suites/ai_unicode_string.h"
#include "simhost/suites/app_context.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/test_env.h"

namespace {

class ScriptRouteTest : public pexa_test::HostTest {
 protected:
  ScriptRouteTest() : HostTest(PluginMain) { EXPECT_EQ(host().Startup(), kNoErr); }
  ~ScriptRouteTest() override { host().Shutdown(); }
  // The log written since start-up.
  std::string ScriptLog() const {
    // The cut falls after the first start-up line, so a second start within one test would leave
    // its own lines in the result.
    std::string log = Log();
    return log.substr(log.find(pexa_test::kNativeStartupLine) + std::strlen(pexa_test::kNativeStartupLine));
  }
  simhost::AppContextStack& contexts() { return host().Service<simhost::AppContextStack>(); }
};

TEST_F(ScriptRouteTest, AKnownSelectorLogsItsRowAndAnswersInTheOutputString) {
  auto reply = host().Script("Get Version", "{\"ignored\":true}");
  EXPECT_EQ(reply.code, kNoErr);
  EXPECT_EQ(reply.reply,
            R"({"type":"success","msg":"ok","data":{"name":"PexaRur","version":25,"versionText":"1.0.53",)"
            R"("protocolVersion":1,"platform":"windows","sdkYear":2017,"sourceHash":""}})");
  // The selector is logged as received, then the row's log name. Comparing the whole text also
  // proves that the request is not logged.
  EXPECT_EQ(ScriptLog(), "script selector: Get Version\r\nget version\r\n");
}

TEST_F(ScriptRouteTest, AnUnknownSelectorGetsTheUnknownEnvelope) {
  // The prefix "script selector: " takes 17 characters, so 238 of the 300 fit within 255 and the
  // other 62 are dropped. The line ending is not counted. The first selector differs from a real
  // one only in case.
  const std::string longSelector(300, 'x');
  for (const std::string& selector : {std::string("get version"), longSelector}) {
    auto reply = host().Script(selector, "{}");
    EXPECT_EQ(reply.code, kNoErr);
    EXPECT_EQ(reply.reply, R"({"type":"error","msg":"Unknown RUR selector"})");
  }
  // The selector line stays within its 255 characters.
  EXPECT_EQ(ScriptLog(), "script selector: get version\r\nscript selector: " + std::string(238, 'x') + "\r\n");
}

TEST_F(ScriptRouteTest, AppContextFailuresAreAnsweredWithoutRunningTheCommand) {
  host().Suites().SetMissingAll(kAIContextSuite);
  auto reply = host().Script("Query Art", "{}");
  EXPECT_EQ(reply.code, kNoErr);
  EXPECT_EQ(reply.reply, R"({"type":"error","msg":"Cannot enter Illustrator app context; inspect PexaRur.log"})");
  // The row's log name comes before the context errors, so the row is looked up and logged before
  // the context is entered. Versions are tried from newest to oldest, with one line for each
  // failure.
  EXPECT_EQ(ScriptLog(),
            "script selector: Query Art\r\nquery art\r\n"
            "app context: AI Context Suite v10 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v9 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v8 error=1394689636 acquire failed\r\n");

  host().Suites().SetMissingAll(kAIContextSuite, false);
  // The push now works and only the pop fails, and the caller gets the cleanup error in place of
  // the command's own result.
  contexts().popFailure = 99;
  reply = host().Script("Show Overlay", "{}");
  EXPECT_EQ(reply.reply, R"({"type":"error","msg":"Illustrator app context cleanup failed; inspect PexaRur.log"})");
  EXPECT_EQ(contexts().pushes, 1);
  contexts().popFailure = 0;
  contexts().stack.clear();  // the refused pop left the host's stack as it was
  // This row runs inside an app context, so an empty stack afterwards shows that its push was
  // matched by a pop.
  host().Script("Get Key Art Index", "");
  EXPECT_TRUE(contexts().stack.empty());
}

TEST_F(ScriptRouteTest, WithoutStringSuitesTheHostGetsTheCodeAndNoReply) {
  // The fixture has already started the plug-in, so it is stopped and started again to meet the
  // missing suites during start-up, which must still succeed.
  host().Shutdown();
  host().Suites().SetMissingAll(kAIUnicodeStringSuite);
  ASSERT_EQ(host().Startup(), kNoErr);
  auto reply = host().Script("Get Version", "{}");
  EXPECT_EQ(reply.code, kSuiteNotFoundCode);
  EXPECT_EQ(reply.reply, "");
  const std::string log = Log();
  EXPECT_NE(log.find("script selector: Get Version\r\nstring suites: AI Unicode String Suite v10 error=1394689636"),
            std::string::npos)
      << log;
  // The search is case-sensitive, so the "Get Version" selector line does not match. Finding
  // nothing means the message was given up before the row's log name was written.
  EXPECT_EQ(log.find("get version\r\n"), std::string::npos);

  // Bound again before the next script message once the host offers them.
  host().Suites().SetMissingAll(kAIUnicodeStringSuite, false);
  // No restart happens between the two messages, so the recovery has to come from the message
  // handling itself.
  reply = host().Script("Get Version", "{}");
  EXPECT_EQ(reply.code, kNoErr);
  EXPECT_NE(reply.reply.find("\"versionText\":\"1.0.53\""), std::string::npos);
}

// The largest UTF-8 copy the plug-in asked of the host.
size_t largestCopy = 0;
decltype(AIUnicodeStringSuite::GetUTF8) hostGetUtf8 = nullptr;
// Records the buffer size asked for, not the bytes written, then passes the call on unchanged.
// Taking the maximum keeps a large copy visible even when smaller ones follow it.
ASErr MeasuredGetUtf8(AIUnicodeStringHandle string, char* buffer, size_t capacity, size_t* written) {
  largestCopy = std::max(largestCopy, capacity);
  return hostGetUtf8(string, buffer, capacity, written);
}

// A request longer than its selector's limit is refused before its text is copied out of the
// host; one at the limit is read whole.
TEST_F(ScriptRouteTest, ARequestOverItsLimitIsRefusedBeforeItIsCopied) {
  host().Shutdown();
  constexpr size_t kGetUtf8 = 13;  // version 10's position
  // The host's function must be saved before the slot is replaced. Read afterwards, the slot would
  // yield the measuring function, which would then call itself without end.
  hostGetUtf8 = reinterpret_cast<decltype(hostGetUtf8)>(host().Suites().Slot(kAIUnicodeStringSuite, 10, kGetUtf8));
  host().Suites().SetSlot(kAIUnicodeStringSuite, 10, kGetUtf8, reinterpret_cast<SPSuiteFn>(&MeasuredGetUtf8));
  ASSERT_EQ(host().Startup(), kNoErr);
  const struct {
    const char* selector;
    size_t limit;
    std::string request;  // a request the selector takes, padded to the limit
  } cases[] = {
      {"Host Capabilities", 262144, "{}"},
      {"Trap Workflow", 16384, R"({"protocol":2,"session":"s1","action":"probe"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    // Without this reset, the 262144 from the first case would carry over and break both checks
    // against the second limit of 16384.
    largestCopy = 0;
    const std::string over = host().Script(c.selector, std::string(c.limit + 1, ' ')).reply;
    EXPECT_NE(over.find(R"("msg":"JSON payload exceeds size limit")"), std::string::npos) << over;
    // Smaller copies are allowed, so the check is for less than the limit and not for zero.
    EXPECT_LT(largestCopy, c.limit);
    // JSON permits trailing spaces, so padding keeps the request valid: "{}" plus 262142 spaces is
    // exactly 262144 bytes. The copy must then ask for exactly that size, with no extra byte for a
    // terminator.
    const std::string at = host().Script(c.selector, c.request + std::string(c.limit - c.request.size(), ' ')).reply;
    EXPECT_NE(at.find(R"("type":"success")"), std::string::npos) << at;
    EXPECT_EQ(largestCopy, c.limit);
  }
}

// Ignores the selector and returns the same row for any name. The row is static because the caller
// uses the pointer after this function returns.
const pexa::ScriptSelectorEntry* ThrowingRow(const char*) {
  static const pexa::ScriptSelectorEntry row{
      "Boom", "boom",
      [](SPBasicSuite*, AIScriptMessage*, std::string&, bool&) -> ASErr { throw std::runtime_error("boom"); }, true,
      true};
  return &row;
}

TEST_F(ScriptRouteTest, AnEscapingExceptionIsAnsweredAsAFailedCommand) {
  auto& strings = host().Service<simhost::UnicodeStrings>();
  // The message is built by hand because the router is called directly, so this test makes both
  // strings and has to dispose of them at the end.
  AIScriptMessage message{};
  message.d = host().Header();
  message.input = strings.Make("{}");
  message.output = strings.Make("");
  EXPECT_EQ(pexa::RouteScriptMessageWith(ThrowingRow, host().Basic(), host().PluginRef(), "Boom", &message), kNoErr);
  EXPECT_EQ(strings.Text(message.output), R"({"type":"error","msg":"RUR command failed"})");
  // The handler threw inside the app context, so an empty stack shows that the context was left on
  // the exception path too.
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(ScriptLog(), "script selector: Boom\r\nboom\r\nscript selector exception: boom\r\n");
  strings.Dispose(message.input);
  strings.Dispose(message.output);
}

TEST_F(ScriptRouteTest, ARefusedReplyReturnsTheHostsCode) {
  // The braces leave the input null as well. With no output string there is nowhere to put a
  // reply, so the code is the only answer the caller gets.
  AIScriptMessage message{};
  message.d = host().Header();
  message.output = nullptr;
  EXPECT_EQ(host().Send(kCallerAIScriptMessage, "Get Version", &message), kBadParameterCode);
}

}  // namespace
