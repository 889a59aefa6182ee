// The native control bar as a host without a desktop sees it: the host bar made once with its
// sizes, showing refused with the stage text while no bar window comes back, host faults, the
// theme colours, and the bar destroyed at shut-down.
#include <gtest/gtest.h>

#include <string>

#include "host_services/control_bar/state.h"
#include "host_services/control_bar/theme.h"
#include "simhost/steps.h"
#include "simhost/ui/control_bars.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

constexpr char kConfig[] =
    R"({"commands":[{"id":"a","title":"A","type":"event","requiresDocument":false}],)"
    R"("controls":[{"id":"go","type":"button","label":"Go","command":"a"}]})";

class ControlBarTest : public pexa_test::NativeHostTest {
 protected:
  void SetUp() override {
    Start();
    CloseAllDocuments();
    Subscribe("p1");
    Data("Host UI", std::string(R"({"action":"configure","clientId":"p1","revision":"0","config":)") + kConfig + "}");
  }
  void TearDown() override {
    win32sim::SetScreenDpi(96);
    NativeHostTest::TearDown();
  }
  simhost::ControlBars& bars() { return host().Service<simhost::ControlBars>(); }
  std::string Show(bool visible) {
    return Refusal("Host UI", std::string(R"({"action":"show","clientId":"p1","visible":)") +
                                  (visible ? "true" : "false") + "}");
  }
  bool Visible() { return Data("Host UI", R"({"action":"state"})").Find("visible")->AsBool(); }
};

TEST_F(ControlBarTest, WithoutABarWindowTheHostBarIsMadeOnceAndStaysHidden) {
  win32sim::SetScreenDpi(144);
  EXPECT_EQ(Show(true), "Host did not provide a control bar window");
  ASSERT_EQ(bars().live.size(), 1u);
  const simhost::HostControlBar& bar = *bars().live.front();
  EXPECT_EQ(bar.preferredWidth, 960);
  EXPECT_EQ(bar.preferredHeight, 60);
  EXPECT_EQ(bar.minimumWidth, 160);
  EXPECT_EQ(bar.maximumWidth, 8000);
  EXPECT_FALSE(bar.visible);
  EXPECT_FALSE(Visible());

  EXPECT_EQ(Show(true), "Host did not provide a control bar window");
  EXPECT_EQ(bars().created, 1);
  Data("Host UI", R"({"action":"show","clientId":"p1","visible":false})");

  // No control to act on without a bar window.
  simhost::StepRunner steps(host());
  try {
    steps.Run(R"({"controlBar":{"click":100}})", 7);
    ADD_FAILURE() << "the step ran";
  } catch (const simhost::StepError& e) {
    EXPECT_STREQ(e.what(), "step 7: the control bar has no control 100");
  }

  host().Shutdown();
  EXPECT_TRUE(bars().live.empty());
  EXPECT_EQ(bars().destroyed, 1);
  EXPECT_EQ(pexa::ControlBar().hostBar, nullptr);
  ASSERT_EQ(host().Startup(), kNoErr);  // the fixture's tear-down shuts down again
}

TEST_F(ControlBarTest, HostFaultsGiveTheirStageTextsAndLeaveTheBarHidden) {
  const struct {
    simhost::ControlBarCall call;
    const char* message;
    bool visible;  // a host refusing every visibility change leaves a new bar shown
  } cases[] = {
      {simhost::ControlBarCall::kCreate, "Create native control bar (SDK 1128353364)", false},
      {simhost::ControlBarCall::kSetVisible, "Initialize control bar visibility (SDK 1128353364)", true},
      {simhost::ControlBarCall::kGetWindow, "Read native control bar window (SDK 1128353364)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    bars().faults = {{c.call, kCantCode}};
    EXPECT_EQ(Show(true), c.message);
    bars().faults.clear();
    EXPECT_EQ(Visible(), c.visible);
  }
  EXPECT_EQ(bars().created, 1);  // the later attempts reused the bar made by the second
  EXPECT_TRUE(host().LogText().find("Hide incomplete control bar (SDK 1128353364)") != std::string::npos);

  bars().faults = {{simhost::ControlBarCall::kIsVisible, kCantCode}};
  EXPECT_EQ(Refusal("Host UI", R"({"action":"state"})"), "Read control bar visibility (SDK 1128353364)");
  bars().faults.clear();
}

TEST_F(ControlBarTest, ThemeColoursAreReadKeptWhenACallFailsAndClampedToTheirRange) {
  pexa::ControlBarState& bar = pexa::ControlBar();
  simhost::UiTheme& theme = host().Service<simhost::UiTheme>();
  host().suites().SetMissing(kAIUIThemeSuite, kAIUIThemeSuiteVersion);
  bar.backgroundColour = pexa::kDefaultBarBackground;
  bar.textColour = pexa::kDefaultBarText;
  pexa::LoadControlBarTheme();
  EXPECT_EQ(bar.backgroundColour, pexa::MakeBarColor(0x53, 0x53, 0x53));
  EXPECT_EQ(bar.textColour, pexa::MakeBarColor(0xEB, 0xEB, 0xEB));
  host().suites().SetMissing(kAIUIThemeSuite, kAIUIThemeSuiteVersion, false);

  // A host may answer a channel a little past 1 or below 0.
  theme.background = {1, 1.004, -0.01, 0.5};
  theme.text = {1, 0.2, 0.2, 0.2};
  theme.textFault = kCantCode;
  pexa::LoadControlBarTheme();
  EXPECT_EQ(bar.backgroundColour, pexa::MakeBarColor(255, 0, 127));
  EXPECT_EQ(bar.textColour, pexa::MakeBarColor(0xEB, 0xEB, 0xEB));
  bar.backgroundColour = pexa::kDefaultBarBackground;
}

}  // namespace
