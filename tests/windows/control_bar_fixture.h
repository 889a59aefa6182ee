// The fixture of the Windows control bar tests: a started plug-in in a host with real windows, a
// panel "p1" subscribed, and helpers to configure and show a bar, resize the host bar and read
// the events the panel sees.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "simhost/json.h"
#include "simhost/ui/control_bars.h"
#include "simhost/ui/host_windows.h"
#include "simhost/ui/user_input.h"
#include "tests/support/test_env.h"

namespace pexa_test {

inline constexpr wchar_t kClass[] = L"Pexa.NativeHost.ControlBar.v1";
inline constexpr char kCommands[] = R"("commands":[{"id":"a","title":"A","type":"event","requiresDocument":false}])";

class ControlBarFixture : public pexa_test::HostTest {
 protected:
  ControlBarFixture() : HostTest(PluginMain) {}
  void SetUp() override {
    ASSERT_NE(host().Windows().controlBar(), nullptr) << host().Windows().creationError();
    ASSERT_EQ(host().Startup(), 0);
    hostSession_ = Data("Host Events", R"({"action":"subscribe","clientId":"p1"})").Find("hostSession")->AsString();
  }
  void TearDown() override {
    simhost::Disarm();  // a menu that never opened takes no keys meant for it into the next test
    host().Shutdown();
  }
  static std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
  }
  // A window's rectangle in its parent's client coordinates.
  static RECT PlaceIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);  // a RECT is two POINTs, as Windows maps it
    return r;
  }
  simhost::Json Data(const std::string& selector, const std::string& request) {
    const std::string text = host().Script(selector, request).reply;
    simhost::Json reply = simhost::Json::Parse(text);
    EXPECT_EQ(reply.Find("type")->AsString(), "success") << selector << ": " << text;
    const simhost::Json* data = reply.Find("data");
    return data ? *data : simhost::Json();
  }
  simhost::Json State() { return Data("Host UI", R"({"action":"state"})"); }
  // Configures the controls (with `commands`, a "commands" member) and shows the bar; its window.
  HWND Show(const std::string& controls, const std::string& commands = kCommands) {
    Configure(controls, commands);
    Data("Host UI", R"({"action":"show","clientId":"p1","visible":true})");
    return FindWindowExW(host().Windows().controlBar(), nullptr, kClass, L"Pexa");
  }
  void Configure(const std::string& controls, const std::string& commands = kCommands) {
    Data("Host UI", R"({"action":"configure","clientId":"p1","revision":")" + State().Find("revision")->AsString() +
                        R"(","config":{)" + commands + R"(,"controls":)" + controls + "}}");
  }
  simhost::HostControlBar& HostBar() { return *host().Service<simhost::ControlBars>().live.front(); }
  void Resize(int width) { host().Service<simhost::ControlBars>().Resize(host(), HostBar(), width); }
  std::vector<std::string> Events(const std::string& type) {
    std::vector<std::string> found;
    const simhost::Json events =
        Data("Host Events", R"({"action":"poll","clientId":"p1","after":"0","hostSession":")" + hostSession_ + "\"}");
    for (const simhost::Json& event : events.Find("events")->AsArray())
      if (event.Find("type")->AsString() == type) found.push_back(event.Find("data")->Dump());
    return found;
  }
  std::string hostSession_;
};

}  // namespace pexa_test
