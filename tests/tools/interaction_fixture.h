// A host with the plug-in started, an interaction begun through "Interactive Scene" and the
// mouse over the canvas: what the tests of the interactive tool's input, preview and commit share.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32sim/win32sim.h"
#include "simhost/document/document.h"
#include "simhost/json.h"
#include "simhost/messages.h"
#include "simhost/suites/tools.h"
#include "simhost/ui/tool_events.h"
#include "tests/support/test_env.h"
#include "tools/services.h"

namespace pexa {

class InteractionTest : public pexa_test::HostTest {
 protected:
  InteractionTest() : HostTest(PluginMain) {}
  void Start() {
    ASSERT_EQ(host().Startup(), kNoErr);
    started_ = true;
  }
  void TearDown() override {
    if (started_) host().Shutdown();
    EXPECT_EQ(host().Outstanding(), std::vector<std::string>{});
    EXPECT_EQ(win32sim::InstalledMessageHooks(), 0);
  }
  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string SelectedTool() { return host().Service<simhost::Tools>().selected()->name; }

  simhost::Json Reply(const std::string& request) {
    const simhost::ScriptReply reply = host().Script("Interactive Scene", request);
    EXPECT_EQ(reply.code, kNoErr);
    return simhost::Json::Parse(reply.reply);
  }
  simhost::Json Data(const std::string& request) {
    simhost::Json reply = Reply(request);
    EXPECT_EQ(reply.Find("type")->AsString(), "success") << request << ": " << reply.Dump();
    const simhost::Json* data = reply.Find("data");
    return data != nullptr ? *data : simhost::Json();
  }
  // Begins session "s" with the scene; the state it answers.
  simhost::Json Begin(const std::string& scene, const std::string& extra = "") {
    return Data(R"({"action":"begin","sessionId":"s","scene":)" + scene + extra + "}");
  }
  simhost::Json Status(bool geometry = false) {
    return Data(std::string(R"({"action":"status","sessionId":"s")") + (geometry ? R"(,"includeGeometry":true})" : "}"));
  }
  std::string State() { return Status().Find("state")->AsString(); }
  std::string Reason() { return Status().Find("reason")->AsString(); }
  void Mouse(simhost::MouseAction action, double x, double y, bool shift = false) {
    EXPECT_EQ(simhost::SendMouse(host(), action, AIRealPoint{x, y}, shift), kNoErr);
  }
  // A click at (x, y): the move there, the press and the release.
  void Click(double x, double y, bool shift = false) {
    Mouse(simhost::MouseAction::kMove, x, y, shift);
    Mouse(simhost::MouseAction::kDown, x, y, shift);
    Mouse(simhost::MouseAction::kUp, x, y, shift);
  }
  bool started_ = false;
};

}  // namespace pexa
