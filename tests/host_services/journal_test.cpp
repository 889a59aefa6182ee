/*
 * Checks the numbered history of events that panels read to catch up, first on a bare journal and
 * then through the running host. Appending gives each event the next cursor and drops the oldest
 * beyond 128; reading returns what follows a given cursor and says whether something in between
 * was lost. In the host, one error report ends up in the log, in the journal and in a pushed panel
 * event. A poll that has fallen behind the history also receives the current context and UI state,
 * from which the panel can start afresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/json/json_writer.h"
#include "host_services/events/journal.h"
#include "host_services/services.h"
#include "tests/host_services/native_host_fixture.h"
#include "tests/support/thrown_message.h"

namespace {

using pexa::EventJournal;
using pexa::ReadJournalAfter;

// Shortens a reply to its first and last cursor and the count, such as "2..129 (128)". The empty
// case returns early because front and back need at least one event.
std::string Cursors(const pexa::JsonValue& reply) {
  const auto& events = reply.members.at("events").items;
  if (events.empty()) return "none";
  return events.front().members.at("cursor").text + ".." + events.back().members.at("cursor").text + " (" +
         std::to_string(events.size()) + ")";
}

TEST(EventJournal, KeepsTheNewestEventsAndSaysWhenAPanelMissedSome) {
  EventJournal journal;
  EXPECT_EQ(pexa::SerializeJson(ReadJournalAfter(journal, "0")), R"({"cursor":"0","events":[],"resyncRequired":false})");
  // One more than the journal holds, so event 1 is dropped and 2 to 129 remain. Each event carries
  // its own cursor as data.
  for (int i = 1; i <= 129; ++i) pexa::AppendJournalEvent(journal, "error", pexa::MakeJsonNumber(i));
  ASSERT_EQ(journal.events.size(), 128u);
  struct Case {
    const char* after;
    const char* cursors;
    bool resync;
  };
  // After "0" the next event would be 1, which is gone, so a resync is needed. After "1" the next
  // is 2, still held, so the same 128 events come back without one. Leading zeros do not change
  // the number.
  for (const Case& c : {Case{"0", "2..129 (128)", true}, Case{"1", "2..129 (128)", false},
                        Case{"128", "129..129 (1)", false}, Case{"129", "none", false},
                        Case{"000000000000000001", "2..129 (128)", false}}) {
    SCOPED_TRACE(c.after);
    pexa::JsonValue reply = ReadJournalAfter(journal, c.after);
    EXPECT_EQ(Cursors(reply), c.cursors);
    EXPECT_EQ(reply.members.at("resyncRequired").boolean, c.resync);
    EXPECT_EQ(reply.members.at("cursor").text, "129");
  }
  EXPECT_EQ(pexa::SerializeJson(journal.events.back()), R"({"cursor":"129","data":129,"type":"error"})");
}

TEST(EventJournal, RefusesCursorsThatAreNotOursOrNotNumbers) {
  EventJournal journal;
  for (int i = 0; i < 129; ++i) pexa::AppendJournalEvent(journal, "error", pexa::MakeJsonObject());
  // The last entry has nineteen digits and is refused for its form; the eighteen nines further
  // down pass that check and are refused as too high.
  for (const char* bad : {"", "-1", "1.5", "1 ", " 1", "+1", "1e2", "x", "1234567890123456789"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(pexa_test::ThrownMessage([&] { ReadJournalAfter(journal, bad); }), "Invalid event cursor");
  }
  // The newest cursor is 129, so 130 is the lowest that this journal cannot have given out.
  EXPECT_EQ(pexa_test::ThrownMessage([&] { ReadJournalAfter(journal, "130"); }),
            "Event cursor belongs to another host session");
  EXPECT_EQ(pexa_test::ThrownMessage([&] { ReadJournalAfter(journal, "999999999999999999"); }),
            "Event cursor belongs to another host session");
}

class JournalServiceTest : public pexa_test::NativeHostTest {};

TEST_F(JournalServiceTest, AnErrorReportIsLoggedPublishedAndPushed) {
  Start();
  CloseAllDocuments();
  Subscribe("panel");
  pexa::ReportNativeHostError("menu", "Menu item vanished");
  EXPECT_NE(Log().find("native host menu: Menu item vanished\r\n"), std::string::npos);
  const simhost::Json events = *Poll("panel", "0").Find("events");
  EXPECT_EQ(events.Dump(), R"([{"cursor":"1","data":{"message":"Menu item vanished","operation":"menu"},"type":"error"}])");
  ASSERT_EQ(panel().events.size(), 1u);
  // The pushed copy names its host session inside the event; the polled event above does not.
  EXPECT_EQ(panel().events[0].data, R"({"cursor":"1","data":{"message":"Menu item vanished","operation":"menu"},)"
                                    R"("hostSession":")" + hostSession() + R"(","type":"error"})");
}

TEST_F(JournalServiceTest, APollBehindTheHistoryAlsoGetsTheContextAndTheUi) {
  Start();
  CloseAllDocuments();
  Subscribe("panel");
  // 129 reports push event 1 out of the history, so a poll after "0" is behind and one after "1"
  // is not.
  for (int i = 0; i < 129; ++i) pexa::ReportNativeHostError("events", "failure " + std::to_string(i));
  simhost::Json behind = Poll("panel", "0");
  EXPECT_TRUE(behind.Find("resyncRequired")->AsBool());
  EXPECT_EQ(behind.Find("events")->AsArray().size(), 128u);
  EXPECT_EQ(behind.Find("hostSession")->AsString(), hostSession());
  EXPECT_EQ(behind.Find("context")->Find("hasDocument")->AsBool(), false);
  EXPECT_EQ(behind.Find("ui")->Dump(), R"({"clientId":"","config":{},"controlsPending":false,"revision":"0","visible":false})");
  simhost::Json current = Poll("panel", "1");
  EXPECT_FALSE(current.Find("resyncRequired")->AsBool());
  // Nothing was missed after "1", so the two snapshots are left out of the reply.
  EXPECT_EQ(current.Find("context"), nullptr);
  EXPECT_EQ(current.Find("ui"), nullptr);
  EXPECT_EQ(Refusal("Host Events", EventsRequest("poll", "panel", R"(,"after":"130")")),
            "Event cursor belongs to another host session");
}

}  // namespace
