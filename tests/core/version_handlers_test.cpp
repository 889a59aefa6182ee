/*
 * Tests the replies of the version and host-session handlers against a simulated Windows clock,
 * time zone and process. The session id joins the process id, the creation time in local time and
 * the size of the zone bias in minutes. The first successful answer is kept until the session is
 * reset, so the fixture resets it around each test and the table of zones resets it before each
 * row. Failures come back as error envelopes and are not kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/version/version_handlers.h"
#include "platform/win32sim/win32sim.h"
#include "tests/support/test_env.h"

namespace {

// 2024-03-05 06:07:08.1234567 UTC.
const uint64_t kCreation = win32sim::FileTimeFromUnixSeconds(1709618828) + 1234567;
const uint64_t kJune = win32sim::FileTimeFromUnixSeconds(1717200000);     // 2024-06-01, daylight below
const uint64_t kJanuary = win32sim::FileTimeFromUnixSeconds(1705276800);  // 2024-01-15, standard below

// Biases are minutes to add to local time to reach UTC, so zones west of Greenwich are positive:
// 300 is UTC-5. Without daylight rules both switch dates stay zero, which is how Windows marks a
// zone that has no daylight saving.
TIME_ZONE_INFORMATION Zone(LONG bias, LONG standardBias, LONG daylightBias, bool withDaylightRules) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = bias;
  zone.StandardBias = standardBias;
  zone.DaylightBias = daylightBias;
  if (withDaylightRules) {
    // The fields run year, month, weekday, day, hour. A nonzero year makes this one fixed date
    // instead of a yearly rule, so the weekday 0 plays no part.
    zone.DaylightDate = SYSTEMTIME{2024, 3, 0, 10, 2, 0, 0, 0};  // 10 March 2024, 02:00
    zone.StandardDate = SYSTEMTIME{2024, 11, 0, 3, 2, 0, 0, 0};  // 3 November 2024, 02:00
  }
  return zone;
}

class HostSessionTest : public ::testing::Test {
 protected:
  HostSessionTest() {
    // The kept answer outlives a test, so it is dropped before the fake process is set up and
    // again in the destructor.
    pexa::ResetHostSession();
    win32sim::SetProcessId(4660);
    win32sim::SetProcessCreationFileTime(kCreation);
  }
  ~HostSessionTest() override { pexa::ResetHostSession(); }
  std::string Ask(bool* success = nullptr) {
    std::string text;
    bool ok = false;
    // The handler returns kNoErr even when the reply is an error; failure shows only in the flag
    // and the text.
    EXPECT_EQ(pexa::HandleGetHostSession(nullptr, nullptr, text, ok), kNoErr);
    if (success) *success = ok;
    return text;
  }
  pexa_test::TestFolder folder_;
};

TEST(GetVersion, AnswersTheBuildFactsInTheirFixedOrder) {
  // Starting with text in the string proves that the handler replaces its content and does not
  // append to it.
  std::string text = "ignored";
  bool success = false;
  EXPECT_EQ(pexa::HandleGetVersion(nullptr, nullptr, text, success), kNoErr);
  EXPECT_TRUE(success);
  EXPECT_EQ(text,
            R"({"type":"success","msg":"ok","data":{"name":"PexaRur","version":25,"versionText":"1.0.53",)"
            R"("protocolVersion":1,"platform":"windows","sdkYear":2017,"sourceHash":""}})");
}

// Creation is 06:07:08.1234567 UTC. At UTC+8 that is 14:07:08, then 123456 for the microseconds
// with the last digit cut, then 480 without its sign. The bias is the one in force now, not at
// creation: in June, 300 - 60 = 240 gives 02:07:08 even for a date in March. In January, 300 + 15
// = 315 gives 00:52:08.
TEST_F(HostSessionTest, TheIdCarriesLocalCreationTimeAndTheBiasMagnitude) {
  struct Case {
    const char* name;
    TIME_ZONE_INFORMATION zone;
    uint64_t now;
    const char* session;
  } cases[] = {
      {"UTC+8, no daylight rules", Zone(-480, 0, 0, false), kJune, "p4660_20240305140708123456480"},
      {"UTC-5 in daylight time", Zone(300, 0, -60, true), kJune, "p4660_20240305020708123456240"},
      {"standard time adds its bias", Zone(300, 15, -60, true), kJanuary, "p4660_20240305005208123456315"},
      {"no zone answer keeps Bias alone", Zone(-480, 15, -60, false), kJune, "p4660_20240305140708123456480"},
      {"UTC", Zone(0, 0, 0, false), kJune, "p4660_20240305060708123456000"},
      {"one hour west", Zone(60, 0, 0, false), kJune, "p4660_20240305050708123456060"},
  };
  for (const Case& c : cases) {
    pexa::ResetHostSession();
    win32sim::SetTimeZone(c.zone);
    win32sim::SetSystemFileTime(c.now);
    bool success = false;
    EXPECT_EQ(Ask(&success), std::string(R"({"type":"success","msg":"ok","data":{"session":")") + c.session +
                                 R"(","pid":4660}})")
        << c.name;
    EXPECT_TRUE(success) << c.name;
  }
}

TEST_F(HostSessionTest, TheAnswerStaysAcrossADaylightSavingSwitch) {
  win32sim::SetTimeZone(Zone(300, 0, -60, true));
  win32sim::SetSystemFileTime(kJune);
  const std::string first = Ask();
  ASSERT_NE(first.find("p4660_20240305020708123456240"), std::string::npos) << first;
  win32sim::SetSystemFileTime(kJanuary);  // standard time is back: the bias now in force is 300
  EXPECT_EQ(Ask(), first);
  pexa::ResetHostSession();  // a new run of the plug-in computes it again
  // With 300 in force, 06:07:08 UTC becomes 01:07:08, so the same process gets another id once the
  // kept one is gone.
  EXPECT_NE(Ask().find("p4660_20240305010708123456300"), std::string::npos);
}

TEST_F(HostSessionTest, FailuresAreAnsweredAsErrorEnvelopesAndNotKept) {
  struct Case {
    const char* name;
    void (*arrange)();
    const char* reply;
  } cases[] = {
      {"process times refused", [] { win32sim::SetProcessTimesFail(true); },
       R"({"type":"error","msg":"GetProcessTimes failed"})"},
      {"process id 0", [] { win32sim::SetProcessId(0); }, R"({"type":"error","msg":"GetProcessTimes failed"})"},
      {"local time before 1601",
       [] {
         // One minute after the start of 1601, less a bias of five minutes, is four minutes below
         // zero.
         win32sim::SetProcessCreationFileTime(60ull * 10000000);
         win32sim::SetTimeZone(Zone(5, 0, 0, false));
       },
       R"({"type":"error","msg":"Invalid process creation time"})"},
      {"creation past the signed range", [] { win32sim::SetProcessCreationFileTime(0x8000000000000000ull); },
       R"({"type":"error","msg":"Invalid process creation time"})"},
      {"local time past any calendar date",
       [] {
         // The largest signed value passes the range check that stops the row above, and eight
         // more hours carry it past that limit. The refusal then comes from the calendar
         // conversion, as it does in the next row without a zone shift.
         win32sim::SetProcessCreationFileTime(0x7FFFFFFFFFFFFFFFull);
         win32sim::SetTimeZone(Zone(-480, 0, 0, false));
       },
       R"({"type":"error","msg":"FileTimeToSystemTime failed"})"},
      {"year beyond the calendar", [] { win32sim::SetProcessCreationFileTime(0x7FFFFFFFFFFFFFFFull); },
       R"({"type":"error","msg":"FileTimeToSystemTime failed"})"},
  };
  for (const Case& c : cases) {
    // Only the simulated system is reset here, not the session, so an answer kept from one row
    // would show up in the next.
    win32sim::Reset();
    win32sim::SetProcessId(4660);
    win32sim::SetProcessCreationFileTime(kCreation);
    c.arrange();
    bool success = true;
    EXPECT_EQ(Ask(&success), c.reply) << c.name;
    EXPECT_FALSE(success) << c.name;
  }
  win32sim::Reset();
  win32sim::SetProcessId(4660);
  win32sim::SetProcessCreationFileTime(kCreation);
  EXPECT_NE(Ask().find("\"pid\":4660"), std::string::npos);  // no failure was kept
}

}  // namespace
