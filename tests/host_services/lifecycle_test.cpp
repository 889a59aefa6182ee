/*
 * Follows the native services from start-up to shutdown through the notifiers they register, the
 * dispatch timer and the events that reach a panel. A notifier raises revision numbers at once;
 * when a panel is subscribed it also activates the timer, whose tick publishes one contextChanged
 * event for everything since the last. Document ids are given out along the same path. If a
 * notifier cannot be registered, the services stay unavailable and requests are answered with the
 * reason. The tests locate notifiers by their place in the list, so the order of registration
 * matters throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "host_services/native_host_state.h"
#include "host_services/services.h"
#include "prepress/services.h"
#include "sdk/suites/ai_timer.h"
#include "simhost/messages.h"
#include "simhost/suites/app_context.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

using pexa_test::NativeHostTest;
constexpr ASErr kRefused = PEXA_FOURCC('N', 'O', 'G', 'O');
// The interactive scenes start first and add three notifiers of their own before the native ones.
constexpr size_t kFirst = 3;

class LifecycleTest : public NativeHostTest {
 protected:
  // Events the panel-event library received, and the journal's events after a cursor.
  size_t Pushed() const { return const_cast<LifecycleTest*>(this)->panel().events.size(); }
  // Returns the array by value, since the reply it is taken from does not outlive the call.
  simhost::Json::Array EventsAfter(const std::string& client, const std::string& after) {
    return Poll(client, after).Find("events")->AsArray();
  }
  uint64_t SelectionRevision() { return pexa::NativeHost().selectionRevision; }
  // The notifiers the native services added (the selection tools add their own after them).
  size_t NativeNotifiers() {
    // Adds one for each name that begins with the prefix, which leaves out the notifiers of the
    // scenes and the selection tools.
    size_t count = 0;
    for (const auto& n : notifiers().all) count += n->name.rfind("Pexa native notification", 0) == 0;
    return count;
  }
};

TEST_F(LifecycleTest, ARefusedSixthNotifierLeavesOnlyHostCapabilities) {
  // Three scene notifiers come first, so the ninth add overall is the sixth native one. The five
  // before it, numbered 0 to 4, stay registered.
  notifiers().FailNthAdd(kFirst + 6, kRefused);
  Start();
  // The refusal code appears in the message as a decimal number, so the expected text is built
  // from the constant.
  const std::string reason = "Register native host notifier (SDK " + std::to_string(kRefused) + ")";
  simhost::Json context = *Data("Host Capabilities", "{}").Find("features")->Find("context");
  EXPECT_EQ(context.Find("available")->AsBool(), false);
  EXPECT_EQ(context.Find("reason")->AsString(), reason);
  auto& contexts = host().Service<simhost::AppContextStack>();
  // Host Capabilities answered without entering the application's context; the Host Context
  // request below enters it once and must leave it again although it is refused.
  EXPECT_EQ(contexts.pushes, 0);
  EXPECT_EQ(Reply("Host Context", "{}"),
            R"({"code":"NATIVE_REQUEST_FAILED","msg":"Native host services are unavailable: )" + reason +
                R"(","type":"error"})");
  EXPECT_EQ(contexts.pushes, 1);
  EXPECT_EQ(contexts.pops, 1);
  ASSERT_EQ(NativeNotifiers(), 5u);
  EXPECT_EQ(notifiers().all[kFirst + 4]->name, "Pexa native notification 4");
  EXPECT_EQ(notifiers().all[kFirst + 4]->type, "AI Document Ruler Origin Changed Notifier");
  EXPECT_FALSE(pexa::NativeHostReady());
  EXPECT_NE(Log().find(reason + "\r\n"), std::string::npos);
  // A notifier of the list changes nothing while the services are not ready.
  host().Notify("AI Art Selection Changed Notifier");
  // The revision is still at its first value, 1.
  EXPECT_EQ(pexa::ContextRevision(), 1u);
}

TEST_F(LifecycleTest, AStartRegistersAnInactiveTimerAndSeventeenNotifiers) {
  Start();
  EXPECT_TRUE(pexa::NativeHostReady());
  // The timer is registered with its period but stays inactive until there is something to
  // publish.
  EXPECT_EQ(dispatchTimer().period, 6);
  EXPECT_FALSE(dispatchTimer().active);
  ASSERT_EQ(NativeNotifiers(), 17u);
  // Names count from 0, so the seventeenth notifier is number 16.
  EXPECT_EQ(notifiers().all[kFirst + 16]->name, "Pexa native notification 16");
  EXPECT_EQ(notifiers().all[kFirst + 16]->type, "AI Command Notifier: Before Revert To Saved");
  const std::string session = pexa::HostSessionId();
  // The id is "h", the system time, "-" and the process id. The time is read again here, which
  // works because the simulated clock has not moved since start-up.
  std::string expected = "h";  // appended piece by piece: GCC 12 warns falsely on the chained form
  expected += std::to_string(win32sim::SystemFileTime());
  expected += '-';
  expected += std::to_string(GetCurrentProcessId());
  EXPECT_EQ(session, expected);
}

TEST_F(LifecycleTest, NotifiersBeforeOneTickPublishOneContextChange) {
  Start();
  CloseAllDocuments();
  // Read before the notifiers, as the base for the value expected in the event.
  const uint64_t revision = std::stoull(Subscribe("panel").Find("context")->Find("revision")->AsString());
  host().Notify("AI Art Selection Changed Notifier");
  host().Notify("AI Art Selection Changed Notifier");
  EXPECT_TRUE(dispatchTimer().active);
  host().Tick(5);
  EXPECT_EQ(Pushed(), 0u);  // the period is six ticks
  host().Tick(1);
  EXPECT_FALSE(dispatchTimer().active);
  ASSERT_EQ(Pushed(), 1u);
  const simhost::RecordedPanelEvent& pushed = panel().events[0];
  // The data is itself JSON held in a string, hence the escaped quotes. Two notifiers raised the
  // revision by 2, but the event is published once, with the final value.
  EXPECT_EQ(pushed.Json(), R"({"type":"com.pexaworks.nativeHost","scope":1,"appId":"ILST","extensionId":null,)"
                           R"("data":"{\"cursor\":\"1\",\"data\":{\"documentId\":\"\",\"revision\":\")" +
                               std::to_string(revision + 2) + R"(\"},\"hostSession\":\")" + hostSession() +
                               R"(\",\"type\":\"contextChanged\"}"})");
  simhost::Json::Array events = EventsAfter("panel", "0");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Find("hostSession"), nullptr);  // only the pushed copy carries it
  // Nothing has changed since the last tick, so another one pushes nothing.
  DispatchTick();
  EXPECT_EQ(Pushed(), 1u);
}

TEST_F(LifecycleTest, EachNotifierRaisesTheRevisionsOfItsRow) {
  Start();
  struct Row {
    const char* type;
    bool selection;
  };
  // The flag tells whether the selection revision rises as well. It does not for the ruler origin,
  // the saved document and the tool change; the context revision rises for each row.
  const Row rows[] = {
      {"AI Document Changed Notifier", true},
      {"AI Document About To Close Notifier", true},
      {"AI Art Selection Changed Notifier", true},
      {"AI Art Properties Changed Notifier", true},
      {"AI Document Ruler Origin Changed Notifier", false},
      {"AI Document Saved Notifier", false},
      {"AI Tool Selected Notifier", false},
      {"AI Alignment Key Art Changed Notifier", true},
      {"AI Document Closed Notifier", true},
      {"AI Document Opened Notifier", true},
      {"AI Document New Notifier", true},
      {"AI Document View Style Active View Changed Notifier", true},
      {"AI Before Isolation Mode Changed Notifier", true},
      {"AI Command Notifier: Before Undo", true},
      {"AI Command Notifier: Before Redo", true},
      {"AI Command Notifier: Before Revert To Saved", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const uint64_t context = pexa::ContextRevision(), selection = SelectionRevision();
    // One delivery to the native notifier of the type, and one to the selection tools' own.
    int registered = 0;
    for (const auto& n : notifiers().all) registered += n->type == row.type;
    EXPECT_EQ(host().Notify(row.type), registered);
    // The rise is exactly 1 even when the type is delivered to two notifiers, so the selection
    // tools' own does not count towards it.
    EXPECT_EQ(pexa::ContextRevision(), context + 1);
    EXPECT_EQ(SelectionRevision(), selection + (row.selection ? 1 : 0));
    // Without a subscribed panel nothing is scheduled or published.
    EXPECT_FALSE(dispatchTimer().active);
  }
  // Ticking by hand also publishes nothing, and the document id is still empty.
  DispatchTick();
  EXPECT_EQ(Pushed(), 0u);
  EXPECT_TRUE(pexa::CurrentDocumentId().empty());
}

TEST_F(LifecycleTest, DocumentIdsFollowTheCurrentDocument) {
  Start();
  CloseAllDocuments();
  Subscribe("panel");
  // Ticks first, because the change is not published until the timer runs, and then takes the
  // newest pushed event.
  auto lastEvent = [&] {
    DispatchTick();
    return panel().events.back().data;
  };
  // 13 is the length of documentId":" and so leads to the first character of the id. The id ends
  // where the revision begins, which relies on these two fields standing side by side in that
  // order.
  auto idOf = [](const std::string& data) { return data.substr(data.find("documentId\":\"") + 13, data.find("\",\"revision") - data.find("documentId\":\"") - 13); };

  // The host announces opening and closing by itself; each new current document gets a new id.
  host().AddDocument(simhost::Document::New());
  EXPECT_EQ(idOf(lastEvent()), hostSession() + "-doc-1");
  host().AddDocument(simhost::Document::New());
  EXPECT_EQ(idOf(lastEvent()), hostSession() + "-doc-2");
  ASSERT_TRUE(host().ActivateDocument(0));
  // Going back to the first document gives a new id, 3, and not its earlier 1: an id stands for
  // one stretch of being current, not for the document itself.
  EXPECT_EQ(idOf(lastEvent()), hostSession() + "-doc-3");
  while (host().HasDocument()) host().CloseDocument(0);
  EXPECT_EQ(idOf(lastEvent()), "");
  // The loop closed both documents without a tick in between, so the one left over for a moment
  // took no number, and the next free one is 4.
  EXPECT_EQ(pexa::NewHostScopedId("art"), hostSession() + "-art-4");  // one counter for every name
}

TEST_F(LifecycleTest, TheDocumentClosingNotifiersAreRowsOneAndNine) {
  Start();
  for (size_t row = 0; row < notifiers().all.size(); ++row) {
    SCOPED_TRACE(row);
    AINotifierMessage message{};
    message.d = host().Header();
    message.notifier = notifiers().all[row]->handle();
    // With the three scene notifiers in front, these are places 4 and 12 of the whole list.
    EXPECT_EQ(pexa::IsDocumentClosingNotifier(&message), row == kFirst + 1 || row == kFirst + 9);
  }
  EXPECT_FALSE(pexa::IsDocumentClosingNotifier(nullptr));
}

TEST_F(LifecycleTest, FewerThanTenNotifiersCloseNoDocument) {
  // Refuses the tenth native notifier, which is row nine, one of the two that announce a closing
  // document.
  notifiers().FailNthAdd(kFirst + 10, kRefused);
  Start();
  ASSERT_EQ(NativeNotifiers(), 9u);
  AINotifierMessage message{};
  message.notifier = notifiers().all[kFirst + 1]->handle();
  // Row one was registered, yet it is not recognised either as long as the list is too short to
  // hold row nine.
  EXPECT_FALSE(pexa::IsDocumentClosingNotifier(&message));
}

TEST_F(LifecycleTest, TheApplicationShutdownNotifierStopsTheServicesOnce) {
  Start();
  CloseAllDocuments();
  Subscribe("panel");
  // Leaves a change waiting and the timer active, so that the shutdown has something to stop.
  host().Notify("AI Art Selection Changed Notifier");
  ASSERT_TRUE(dispatchTimer().active);
  host().Notify("AI Application Shutdown Notifier");
  EXPECT_FALSE(pexa::NativeHostReady());
  EXPECT_FALSE(dispatchTimer().active);  // stopped
  // Taken after the shutdown; neither a further notifier nor a second shutdown may move it.
  const uint64_t revision = pexa::ContextRevision();
  host().Notify("AI Art Selection Changed Notifier");
  host().Notify("AI Application Shutdown Notifier");
  EXPECT_EQ(pexa::ContextRevision(), revision);
  EXPECT_FALSE(dispatchTimer().active);

  // A tick only deactivates the timer and counts as handled.
  const int calls = timers().setActiveCalls;
  // A timer message that still arrives after the shutdown is answered with success, and the change
  // left waiting above is not published.
  EXPECT_EQ(simhost::SendTimerMessage(host(), dispatchTimer().handle()), kNoErr);
  EXPECT_EQ(timers().setActiveCalls, calls + 1);
  EXPECT_EQ(Pushed(), 0u);
  // The services were stopped and did not fail, so no reason follows the colon.
  EXPECT_EQ(Refusal("Host Events", EventsRequest("poll", "panel", R"(,"after":"0")")),
            "Native host services are unavailable: ");
}

}  // namespace
