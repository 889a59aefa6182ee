/*
 * Sends requests through the simulated host to four craft workflows and checks the part they
 * share: the session id, the permitted members and the action name. A table holds what differs
 * between them, and Request builds the JSON from a row, so each test runs the same cases for every
 * workflow. Replies are compared as whole envelopes with the duration masked. The last check reads
 * the three session maps directly, because a refused request must leave no id behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "prepress/dispatch/craft_sessions.h"
#include "tests/prepress/craft_host_test.h"

namespace {
using pexa_test::CraftError;
using pexa_test::kNotBuilt;

// What one workflow expects and answers. The protocol is kept as text because it is pasted
// unquoted into both the request and the expected reply.
struct Workflow {
  const char* selector;
  const char* protocol;
  const char* invalidId;
  const char* unknownAction;
  const char* probeData;
};

// Underbase Workflow and Bleed Outline share their refusal texts and differ only in the probe
// data.
const Workflow kWorkflows[] = {
    {"Trap Workflow", "2", "陷印请求编号无效", "未知的陷印操作", R"({"mode":"trapping","revision":3})"},
    {"Underbase Workflow", "1", "铺底请求编号无效", "未知的轮廓操作",
     R"({"mode":"underbase","revision":6,"uvQuality":1,"whiteQuality":1})"},
    {"Bleed Outline", "1", "铺底请求编号无效", "未知的轮廓操作", R"({"mode":"bleedOutline","revision":1})"},
    {"UV Workflow", "2", "UV 请求参数无效", "未知的选区 UV 操作", R"({"mode":"selection","revision":3})"},
};

// `more` is raw JSON placed after the action, so it must begin with its own comma: `,"extra":1`
// gives {"protocol":2,"session":"s1","action":"probe","extra":1} for Trap Workflow.
std::string Request(const Workflow& w, const std::string& session, const std::string& action,
                    const std::string& more = "") {
  return std::string(R"({"protocol":)") + w.protocol + R"(,"session":")" + session + R"(","action":")" + action +
         "\"" + more + "}";
}

class CraftRequestFrameTest : public pexa_test::CraftHostTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(CraftRequestFrameTest, SessionIdsAreCheckedForEveryActionWithEachWorkflowsText) {
  // 80 characters is the longest id accepted; the refused list below starts with 81.
  const std::string longest(80, 'Z');
  for (const Workflow& w : kWorkflows) {
    SCOPED_TRACE(w.selector);
    EXPECT_EQ(Ask(w.selector, Request(w, longest, "probe")),
              std::string(R"({"action":"probe","data":)") + w.probeData + R"(,"durationMs":D,"engine":"PexaRur",)" +
                  R"("protocol":)" + w.protocol + R"(,"session":")" + longest + R"(","type":"success"})");
    EXPECT_EQ(Ask(w.selector, Request(w, "a_Z-09", "release")),
              std::string(R"({"action":"release","data":{},"durationMs":D,"engine":"PexaRur","protocol":)") +
                  w.protocol + R"(,"session":"a_Z-09","type":"success"})");
    // Besides the length, the empty id, a space, a dot and a letter outside ASCII are refused.
    // Letters, digits, underscore and hyphen pass, as "a_Z-09" shows above.
    for (const std::string& bad : {std::string(81, 'a'), std::string(), std::string("a b"), std::string("a.b"),
                                   std::string("é")}) {
      SCOPED_TRACE(bad);
      for (const char* action : {"probe", "release"})
        EXPECT_EQ(Ask(w.selector, Request(w, bad, action)), CraftError(w.invalidId, w.protocol));
    }
  }
}

// Only the four members, each of its kind; "generate" needs "input" before the session id is
// looked up; a drawing that is not built yet is refused, never answered as success, and
// records no id.
TEST_F(CraftRequestFrameTest, EachRefusalOfTheFrameHasItsText) {
  for (const Workflow& w : kWorkflows) {
    SCOPED_TRACE(w.selector);
    // Member names and actions are matched with their case, so "Session" is an unknown field and
    // "Probe" an unknown action. The "copy" row carries an input to show that its refusal does not
    // depend on a missing one.
    struct Case {
      std::string request;
      std::string msg;
    } cases[] = {
        {Request(w, "s1", "probe", R"(,"extra":1)"), "Unknown field: extra"},
        {Request(w, "s1", "probe", R"(,"Session":"s1")"), "Unknown field: Session"},
        {std::string(R"({"protocol":)") + w.protocol + R"(,"action":"probe"})", "Missing field: session"},
        {std::string(R"({"protocol":)") + w.protocol + R"(,"session":7,"action":"probe"})", "Expected string"},
        {Request(w, "s1", "generate"), "Missing field: input"},
        // Trap Workflow draws: its parameters are checked first.
        {Request(w, "s1", "generate", R"(,"input":{})"),
         std::string(w.selector) == "Trap Workflow" ? "Missing field: name" : kNotBuilt},
        {Request(w, "s1", "copy", R"(,"input":{})"), w.unknownAction},
        {Request(w, "s1", "Probe"), w.unknownAction},
    };
    for (const Case& c : cases) EXPECT_EQ(Ask(w.selector, c.request), CraftError(c.msg, w.protocol)) << c.request;
  }
  // The maps outlive a single request, so an id recorded by any of the refused "generate" rows
  // would still be here.
  EXPECT_TRUE(pexa::TrapSessions().empty() && pexa::OutlineSessions().empty() && pexa::UvSessions().empty());
}

}  // namespace
