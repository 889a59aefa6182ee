#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "core/dispatch/app_context_scope.h"
#include "core/dispatch/script_selector.h"
#include "sdk/suites/ai_context.h"
#include "simhost/suites/app_context.h"
#include "tests/support/test_env.h"

namespace {
using pexa::FindScriptSelector;
using pexa::RunScriptSelector;
using pexa::ScriptSelectorEntry;

TEST(ScriptSelectorTable, FindsEachRowByItsExactSelector) {
  const ScriptSelectorEntry* table = pexa::ScriptSelectorTable();
  std::set<std::string> selectors, outsideContext, plainText;
  for (size_t i = 0; i < pexa::kScriptSelectorCount; ++i) {
    EXPECT_EQ(FindScriptSelector(table[i].selector), &table[i]) << table[i].selector;
    EXPECT_NE(table[i].handler, nullptr) << table[i].selector;
    selectors.insert(table[i].selector);
    if (!table[i].enterAppContext) outsideContext.insert(table[i].selector);
    if (!table[i].resultIsJson) plainText.insert(table[i].selector);
  }
  EXPECT_EQ(selectors.size(), pexa::kScriptSelectorCount);
  EXPECT_EQ(outsideContext, (std::set<std::string>{"Host Capabilities", "Host Context", "Selection State",
                                                   "Selection Batch", "Script Shortcuts", "Host Events", "Host UI",
                                                   "Object Reference", "Object Data", "Live Object", "Get Version",
                                                   "Get Host Session", "Prepress Capabilities"}));
  EXPECT_EQ(plainText,
            (std::set<std::string>{"Get Key Art Index", "Draw Rectangle", "Show Overlay", "Clear Overlay"}));

  for (const char* unknown : {"get version", "Get Version ", "", "Get"})
    EXPECT_EQ(FindScriptSelector(unknown), nullptr);
  EXPECT_EQ(FindScriptSelector(nullptr), nullptr);

  const ScriptSelectorEntry* alias = FindScriptSelector("Draw Rectangle");
  ASSERT_NE(alias, nullptr);
  EXPECT_STREQ(alias->logName, "get key art index alias");
  EXPECT_EQ(alias->handler, FindScriptSelector("Get Key Art Index")->handler);
}

// A handler that records how deep the host's context stack was while it ran.
struct Probe {
  int calls = 0;
  size_t depth = 0;
  ASErr result = 0;
  bool succeed = true;
  bool throwIt = false;
};
Probe probe;

ASErr ProbeHandler(SPBasicSuite*, AIScriptMessage*, std::string& text, bool& success) {
  ++probe.calls;
  probe.depth = simhost::Host::Current().Service<simhost::AppContextStack>().stack.size();
  if (probe.throwIt) throw std::runtime_error("handler threw");
  text = "handler text";
  success = probe.succeed;
  return probe.result;
}

class RunScriptSelectorTest : public pexa_test::HostTest {
 protected:
  RunScriptSelectorTest() { probe = Probe{}; }
  ASErr Run(bool inContext) {
    ScriptSelectorEntry entry{"Probe", "probe", ProbeHandler, inContext, true};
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

TEST_F(RunScriptSelectorTest, RunsTheHandlerInsideTheAppContextOnlyWhenTheRowAsks) {
  EXPECT_EQ(Run(true), kNoErr);
  EXPECT_EQ(probe.depth, 1u);
  EXPECT_EQ(text_, "handler text");
  EXPECT_TRUE(success_);
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(host().suites().Outstanding(), 0);

  host().suites().ClearRequestLog();
  EXPECT_EQ(Run(false), kNoErr);
  EXPECT_EQ(probe.depth, 0u);
  EXPECT_TRUE(host().suites().RequestLog().empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(RunScriptSelectorTest, AMissingContextSuiteKeepsTheHandlerFromRunning) {
  host().suites().SetMissingAll(kAIContextSuite);
  EXPECT_EQ(Run(true), kSuiteNotFoundCode);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_EQ(text_, "Cannot enter Illustrator app context; inspect PexaRur.log");
  EXPECT_FALSE(success_);
  EXPECT_EQ(Log(),
            "app context: AI Context Suite v10 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v9 error=1394689636 acquire failed\r\n"
            "app context: AI Context Suite v8 error=1394689636 acquire failed\r\n");
}

TEST_F(RunScriptSelectorTest, EachEntryFailureIsLoggedOnceAndLeavesNothingHeld) {
  struct Case {
    const char* name;
    void (*arrange)(simhost::Host&);
    ASErr code;
    std::string log;
  } cases[] = {
      {"another acquire code ends the walk",
       [](simhost::Host& h) { h.suites().SetFailure(kAIContextSuite, 10, 12345); }, 12345,
       "app context: AI Context Suite v10 error=12345 acquire failed\r\n"},
      {"falls back to an older version",
       [](simhost::Host& h) { h.suites().SetMissing(kAIContextSuite, 10); }, kNoErr,
       "app context: AI Context Suite v10 error=1394689636 acquire failed\r\n"},
      {"null table", [](simhost::Host& h) { h.suites().SetNullTable(kAIContextSuite, 10); }, kBadParameterCode,
       "app context: AI Context Suite v10 error=1346458189 null/incomplete table\r\n"},
      {"table without pop", [](simhost::Host& h) { h.suites().SetSlot(kAIContextSuite, 10, 2, nullptr); },
       kBadParameterCode, "app context: AI Context Suite v10 error=1346458189 null/incomplete table\r\n"},
      {"push refused", [](simhost::Host& h) { h.Service<simhost::AppContextStack>().pushFailure = 777; }, 777,
       "app context: AI Context Suite v10 error=777 push failed\r\n"},
  };
  for (const Case& c : cases) {
    host_.reset();  // a fresh host for each case
    host_ = std::make_unique<simhost::Host>();
    c.arrange(host());
    probe = Probe{};
    const size_t logged = Log().size();
    EXPECT_EQ(Run(true), c.code) << c.name;
    EXPECT_EQ(probe.calls, c.code == kNoErr ? 1 : 0) << c.name;
    EXPECT_EQ(Log().substr(logged), c.log) << c.name;
    EXPECT_EQ(host().suites().Outstanding(), 0) << c.name;
    EXPECT_TRUE(contexts().stack.empty()) << c.name;
  }
}

TEST_F(RunScriptSelectorTest, APopFailureAfterSuccessReplacesTheAnswer) {
  contexts().popFailure = 555;
  EXPECT_EQ(Run(true), 555);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(text_, "Illustrator app context cleanup failed; inspect PexaRur.log");
  EXPECT_FALSE(success_);
  EXPECT_EQ(Log(), "app context: AI Context Suite v10 error=555 pop failed\r\n");
  EXPECT_EQ(host().suites().Outstanding(), 0);
}

TEST_F(RunScriptSelectorTest, AHandlerCodeStandsOverAPopFailure) {
  contexts().popFailure = 555;
  probe.result = 42;
  EXPECT_EQ(Run(true), 42);
  EXPECT_EQ(text_, "handler text");
  EXPECT_EQ(Log(), "app context: AI Context Suite v10 error=555 pop failed\r\n");
}

TEST_F(RunScriptSelectorTest, AnEscapingExceptionStillLeavesTheContext) {
  probe.throwIt = true;
  EXPECT_THROW(Run(true), std::runtime_error);
  EXPECT_TRUE(contexts().stack.empty());
  EXPECT_EQ(host().suites().Outstanding(), 0);
}

TEST_F(RunScriptSelectorTest, ARowWithoutHandlerIsRefused) {
  ScriptSelectorEntry entry{"Empty", "empty", nullptr, true, true};
  std::string text = "kept";
  bool success = true;
  EXPECT_EQ(RunScriptSelector(host().Basic(), host().PluginRef(), nullptr, &entry, text, success), kBadParameterCode);
  EXPECT_EQ(RunScriptSelector(host().Basic(), host().PluginRef(), nullptr, nullptr, text, success), kBadParameterCode);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(success);
}

}  // namespace
