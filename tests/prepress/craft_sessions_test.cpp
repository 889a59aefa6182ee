/*
 * Checks how craft workflows remember the session ids they have used, so that one request is not
 * drawn twice. An id maps to the tick at which it was recorded: beginning a session sweeps expired
 * entries and refuses an id still held, and recording is a separate, later step that may evict an
 * entry from a full map. Some tests call these two steps directly, others go through the host with
 * ids planted beforehand. The maps are shared by the whole process, so the fixture clears them
 * before each of its tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32sim/win32sim.h"
#include "prepress/dispatch/craft_sessions.h"
#include "tests/prepress/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using pexa::CraftEviction;
using pexa::OutlineSessions;
using pexa::TrapSessions;
using pexa::UvSessions;
using pexa_test::CraftError;
using pexa_test::kNotBuilt;
using pexa_test::kTrapNothingSelected;

constexpr char kTrapUsed[] = "本次陷印请求已处理，请检查画布后重新生成";
constexpr char kOutlineUsed[] = "本次铺底请求已处理，请检查画布后重新生成";
constexpr char kUvUsed[] = "本次 UV 请求已经处理，请检查画布后重新操作";

// The empty input is enough for the outline and UV workflows, which look the id up before they
// refuse the drawing. Trap Workflow checks its parameters first and needs TrapGenerate.
std::string Generate(const char* protocol, const std::string& session) {
  return std::string(R"({"protocol":)") + protocol + R"(,"session":")" + session +
         R"(","action":"generate","input":{}})";
}

// A map filled with `count` ids "id000", "id001", ... whose ticks are given by `tick`.
template <class Tick>
void Fill(pexa::CraftSessionMap& sessions, int count, Tick tick) {
  // Padding to three digits makes key order equal number order ("id009" before "id010"), which the
  // eviction cases rely on. It holds for counts up to 1000.
  for (int i = 0; i < count; ++i) {
    std::string id = std::to_string(i);
    sessions["id" + std::string(3 - id.size(), '0') + id] = tick(i);
  }
}

class CraftSessionsTest : public pexa_test::CraftHostTest {
 protected:
  void SetUp() override { Start(); }
  // With a complete input, so the id is looked up; nothing is selected, so no id is recorded.
  std::string TrapGenerate(const std::string& session) {
    return Ask("Trap Workflow", R"({"protocol":2,"session":")" + session + R"(","action":"generate","input":)" +
                                    pexa_test::kTrapInput + "}");
  }
  size_t HeldIds() { return TrapSessions().size() + OutlineSessions().size() + UvSessions().size(); }
  // One id in each of the three maps, so HeldIds() reads 3 when nothing was freed and 0 when all
  // were.
  void RecordOneIdEach() {
    pexa::RecordCraftSession(TrapSessions(), "t", 1, CraftEviction::kSmallestTick);
    pexa::RecordCraftSession(OutlineSessions(), "o", 1, CraftEviction::kSmallestId);
    pexa::RecordCraftSession(UvSessions(), "v", 1, CraftEviction::kSmallestTick);
  }
};

TEST_F(CraftSessionsTest, AnIdStaysUsedForTwentyMinutesOnTheTickClock) {
  pexa::RecordCraftSession(TrapSessions(), "s1", 1000, CraftEviction::kSmallestTick);
  // 1201000 - 1000 is exactly 1200000 ms, twenty minutes, and the id still counts as used. One
  // tick later it is free.
  win32sim::SetTickCount(1201000);
  EXPECT_EQ(TrapGenerate("s1"), CraftError(kTrapUsed, "2"));
  // A different id gets past the lookup at the same tick, so the refusal above belongs to "s1" and
  // not to the workflow.
  EXPECT_EQ(TrapGenerate("s2"), CraftError(kTrapNothingSelected, "2"));
  win32sim::SetTickCount(1201001);
  EXPECT_EQ(TrapGenerate("s1"), CraftError(kTrapNothingSelected, "2"));
  EXPECT_FALSE(TrapSessions().contains("s1"));  // swept by the generate that found it expired
}

TEST_F(CraftSessionsTest, BeginTakesTheTickAndForgetsOnlyExpiredEntries) {
  win32sim::SetTickCount(5000000);
  // The limit is 3800000: "old" lies one tick before it at 3799999 and is swept, while "edge" lies
  // on it and stays.
  pexa::CraftSessionMap sessions{{"old", 5000000 - 1200001}, {"edge", 5000000 - 1200000}, {"new", 4999999}};
  EXPECT_EQ(pexa::BeginCraftSession(sessions, "other", "used"), 5000000u);
  // "other" is absent because beginning a session does not record its id. A request that fails
  // before recording can therefore be sent again with the same id.
  EXPECT_EQ(sessions, (pexa::CraftSessionMap{{"edge", 5000000 - 1200000}, {"new", 4999999}}));
  EXPECT_EQ(pexa_test::ThrownMessage([&] { pexa::BeginCraftSession(sessions, "edge", "used"); }), "used");
}

TEST_F(CraftSessionsTest, UnderbaseAndBleedOutlineShareTheirIdsAndTheOtherWorkflowsKeepTheirOwn) {
  win32sim::SetTickCount(10);
  pexa::RecordCraftSession(OutlineSessions(), "u1", 10, CraftEviction::kSmallestId);
  EXPECT_EQ(Ask("Bleed Outline", Generate("1", "u1")), CraftError(kOutlineUsed, "1"));
  EXPECT_EQ(Ask("Underbase Workflow", Generate("1", "u1")), CraftError(kOutlineUsed, "1"));
  EXPECT_EQ(TrapGenerate("u1"), CraftError(kTrapNothingSelected, "2"));
  // Reaching the not-built text proves the id passed the UV lookup, although the outline map holds
  // it.
  EXPECT_EQ(Ask("UV Workflow", Generate("2", "u1")), CraftError(kNotBuilt, "2"));
  pexa::RecordCraftSession(UvSessions(), "v1", 10, CraftEviction::kSmallestTick);
  EXPECT_EQ(Ask("UV Workflow", Generate("2", "v1")), CraftError(kUvUsed, "2"));
}

// The limit is 128 entries. A full map loses one before the new id goes in, and a map of 127 takes
// the new id without loss, so each row ends at 128.
TEST(CraftSessionEviction, AFullMapGivesUpItsOldestTickOrItsSmallestId) {
  struct Case {
    const char* name;
    CraftEviction eviction;
    int count;
    uint64_t (*tick)(int);
    const char* gone;  // null: nothing given up
  } cases[] = {
      {"oldest tick, in the middle", CraftEviction::kSmallestTick, 128,
       [](int i) -> uint64_t { return i == 50 ? 5 : 100 + i; }, "id050"},
      {"equal oldest ticks: the first in key order", CraftEviction::kSmallestTick, 128,
       [](int i) -> uint64_t { return i == 70 || i == 90 ? 1 : 500 - i; }, "id070"},
      {"smallest id, although the newest", CraftEviction::kSmallestId, 128,
       [](int i) -> uint64_t { return i == 0 ? 999 : i; }, "id000"},
      {"127 entries make room for one more", CraftEviction::kSmallestTick, 127,
       [](int i) -> uint64_t { return i; }, nullptr},
      {"127 entries, smallest-id rule", CraftEviction::kSmallestId, 127, [](int i) -> uint64_t { return i; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pexa::CraftSessionMap sessions;
    Fill(sessions, c.count, c.tick);
    // "zz-new" sorts after every "id..." key and has the latest tick, so neither rule has a reason
    // to choose it.
    pexa::RecordCraftSession(sessions, "zz-new", 2000, c.eviction);
    EXPECT_EQ(sessions.size(), c.count == 128 ? 128u : static_cast<size_t>(c.count + 1));
    EXPECT_EQ(sessions.at("zz-new"), 2000u);
    if (c.gone) {
      EXPECT_FALSE(sessions.contains(c.gone));
    }
  }
}

// The host's own notifications reach the plug-in through the native notifiers it registered.
TEST_F(CraftSessionsTest, TheDocumentClosingNotifiersFreeEveryIdAndOtherNotifiersDoNot) {
  struct Case {
    const char* type;
    bool frees;
  } cases[] = {
      {"AI Document About To Close Notifier", true},
      {"AI Document Closed Notifier", true},
      {"AI Art Selection Changed Notifier", false},
      {"AI Document Changed Notifier", false},
      {"AI Document Opened Notifier", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Ids left by a row that frees nothing must not carry over into the next one.
    pexa::ClearPrepressSessions();
    RecordOneIdEach();
    EXPECT_GT(host().Notify(c.type), 0);
    EXPECT_EQ(HeldIds(), c.frees ? 0u : 3u);
  }
}

TEST_F(CraftSessionsTest, ShutDownFreesEveryId) {
  RecordOneIdEach();
  // Stop also tells the fixture that the host is down, so its destructor does not shut it down a
  // second time. The maps can still be read afterwards.
  Stop();
  EXPECT_EQ(HeldIds(), 0u);
}

}  // namespace
