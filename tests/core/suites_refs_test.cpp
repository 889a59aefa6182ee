/*
 * Checks owning wrappers that walk a list of suite versions from newest to oldest and keep the
 * host's own table instead of an adapted one. Most of them acquire in the constructor, release in
 * the destructor and throw with a message about the versions tried when the walk fails. The
 * gradient handle differs: it starts empty, is acquired on demand and answers with codes. The last
 * test covers a bundle that groups such members with a basic suite. Requests recorded by the host
 * confirm the order of the walk and the releases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/suites/palette_suite_bundle.h"
#include "core/suites/suite_handles.h"
#include "core/suites/suite_ref.h"
#include "sdk/suites/ai_annotator_drawer.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_gradient.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_preference.h"
#include "sdk/suites/ai_tool.h"
#include "simhost/suites/slots.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_selection_sdk::SuiteUnavailable;

using SuiteRefsTest = pexa_test::SuiteHostTest;

TEST_F(SuiteRefsTest, AReferenceHoldsTheNewestListedVersionUnadaptedAndReleasesIt) {
  // Taking the newest version away forces the walk on to its second entry.
  host().Suites().SetMissing(kAIArtSuite, 21);
  const void* v20 = HostTable(kAIArtSuite, 20);
  {
    pexa::ArtSuiteRef art(basic());
    EXPECT_EQ(art.Version(), 20);
    EXPECT_EQ(art.Table(), v20);
    EXPECT_EQ(static_cast<const void*>(art.art), v20);
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"acquire AI Art Suite v21 -> 1394689636", "acquire AI Art Suite v20 -> 0"}));
  }
  EXPECT_EQ(requests().back(), "release AI Art Suite v20");
  // The walk writes no log line.
  EXPECT_EQ(Log(), "");
}

TEST_F(SuiteRefsTest, AFailedWalkThrowsTheLastCodeAndEveryVersionTried) {
  struct Case {
    const char* what;
    void (*configure)(simhost::SuiteRegistry&);
    std::function<void(SPBasicSuite*)> acquire;
    ASErr code;
    std::string message;
  };
  // Not found leads to the next version, while any other failure ends the walk and supplies the
  // thrown code: Undo v12 is missing, so v10 is asked, and its -108 becomes the result. The
  // message keeps each attempt with its own code. Without a basic suite there is no attempt to
  // list, so the text is a different one.
  const std::vector<Case> cases = {
      {"no art suite at all", [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIArtSuite); },
       [](SPBasicSuite* b) { pexa::ArtSuiteRef ref(b); }, kSuiteNotFoundCode,
       "Selection interface unavailable: AI Art Suite v21=1394689636(null) v20=1394689636(null) "
       "v19=1394689636(null)"},
      {"a null table ends the walk", [](simhost::SuiteRegistry& r) { r.SetNullTable(kAIAnnotatorDrawerSuite, 9); },
       [](SPBasicSuite* b) { pexa::AnnotatorDrawerSuiteRef ref(b); }, kBadParameterCode,
       "Selection interface unavailable: AI Annotator Drawer Suite v9=1346458189(null)"},
      {"another error ends the walk",
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIUndoSuite, 12);
         r.SetFailure(kAIUndoSuite, 10, -108);
       },
       [](SPBasicSuite* b) { pexa::UndoSuiteRef ref(b); }, -108,
       "Selection interface unavailable: AI Undo Suite v12=1394689636(null) v10=-108(null)"},
      {"no basic suite", [](simhost::SuiteRegistry&) {}, [](SPBasicSuite*) { pexa::PathSuiteRef ref(nullptr); },
       kBadParameterCode, "Invalid SDK suite provider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.configure(host().Suites());
    try {
      c.acquire(basic());
      ADD_FAILURE() << "no exception";
    } catch (const SuiteUnavailable& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_EQ(std::string(e.what()), c.message);
      // Catching by value copies the exception, so the code has to survive a copy.
      SuiteUnavailable copy = e;
      EXPECT_EQ(copy.code(), c.code);
    }
  }
  // Nothing after the stopping version was asked for.
  FreshHost();
  host().Suites().SetNullTable(kAIAnnotatorDrawerSuite, 9);
  // The braces are needed: with parentheses the statement would declare a function named basic
  // instead of constructing an object. Expecting std::runtime_error also shows that handlers for
  // the standard type catch this failure.
  EXPECT_THROW(pexa::AnnotatorDrawerSuiteRef{basic()}, std::runtime_error);
  EXPECT_EQ(requests(), (std::vector<std::string>{"acquire AI Annotator Drawer Suite v9 -> 0",
                                                                    "release AI Annotator Drawer Suite v9"}));
}

TEST_F(SuiteRefsTest, HandlesWalkTheirListsAndNameEveryVersionTriedWhenNoneIsThere) {
  host().Suites().SetMissing(kAIToolSuite, 19);
  host().Suites().SetMissing(kAIToolSuite, 18);
  const void* v17 = HostTable(kAIToolSuite, 17);
  {
    // The three handles live until the block ends and are destroyed in reverse order of
    // construction, which is why the expected releases run Preference, Isolation Mode, Tool.
    pexa::ToolSuiteHandle tool(basic());
    EXPECT_EQ(tool.Version(), 17);
    EXPECT_EQ(tool.Table(), v17);
    pexa::IsolationModeSuiteHandle isolation(basic());
    EXPECT_EQ(isolation.Version(), 6);
    pexa::PreferenceSuiteHandle preference(basic());
    EXPECT_EQ(preference.Version(), 7);
  }
  EXPECT_EQ(
      requests(),
      (std::vector<std::string>{"acquire AI Tool Suite v19 -> 1394689636", "acquire AI Tool Suite v18 -> 1394689636",
                                "acquire AI Tool Suite v17 -> 0", "acquire AI Isolation Mode v6 -> 0",
                                "acquire AI Preference Suite v7 -> 0", "release AI Preference Suite v7",
                                "release AI Isolation Mode v6", "release AI Tool Suite v17"}));

  struct Case {
    const char* what;
    void (*configure)(simhost::SuiteRegistry&);
    std::function<void(SPBasicSuite*)> acquire;
    std::string message;
  };
  // These messages follow other rules than those of the references. A null tool table is reported
  // with the host's own 0, not with 1346458189; the preference message names its versions without
  // codes; and without a basic suite the list of attempts is empty, so the text ends at the colon.
  const std::vector<Case> cases = {
      {"no tool suite", [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIToolSuite); },
       [](SPBasicSuite* b) { pexa::ToolSuiteHandle h(b); },
       "AI Tool Suite unavailable: v19=1394689636(null) v18=1394689636(null) v17=1394689636(null) "
       "v16=1394689636(null)"},
      {"a null tool table stops the walk with code 0",
       [](simhost::SuiteRegistry& r) { r.SetNullTable(kAIToolSuite, 19); },
       [](SPBasicSuite* b) { pexa::ToolSuiteHandle h(b); }, "AI Tool Suite unavailable: v19=0(null)"},
      {"isolation mode failing",
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIIsolationModeSuite, 6);
         r.SetFailure(kAIIsolationModeSuite, 5, -108);
       },
       [](SPBasicSuite* b) { pexa::IsolationModeSuiteHandle h(b); },
       "AI Isolation Mode unavailable: v6=1394689636(null) v5=-108(null)"},
      {"no preference suite", [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIPreferenceSuite); },
       [](SPBasicSuite* b) { pexa::PreferenceSuiteHandle h(b); }, "AI Preference Suite v7/v6 unavailable"},
      {"no basic suite", [](simhost::SuiteRegistry&) {}, [](SPBasicSuite*) { pexa::ToolSuiteHandle h(nullptr); },
       "AI Tool Suite unavailable:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.configure(host().Suites());
    try {
      c.acquire(basic());
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

AIGradientHandle gFound = reinterpret_cast<AIGradientHandle>(0x600d);  // a handle only this host gives out
// Keeps the name handle that the look-up received, so the test can confirm it was passed on
// unchanged.
AIUnicodeStringHandle gAskedFor = nullptr;
ASErr GradientByName(AIUnicodeStringHandle name, AIGradientHandle* gradient) {
  gAskedFor = name;
  *gradient = gFound;
  return kNoErr;
}

TEST_F(SuiteRefsTest, GradientHandleIsAcquiredOnDemandAndLooksUpThroughPosition4) {
  pexa::GradientSuiteHandle gradient;
  AIGradientHandle out = nullptr;
  auto name = reinterpret_cast<AIUnicodeStringHandle>(0x1);  // a handle passed through, never read
  // A handle that has acquired nothing has no table to call through, so the look-up must answer
  // with a code.
  EXPECT_EQ(pexa::LookUpGradient(gradient, name, &out), kBadParameterCode);
  EXPECT_EQ(gradient.Acquire(nullptr), kBadParameterCode);

  // With v9 out of the way, a successful acquisition can come only from v11.
  host().Suites().SetMissing(kAIGradientSuite, 9);
  // The slot has to be filled before Acquire, which turns down a v11 table whose position 4 is
  // empty, as the later part of this test shows.
  host().Suites().SetSlot(kAIGradientSuite, 11, 4, simhost::SlotOf(&GradientByName));
  ASSERT_EQ(gradient.Acquire(basic()), kNoErr);
  EXPECT_EQ(gradient.Version(), 11);
  EXPECT_EQ(pexa::LookUpGradient(gradient, name, &out), kNoErr);
  EXPECT_EQ(out, gFound);
  EXPECT_EQ(gAskedFor, name);

  // Again with the same basic suite: nothing asked; with another: refused.
  EXPECT_EQ(gradient.Acquire(basic()), kNoErr);
  SPBasicSuite other = *basic();
  EXPECT_EQ(gradient.Acquire(&other), kBadParameterCode);
  // The count is still 1 after three calls to Acquire with a provider: the repeated one was
  // answered from the held table and the one with a different provider was refused.
  EXPECT_EQ(host().Suites().Acquisitions(kAIGradientSuite, 11), 1);
  gradient.Release();
  EXPECT_EQ(gradient.Table(), nullptr);
  EXPECT_EQ(host().Suites().Releases(kAIGradientSuite, 11), 1);

  // A version without the look-up is refused and the older one not tried.
  host().Suites().SetMissing(kAIGradientSuite, 9, false);
  // v9 is on offer again here, so the refusal is not for want of an alternative. The v11 table was
  // already acquired when the gap was noticed, so it has to be released.
  host().Suites().SetSlot(kAIGradientSuite, 11, 4, nullptr);
  // Drops the requests recorded so far, so that the comparison covers this attempt alone.
  host().Suites().ClearRequestLog();
  EXPECT_EQ(gradient.Acquire(basic()), kBadParameterCode);
  EXPECT_EQ(requests(),
            (std::vector<std::string>{"acquire AI Gradient Suite v11 -> 0", "release AI Gradient Suite v11"}));
  host().Suites().SetMissingAll(kAIGradientSuite);
  // With no version on offer the answer is not found, unlike the bad parameter code given for a
  // version that exists but lacks the look-up.
  EXPECT_EQ(gradient.Acquire(basic()), kSuiteNotFoundCode);
  EXPECT_EQ(gradient.Version(), 0);
}

TEST_F(SuiteRefsTest, PaletteBundleStartsEmpty) {
  // Construction stores the basic suite and leaves the members empty; each is acquired later by
  // its own call.
  pexa::PaletteSuiteBundle bundle(basic());
  EXPECT_EQ(bundle.basic, basic());
  EXPECT_EQ(bundle.art.Get(), nullptr);
  EXPECT_EQ(bundle.pathStyle.Get(), nullptr);
  EXPECT_EQ(bundle.matchingArt, nullptr);
  EXPECT_EQ(bundle.gradient.Table(), nullptr);
  // Its holders are of the compatible kinds.
  host().Suites().SetMissing(kAIArtSuite, 19);
  // Version 19 is missing, so this succeeds only because the member falls back to v21; a plain
  // SuiteHolder would return the not-found code.
  ASSERT_EQ(bundle.art.Acquire(basic(), kAIArtSuite, 19), kNoErr);
  EXPECT_EQ(bundle.art.ObtainedVersion(), 21);
}

}  // namespace
