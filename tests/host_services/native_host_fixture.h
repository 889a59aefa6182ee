// The fixture of the native host service tests: a started plug-in in the simulated host, with
// the panel-event library in the application folder unless a test says otherwise, requests and
// replies as JSON, and a check after every test that nothing acquired was left held.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32sim/win32sim.h"
#include "simhost/json.h"
#include "simhost/suites/unicode_strings.h"
#include "simhost/ui/folders.h"
#include "simhost/ui/notifiers.h"
#include "simhost/ui/panel_events.h"
#include "simhost/ui/timers.h"
#include "tests/support/test_env.h"

namespace pexa_test {

class NativeHostTest : public HostTest {
 protected:
  NativeHostTest() : HostTest(PluginMain) {}
  void Start(bool withLibrary = true) {
    if (withLibrary) panel().Install(host());
    ASSERT_EQ(host().Startup(), kNoErr);
    started_ = true;
  }
  void TearDown() override {
    if (started_) host().Shutdown();
    EXPECT_EQ(host().Suites().Outstanding(), 0) << ::testing::PrintToString(host().Suites().OutstandingSuites());
    EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
    EXPECT_TRUE(host().Service<simhost::HostFolders>().livePaths.empty());
    EXPECT_EQ(win32sim::LoadedModuleReferences(), 0);
  }

  simhost::PanelEventsLibrary& panel() { return host().Service<simhost::PanelEventsLibrary>(); }
  simhost::Timers& timers() { return host().Service<simhost::Timers>(); }
  simhost::Notifiers& notifiers() { return host().Service<simhost::Notifiers>(); }
  simhost::HostTimer& dispatchTimer() { return *timers().Named("Pexa native host dispatch"); }

  // The reply text of one request.
  std::string Reply(const std::string& selector, const std::string& request) {
    simhost::ScriptReply reply = host().Script(selector, request);
    EXPECT_EQ(reply.code, kNoErr);
    return reply.reply;
  }
  // The "data" of a success reply (a failed expectation and null otherwise).
  simhost::Json Data(const std::string& selector, const std::string& request) {
    const std::string text = Reply(selector, request);
    simhost::Json reply = simhost::Json::Parse(text);
    const simhost::Json* type = reply.Find("type");
    EXPECT_TRUE(type && type->IsString() && type->AsString() == "success") << selector << " " << request << ": " << text;
    const simhost::Json* data = reply.Find("data");
    return data ? *data : simhost::Json();
  }
  // The "msg" of an error reply with the native failure code.
  std::string Refusal(const std::string& selector, const std::string& request) {
    simhost::Json reply = simhost::Json::Parse(Reply(selector, request));
    const simhost::Json* code = reply.Find("code");
    EXPECT_TRUE(code && code->IsString() && code->AsString() == "NATIVE_REQUEST_FAILED") << selector << " " << request;
    const simhost::Json* msg = reply.Find("msg");
    return msg && msg->IsString() ? msg->AsString() : "";
  }

  // Host Events requests of one panel.
  simhost::Json Subscribe(const std::string& client, const std::string& extra = "") {
    simhost::Json data =
        Data("Host Events", R"({"action":"subscribe","clientId":")" + client + "\"" + extra + "}");
    if (const simhost::Json* session = data.Find("hostSession")) hostSession_ = session->AsString();
    return data;
  }
  std::string EventsRequest(const std::string& action, const std::string& client, const std::string& extra = "") {
    return R"({"action":")" + action + R"(","clientId":")" + client + R"(","hostSession":")" + hostSession_ + "\"" +
           extra + "}";
  }
  simhost::Json Poll(const std::string& client, const std::string& after) {
    return Data("Host Events", EventsRequest("poll", client, R"(,"after":")" + after + "\""));
  }
  // The data of the journal's events of one type, oldest first, as `client` polls them all.
  std::vector<simhost::Json> JournalEvents(const std::string& client, const std::string& type) {
    std::vector<simhost::Json> found;
    const simhost::Json polled = Poll(client, "0");
    for (const simhost::Json& event : polled.Find("events")->AsArray())
      if (event.Find("type")->AsString() == type) found.push_back(*event.Find("data"));
    return found;
  }

  // Leaves the host without an open document window.
  void CloseAllDocuments() {
    while (host().HasDocument()) host().CloseDocument(0);
  }

  // The host's clock: one dispatch period of the native timer.
  void DispatchTick() { host().Tick(6); }

  const std::string& hostSession() const { return hostSession_; }

 private:
  bool started_ = false;
  std::string hostSession_;
};

}  // namespace pexa_test
