// The native control bar on a real window system: the host bar's window receives the bar's own
// child window, fitted to it and following its size, painted in the theme's background, and
// everything made is gone after shut-down.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/window_capture.h"
#include "tests/windows/control_bar_fixture.h"

namespace {

using pexa_test::kClass;

class ControlBarWindowTest : public pexa_test::ControlBarFixture {
 protected:
  bool Visible() { return State().Find("visible")->AsBool(); }
  HWND Child() { return FindWindowExW(host().Windows().controlBar(), nullptr, kClass, L"Pexa"); }
  static SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
  }
  simhost::ControlBars& bars() { return host().Service<simhost::ControlBars>(); }
  // Configures one button, without showing the bar.
  void ConfigureButton(const std::string& id = "go") {
    Data("Host UI", R"({"action":"configure","clientId":"p1","revision":")" + State().Find("revision")->AsString() +
                        R"(","config":{)" + pexa_test::kCommands + R"(,"controls":[{"id":")" + id +
                        R"(","type":"button","label":"Go","command":"a"}]}})");
  }
};

TEST_F(ControlBarWindowTest, TheFirstShowMakesTheBarAndItsWindowWhichFollowTheHostBar) {
  ConfigureButton();
  EXPECT_EQ(Child(), nullptr);
  Data("Host UI", R"({"action":"show","clientId":"p1","visible":true})");
  ASSERT_EQ(bars().live.size(), 1u);
  simhost::HostControlBar& bar = *bars().live.front();
  EXPECT_EQ(bar.preferredWidth, 640);
  EXPECT_EQ(bar.preferredHeight, 40);
  EXPECT_TRUE(Visible());
  HWND child = Child();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetWindowLongW(child, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(ClientSize(child).cx, ClientSize(host().Windows().controlBar()).cx);
  EXPECT_EQ(ClientSize(child).cy, 40);

  bars().Resize(host(), bar, 500);
  EXPECT_EQ(ClientSize(child).cx, 500);

  Data("Host UI", R"({"action":"show","clientId":"p1","visible":false})");
  EXPECT_FALSE(Visible());
  Data("Host UI", R"({"action":"show","clientId":"p1","visible":true})");
  EXPECT_EQ(bars().created, 1);
  EXPECT_EQ(Child(), child);

  ASSERT_EQ(host().Shutdown(), 0);
  EXPECT_TRUE(bars().live.empty());
  EXPECT_FALSE(IsWindow(child));
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), kClass, &info));
  ASSERT_EQ(host().Startup(), 0);  // the fixture's tear-down shuts down again
}

TEST_F(ControlBarWindowTest, TheWindowIsPaintedInTheThemeBackground) {
  const struct {
    AIUIThemeColor background;
    uint32_t pixel;  // 0x00RRGGBB
  } cases[] = {
      {{1, 83 / 255.0, 83 / 255.0, 83 / 255.0}, 0x535353},
      {{1, 0.2, 0.4, 1.004}, 0x3366FF},  // a channel just past 1 stays full
  };
  ConfigureButton();
  Data("Host UI", R"({"action":"show","clientId":"p1","visible":true})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixel);
    host().Service<simhost::UiTheme>().background = c.background;
    ConfigureButton("go" + std::to_string(c.pixel));  // other controls: the bar is rebuilt
    HWND child = Child();
    ASSERT_NE(child, nullptr);
    const pexa_test::WindowCapture capture = pexa_test::CaptureWindow(child);
    EXPECT_EQ(capture.At(capture.width - 1, capture.height - 1), c.pixel);
  }
}

}  // namespace
