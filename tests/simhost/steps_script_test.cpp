#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simhost/steps.h"
#include "tests/support/test_env.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace simhost;

class ScriptStep : public pexa_test::HostTest {
 protected:
  StepRunner runner_{host()};
};

TEST_F(ScriptStep, MalformedScriptStepsAreRefusedBeforeAnythingIsSent) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {R"({"script":42})", "step 2: \"script\" must be a string"},
      {R"({"script":"Get Version","reqest":{}})", "step 2: a script step has no member \"reqest\""},
      {R"({"script":"Get Version","request":{},"requestText":"{}"})",
       "step 2: give \"request\" or \"requestText\", not both"},
      {R"({"script":"Get Version","requestText":7})", "step 2: \"requestText\" must be a string"},
      {R"({"script":"Get Version","script":"Get Host Session"})", "step 2: JSON duplicate key"},
      {R"({"request":{}})", "step 2: unknown step kind"},
      {R"(["script","Get Version"])", "step 2: a step must be a JSON object"},
  };
  const size_t requests = host().Suites().RequestLog().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_THAT(pexa_test::ThrownMessage([&] { runner_.Run(c.line, 2); }), testing::StartsWith(c.message));
  }
  EXPECT_TRUE(runner_.Replies().empty());
  EXPECT_EQ(host().Suites().RequestLog().size(), requests);
}

}  // namespace
