#include <gtest/gtest.h>

#include <string>

#include "host_services/document/selection_state.h"
#include "platform/win32sim/win32sim.h"
#include "sdk/suites/ai_art.h"
#include "tests/host_services/artwork_native_fixture.h"

namespace {

using pexa_test::ArtworkNativeTest;

class SelectionStateTest : public ArtworkNativeTest {
 protected:
  std::string Watch(const std::string& client, const std::string& token = "t1") {
    return R"({"action":"watch","clientId":")" + client + R"(","token":")" + token + "\"}";
  }
  std::string Unwatch(const std::string& client, const std::string& token) {
    return R"({"action":"unwatch","clientId":")" + client + R"(","token":")" + token + "\"}";
  }
  size_t StatePushes() {
    size_t n = 0;
    for (const auto& e : panel().events) n += e.type == "com.pexaworks.selectionState";
    return n;
  }
  std::string StateEvents() {
    std::string all;
    for (const auto& e : panel().events)
      if (e.type == "com.pexaworks.selectionState") all += e.data + "\n";
    return all;
  }
};

TEST_F(SelectionStateTest, ReadTellsDocumentSelectionAndKeyObject) {
  Start();
  auto ids = AddRects(2, false);
  const std::string session = Data("Host Capabilities", "{}").Find("hostSession")->AsString();
  EXPECT_EQ(Data("Selection State", R"({"action":"read","clientId":"a","token":"b"})").Dump(),
            R"({"hasDocument":true,"hasKeyObject":false,"hasSelection":false,"hostSession":")" + session +
                R"(","protocol":1,"revision":"0"})");
  doc().SetSelected(ids[1], true);
  doc().settings().keyArt = ids[1];
  // The key object is read through the newest Art suite the host has.
  for (int missing : {0, 21, 20}) {
    SCOPED_TRACE(missing);
    if (missing != 0) host().Suites().SetMissing(kAIArtSuite, missing);
    simhost::Json state = Data("Selection State", R"({"action":"read"})");
    EXPECT_TRUE(state.Find("hasSelection")->AsBool());
    EXPECT_TRUE(state.Find("hasKeyObject")->AsBool());
  }
  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 30, kBadParameterCode);
  EXPECT_EQ(Refusal("Selection State", R"({"action":"read"})"), "Read selection key object (SDK 1346458189)");
  EXPECT_EQ(Refusal("Selection State", R"({"action":"read","x":1})"), "Unknown field: x");

  CloseAllDocuments();
  simhost::Json state = Data("Selection State", R"({"action":"read"})");
  EXPECT_FALSE(state.Find("hasDocument")->AsBool());
  EXPECT_FALSE(state.Find("hasSelection")->AsBool());
}

TEST_F(SelectionStateTest, SeveralNotifiersBetweenTwoTicksGiveOnePushWithTheNewestRevision) {
  Start();
  Subscribe("panel");
  host().Notify("AI Art Selection Changed Notifier");  // nobody watches: no push, even later
  DispatchTick();
  simhost::Json state = Data("Selection State", Watch("panel"));
  EXPECT_EQ(state.Find("revision")->AsString(), "1");
  for (int i = 0; i < 3; ++i) host().Notify("AI Art Selection Changed Notifier");
  DispatchTick();
  EXPECT_EQ(StateEvents(), R"({"hostSession":")" + hostSession() + R"(","protocol":1,"revision":"4"})" "\n");
  DispatchTick();
  EXPECT_EQ(StatePushes(), 1u);

  // A wrong token keeps the watcher; the right one ends the pushes.
  EXPECT_EQ(Data("Selection State", Unwatch("panel", "other")).Dump(), R"({"released":true})");
  host().Notify("AI Art Selection Changed Notifier");
  DispatchTick();
  EXPECT_EQ(StatePushes(), 2u);
  EXPECT_EQ(Data("Selection State", Unwatch("panel", "t1")).Dump(), R"({"released":true})");
  host().Notify("AI Art Selection Changed Notifier");
  DispatchTick();
  EXPECT_EQ(StatePushes(), 2u);
}

TEST_F(SelectionStateTest, AFailedDeliveryIsLoggedOncePerRun) {
  Start();
  Subscribe("panel");
  Data("Selection State", Watch("panel"));
  panel().dispatchResult = 7;
  for (int i = 0; i < 2; ++i) {
    host().Notify("AI Art Selection Changed Notifier");
    DispatchTick();
  }
  const std::string log = Log();
  const size_t first = log.find("selection state notification delivery failed\r\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("selection state notification delivery failed", first + 1), std::string::npos);
}

TEST_F(SelectionStateTest, WatchingNeedsThePanelEventsLibrary) {
  Start(false);
  Subscribe("panel");
  EXPECT_EQ(Refusal("Selection State", Watch("panel")), "Selection notifications are unavailable");
}

TEST_F(SelectionStateTest, SixteenWatchersFillTheTableUntilOneUnwatchesOrTheServicesStop) {
  Start();
  EXPECT_EQ(Refusal("Selection State", R"({"action":"look","clientId":"a","token":"b"})"),
            "Unknown selection state action");
  // A panel that only follows the selection never subscribed to Host Events; a lapse of time
  // does not end its watch.
  for (int i = 0; i < 16; ++i) {
    std::string client = "p";  // appended: GCC 12 warns falsely on "p" + std::to_string(i)
    client += std::to_string(i);
    simhost::Json state = Data("Selection State", Watch(client));
    EXPECT_EQ(state.Find("protocol")->AsNumber(), 1);
    EXPECT_TRUE(state.Find("hasDocument")->AsBool());
    EXPECT_EQ(Data("Selection State", R"({"action":"read"})").Find("revision")->AsString(), "0");
  }
  Data("Selection State", Watch("p3", "again"));  // a client watching again takes no more room
  win32sim::AdvanceTicks(30001);
  EXPECT_EQ(Refusal("Selection State", Watch("late")), "Too many selection state panels");
  host().Notify("AI Art Selection Changed Notifier");
  DispatchTick();
  EXPECT_EQ(StatePushes(), 1u);

  // The old token no longer frees p3's slot; the new one does, and the next panel takes it.
  Data("Selection State", Unwatch("p3", "t1"));
  EXPECT_EQ(Refusal("Selection State", Watch("late")), "Too many selection state panels");
  Data("Selection State", Unwatch("p3", "again"));
  Data("Selection State", Watch("late"));
  EXPECT_EQ(Refusal("Selection State", Watch("later")), "Too many selection state panels");

  host().Notify("AI Application Shutdown Notifier");
  EXPECT_FALSE(pexa::HasSelectionWatchers());
}

}  // namespace
