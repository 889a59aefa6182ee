/*
 * Checks how RunScriptSelector runs one command row, with and without the host's app context,
 * against a simulated host. Each test arranges the host's suites or its context stack, calls the
 * runner, mostly through the fixture's Run, and compares the returned code, the text and success
 * outputs, the log and the number of suites still held. The handler reports what it saw through
 * one file-wide probe, so the probe has to be fresh before a run whose counts are checked: the
 * fixture resets it for each test, and the table test for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/dispatch/app_context_scope.h"
#include "core/dispatch/script_selector.h"
#include "sdk/suites/ai_context.h"
#include "simhost/suites/app_context.h"
#include "tests/support/test_env.h"

namespace {
using pexa::RunScriptSelector;
using pexa::ScriptSelectorEntry;

// A handler that records how deep the host's context stack was while it ran.
struct Probe {
  int calls = 0;
  size_t depth = 0;
  // Returned as the handler's own code, independently of succeed, so a test can pair an error code
  // with a success flag.
  ASErr result = 0;
  bool succeed = true;
  bool throwIt = false;
};
// File-wide because the handler's signature has no parameter that could carry test state.
Probe probe;

ASErr ProbeHandler(SPBasicSuite*, AIScriptMessage*, std::string& text, bool& success) {
  ++probe.calls;
  probe.depth = simhost::Host::Current().Service<simhost::AppContextStack>().stack.size();
  // The throw comes after the call and depth are recorded but before either output is written.
  if (probe.throwIt) throw std::runtime_error("handler threw");
  text = "handler text";
  success = probe.succeed;
  return probe.result;
}

class RunScriptSelectorTest : public pexa_test::HostTest {
 protected:
  // gtest builds a new fixture for each test, so no counts carry over from the test before.
  RunScriptSelectorTest() { probe = Probe{}; }
  ASErr Run(bool inContext) {
    ScriptSelectorEntry entry{"Probe", "probe", ProbeHandler, inContext, true};
    // Cleared so that outputs left by an earlier Run in the same test cannot satisfy the checks on
    // this one.
    text_.clear();
    success_ = false;
    AIScriptMessage message{};
    message.d = host().Header();
    return RunScriptSelector(host().Basic(), host().PluginRef(), &message, &entry, text_, success_);
  }
  simhost::AppContextStack& contexts() { return host().Service<simhost::AppContextStack>(); }
  std::string text_;
  bool success_ = false;
};

// The depth seen by the handler tells the two paths apart: 1 when the row asks for the context, 0
// when it does not.
TEST_F(RunScriptSelectorTest, RunsTheHandlerInsideTheAppContextOnlyWhenTheRowAsks) {
  EXPECT_EQ(Run(true), kNoErr);
  EXPECT_EQ(probe.depth, 1u);
  EXPECT_EQ(text_, "handler text");
  EXPECT_TRUE(success_);
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(host().Suites().Outstanding(), 0);

  // Drops the first run's requests, so the empty list below proves that the second run asked for
  // no suite at all.
  host().Suites().ClearRequestLog();
  EXPECT_EQ(Run(false), kNoErr);
  EXPECT_EQ(probe.depth, 0u);
  EXPECT_TRUE(host().Suites().RequestLog().empty());
  EXPECT_EQ(Log(), "");
}

// With every version missing, the walk tries 10, 9 and 8 in that order and logs each attempt
// before it gives up.
TEST_F(RunScriptSelectorTest, AMissingContextSuiteKeepsTheHandlerFromRunning) {
  host().Suites().SetMissingAll(kAIContextSuite);
  EXPECT_EQ(Run(true), kSuiteNotFoundCode);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_EQ(text_, "Cannot enter Illustrator app context; inspect PexaRur.log");
  EXPECT_FALSE(success_);
  EXPECT_EQ(Log(),
            "app context: AI Context Suite v10 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v9 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v8 error=1394689636 acquire failed\r\n");
}

// Only a missing version lets the walk go on: with version 10 missing, the run succeeds through an
// older one and logs one line, while code 12345 stops it at once. A table that is null or lacks
// its pop entry is refused before the handler runs.
TEST_F(RunScriptSelectorTest, EachEntryFailureIsLoggedOnceAndLeavesNothingHeld) {
  struct Case {
    const char* name;
    void (*arrange)(simhost::Host&);
    ASErr code;
    std::string log;
  } cases[] = {
      {"another acquire code ends the walk",
       [](simhost::Host& h) { h.Suites().SetFailure(kAIContextSuite, 10, 12345); }, 12345,
       "app context: AI Context Suite v10 error=12345 acquire failed\r\n"},
      {"falls back to an older version",
       [](simhost::Host& h) { h.Suites().SetMissing(kAIContextSuite, 10); }, kNoErr,
       "app context: AI Context Suite v10 error=1394689636 acquire failed\r\n"},
      {"null table", [](simhost::Host& h) { h.Suites().SetNullTable(kAIContextSuite, 10); }, kBadParameterCode,
       "app context: AI Context Suite v10 error=1346458189 null/incomplete table\r\n"},
      {"table without pop", [](simhost::Host& h) { h.Suites().SetSlot(kAIContextSuite, 10, 2, nullptr); },
       kBadParameterCode, "app context: AI Context Suite v10 error=1346458189 null/incomplete table\r\n"},
      {"push refused", [](simhost::Host& h) { h.Service<simhost::AppContextStack>().pushFailure = 777; }, 777,
       "app context: AI Context Suite v10 error=777 push failed\r\n"},
  };
  for (const Case& c : cases) {
    // Assigning alone would build the new host while the old one still lived, and ProbeHandler
    // finds its host through Host::Current().
    host_.reset();  // a fresh host for each case
    host_ = std::make_unique<simhost::Host>();
    c.arrange(host());
    probe = Probe{};
    // The log may already hold text from earlier cases, so only what this case appends is
    // compared.
    const size_t logged = Log().size();
    EXPECT_EQ(Run(true), c.code) << c.name;
    EXPECT_EQ(probe.calls, c.code == kNoErr ? 1 : 0) << c.name;
    EXPECT_EQ(Log().substr(logged), c.log) << c.name;
    EXPECT_EQ(host().Suites().Outstanding(), 0) << c.name;
    EXPECT_TRUE(contexts().stack.empty()) << c.name;
  }
}

// The handler succeeded and set its text, yet the failed pop overrides code, text and success flag
// alike. The suite is still released.
TEST_F(RunScriptSelectorTest, APopFailureAfterSuccessReplacesTheAnswer) {
  contexts().popFailure = 555;
  EXPECT_EQ(Run(true), 555);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(text_, "Illustrator app context cleanup failed; inspect PexaRur.log");
  EXPECT_FALSE(success_);
  EXPECT_EQ(Log(), "app context: AI Context Suite v10 error=555 pop failed\r\n");
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

// When both fail, the handler's 42 is returned with its own text, and the pop's 555 appears only
// in the log.
TEST_F(RunScriptSelectorTest, AHandlerCodeStandsOverAPopFailure) {
  contexts().popFailure = 555;
  probe.result = 42;
  EXPECT_EQ(Run(true), 42);
  EXPECT_EQ(text_, "handler text");
  EXPECT_EQ(Log(), "app context: AI Context Suite v10 error=555 pop failed\r\n");
}

// The exception reaches the caller unchanged, and the context is popped and the suite released on
// the way out.
TEST_F(RunScriptSelectorTest, AnEscapingExceptionStillLeavesTheContext) {
  probe.throwIt = true;
  EXPECT_THROW(Run(true), std::runtime_error);
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

// A row whose command is not built answers "Not implemented" as a failure, inside the context
// its row asks for, and fails as any row when that context cannot be entered.
TEST_F(RunScriptSelectorTest, ARowWithoutHandlerAnswersNotImplemented) {
  for (bool inContext : {true, false}) {
    SCOPED_TRACE(inContext);
    ScriptSelectorEntry entry{"Empty", "empty", nullptr, inContext, true};
    std::string text;
    bool success = false;
    EXPECT_EQ(RunScriptSelector(host().Basic(), host().PluginRef(), nullptr, &entry, text, success), kNoErr);
    EXPECT_EQ(text, "Not implemented");
    EXPECT_FALSE(success);
    EXPECT_EQ(contexts().pushes, inContext ? 1 : 0);
    // Zeroed so that the next pass counts only its own pushes on the same host.
    contexts().pushes = 0;
  }
  host().Suites().SetMissingAll(kAIContextSuite);
  ScriptSelectorEntry entry{"Empty", "empty", nullptr, true, true};
  std::string text;
  bool success = false;
  EXPECT_EQ(RunScriptSelector(host().Basic(), host().PluginRef(), nullptr, &entry, text, success), kSuiteNotFoundCode);
  EXPECT_EQ(text, "Cannot enter Illustrator app context; inspect PexaRur.log");
  EXPECT_EQ(host().Suites().Outstanding(), 0);
}

// The outputs start with values a failure would not produce, which shows that the refusal leaves
// both untouched.
TEST_F(RunScriptSelectorTest, ANullRowIsRefused) {
  std::string text = "kept";
  bool success = true;
  EXPECT_EQ(RunScriptSelector(host().Basic(), host().PluginRef(), nullptr, nullptr, text, success), kBadParameterCode);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(success);
}

}  // namespace
