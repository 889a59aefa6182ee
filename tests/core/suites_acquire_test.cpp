/*
 * Exercises getting a suite table from a scripted host and giving it back, first through plain
 * functions, then through a holder object and a scoped object. A test configures the registry
 * behind host().Suites(), acquires through basic(), and compares the resulting code and table with
 * the request lines and log lines recorded on the way. Configuration has to come before the
 * acquisition it is meant to affect.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/suites/scoped_suite.h"
#include "core/suites/suite_acquire.h"
#include "core/suites/suite_holder.h"
#include "sdk/suites/ai_context.h"
#include "sdk/suites/ai_timer.h"
#include "sdk/suites/sp_blocks.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_test::Lines;

// Every scenario must give back everything it acquired.
using SuitesTest = pexa_test::SuiteHostTest;

TEST_F(SuitesTest, AcquireSuiteAnswersAndLogsEachFailure) {
  // The requests field lists what the acquisition alone leaves in the host's record; the loop
  // appends the release line that a success brings.
  struct Case {
    const char* what;
    void (*configure)(simhost::SuiteRegistry&);
    ASErr code;
    std::vector<std::string> requests;
    std::vector<std::string> log;
  };
  // The last row separates two answers: the host itself said 0, as its request line shows, while
  // 1346458189 in the log is kBadParameterCode, which AcquireSuite reports because a success
  // without a table is unusable.
  const std::vector<Case> cases = {
      {"present", [](simhost::SuiteRegistry&) {}, kNoErr, {"acquire AI Context Suite v9 -> 0"}, {}},
      {"missing",
       [](simhost::SuiteRegistry& r) { r.SetMissing(kAIContextSuite, 9); },
       kSuiteNotFoundCode,
       {"acquire AI Context Suite v9 -> 1394689636"},
       {"acquire suite: AI Context Suite v9 error=1394689636"}},
      {"host error",
       [](simhost::SuiteRegistry& r) { r.SetFailure(kAIContextSuite, 9, -108); },
       -108,
       {"acquire AI Context Suite v9 -> -108"},
       {"acquire suite: AI Context Suite v9 error=-108"}},
      {"success with a null table is given back",
       [](simhost::SuiteRegistry& r) { r.SetNullTable(kAIContextSuite, 9); },
       kBadParameterCode,
       {"acquire AI Context Suite v9 -> 0", "release AI Context Suite v9"},
       {"acquire suite: AI Context Suite v9 error=1346458189"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.configure(host().Suites());

    const void* table = &c;  // not null: the acquisition must clear it
    EXPECT_EQ(pexa::AcquireSuite(basic(), kAIContextSuite, 9, &table), c.code);
    EXPECT_EQ(table != nullptr, c.code == kNoErr);
    // This runs after failures too. The table is null by then and the expected list gains no
    // release line, so releasing a null table must not reach the host.
    pexa::ReleaseSuite(basic(), kAIContextSuite, 9, &table);
    EXPECT_EQ(table, nullptr);
    std::vector<std::string> expected = c.requests;
    if (c.code == kNoErr) expected.push_back("release AI Context Suite v9");
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(Lines(Log()), c.log);
  }
}

TEST_F(SuitesTest, AcquireSuiteRefusesWithoutAskingAnIncompleteHost) {
  const void* table = nullptr;
  EXPECT_EQ(pexa::AcquireSuite(basic(), kAIContextSuite, 9, static_cast<const void**>(nullptr)), kBadParameterCode);
  EXPECT_EQ(pexa::AcquireSuite(nullptr, kAIContextSuite, 9, &table), kBadParameterCode);
  // The acquire function here is the real one, so a request that slipped through would be
  // recorded. The refusal has to come first, because a table obtained through this provider could
  // not be given back through it.
  SPBasicSuite noRelease{basic()->AcquireSuite, nullptr};
  EXPECT_EQ(pexa::AcquireSuite(&noRelease, kAIContextSuite, 9, &table), kBadParameterCode);
  SPBasicSuite noAcquire{nullptr, basic()->ReleaseSuite};
  EXPECT_EQ(pexa::AcquireSuite(&noAcquire, kAIContextSuite, 9, &table), kBadParameterCode);
  EXPECT_EQ(table, nullptr);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(SuitesTest, HolderAcquiresOnceAndRefusesToSwitch) {
  pexa::SuiteHolder holder;
  EXPECT_EQ(holder.Acquire(nullptr, kAIContextSuite, 9), kBadParameterCode);
  EXPECT_EQ(holder.Acquire(basic(), nullptr, 9), kBadParameterCode);
  // Fetched for comparison only; the exact request list checked further down has a single acquire
  // line, so this look-up adds none.
  const void* table = HostTable(kAIContextSuite, 9);
  ASSERT_EQ(holder.Acquire(basic(), kAIContextSuite, 9), kNoErr);
  EXPECT_EQ(holder.Get(), table);
  EXPECT_EQ(holder.ObtainedVersion(), 9);

  // Identical arguments (the name compared by content): no second request.
  std::string sameName = kAIContextSuite;
  EXPECT_EQ(holder.Acquire(basic(), sameName.c_str(), 9), kNoErr);
  EXPECT_EQ(pexa::AcquireHeldSuite(basic(), kAIContextSuite, 9, &holder), kNoErr);
  EXPECT_EQ(holder.Acquire(basic(), kAIContextSuite, 10), kBadParameterCode);
  EXPECT_EQ(holder.Acquire(basic(), kSPBlocksSuite, 9), kBadParameterCode);
  // The copy has the same function pointers at another address, so the refusal shows that the
  // holder tells providers apart by address, not by content.
  SPBasicSuite other = *basic();
  EXPECT_EQ(holder.Acquire(&other, kAIContextSuite, 9), kBadParameterCode);
  EXPECT_EQ(holder.Get(), table);
  EXPECT_EQ(requests(), std::vector<std::string>{"acquire AI Context Suite v9 -> 0"});

  holder.Release();
  // The second release finds the holder empty and sends nothing: the total stays at two requests,
  // one acquire and one release.
  holder.Release();
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(holder.ObtainedVersion(), 0);
  EXPECT_EQ(requests().back(), "release AI Context Suite v9");
  EXPECT_EQ(requests().size(), 2u);
  EXPECT_EQ(pexa::AcquireHeldSuite(basic(), kAIContextSuite, 9, nullptr), kBadParameterCode);
}

TEST_F(SuitesTest, FailedHolderAcquisitionLeavesItEmpty) {
  host().Suites().SetMissing(kAIContextSuite, 8);
  pexa::SuiteHolder holder;
  EXPECT_EQ(holder.Acquire(basic(), kAIContextSuite, 8), kSuiteNotFoundCode);
  EXPECT_EQ(holder.Get(), nullptr);
  EXPECT_EQ(holder.ObtainedVersion(), 0);
  // Still empty, so it may acquire something else afterwards.
  EXPECT_EQ(holder.Acquire(basic(), kAIContextSuite, 10), kNoErr);
  EXPECT_EQ(holder.ObtainedVersion(), 10);
}

TEST_F(SuitesTest, PublishSlotsAreRestoredStepByStepInReverseOrder) {
  const void* before = reinterpret_cast<const void*>(0x1234);  // a table address no host gives out, never read
  const void* slot = before;
  {
    // A holder bound to a slot writes its table there on acquiring and puts the former value back
    // on releasing. Nested holders therefore unwind like a stack: 0x1234, the v8 table, the v10
    // table, then the same values in reverse.
    pexa::SuiteHolder outer(&slot);
    ASSERT_EQ(outer.Acquire(basic(), kAIContextSuite, 8), kNoErr);
    EXPECT_EQ(slot, outer.Get());
    {
      pexa::SuiteHolder inner(&slot);
      ASSERT_EQ(inner.Acquire(basic(), kAIContextSuite, 10), kNoErr);
      EXPECT_EQ(slot, inner.Get());
      // The inner holder found the v8 table in the slot, so that is what it restores, not the
      // 0x1234 that the outer one saved.
      inner.Release();
      EXPECT_EQ(slot, outer.Get());
      // Re-acquisition after a release publishes again: the binding is kept.
      ASSERT_EQ(inner.Acquire(basic(), kAIContextSuite, 10), kNoErr);
      EXPECT_EQ(slot, inner.Get());
    }
    EXPECT_EQ(slot, outer.Get());
  }
  EXPECT_EQ(slot, before);

  // A slot overwritten by another writer while the holder held is left as that writer left it.
  const void* other = reinterpret_cast<const void*>(0x5678);  // another writer's table, never read
  {
    pexa::SuiteHolder holder(&slot);
    ASSERT_EQ(holder.Acquire(basic(), kAIContextSuite, 9), kNoErr);
    // Restoring depends on the slot still containing the holder's own table. Here the destructor
    // finds 0x5678 and must not put back 0x1234.
    slot = other;
  }
  EXPECT_EQ(slot, other);
}

TEST_F(SuitesTest, ScopedSuiteHoldsForItsScopeOrThrowsTheSuiteName) {
  {
    const void* table = HostTable(kSPBlocksSuite, kSPBlocksSuiteVersion);
    pexa::ScopedSuite blocks(basic(), kSPBlocksSuite, kSPBlocksSuiteVersion);
    EXPECT_EQ(blocks.Get(), table);
    EXPECT_EQ(host().Suites().Outstanding(), 1);
  }
  EXPECT_EQ(host().Suites().Outstanding(), 0);

  host().Suites().SetMissingAll(kAITimerSuite);
  try {
    pexa::ScopedSuite timer(basic(), kAITimerSuite, kAITimerSuiteVersion);
    // Reached only when the constructor does not throw; without it the message check in the catch
    // block would simply be skipped.
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    // The exception text has the suite name and the code but no version; the version, v5, appears
    // in the log line checked below.
    EXPECT_STREQ(e.what(), "AI Timer Suite (SDK 1394689636)");
  }
  EXPECT_EQ(Lines(Log()), std::vector<std::string>{"acquire suite: AI Timer Suite v5 error=1394689636"});
}

}  // namespace
