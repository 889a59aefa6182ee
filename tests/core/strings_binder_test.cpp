#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/strings/host_string.h"
#include "core/strings/plugin_registration.h"
#include "core/strings/string_suites.h"
#include "sdk/suites/sp_plugins.h"
#include "simhost/suites/plugins.h"
#include "simhost/suites/slots.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_test::Lines;

// The binder is process-wide: every test releases it, and must leave nothing acquired.
class StringSuitesTest : public pexa_test::SuiteHostTest {
 protected:
  void ExpectAllGivenBack() override {
    pexa::ReleaseStringSuites(basic());
    EXPECT_EQ(pexa::gSPBlocksSuite, nullptr);
    EXPECT_EQ(pexa::gUnicodeStringSuite, nullptr);
    SuiteHostTest::ExpectAllGivenBack();
    EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
  }
};

// Host slot of each version-8 position, by the version the binder found.
size_t SourceSlot(int32_t version, size_t position) {
  if (version == 9) return position < 31 ? position : position + 2;
  if (version == 10) {
    if (position < 10) return position;
    if (position < 13) return position + 1;
    if (position < 31) return position + 2;
    return position + 4;
  }
  return position;
}

TEST_F(StringSuitesTest, BindsTheNewestVersionOfferedAndMapsItIntoTheVersion8Layout) {
  struct Case {
    std::vector<int32_t> offered;
    int32_t bound;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {{8, 9, 10}, 10, {"string suites: AI Unicode String Suite v10 error=0 ready (mapped)"}},
      {{9}, 9,
       {"string suites: AI Unicode String Suite v10 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v9 error=0 ready (mapped)"}},
      {{8}, 8,
       {"string suites: AI Unicode String Suite v10 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v9 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v8 error=0 ready (mapped)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    FreshHost();
    host().Suites().SetMissingAll(kAIUnicodeStringSuite);
    for (int32_t v : c.offered) host().Suites().SetMissing(kAIUnicodeStringSuite, v, false);

    ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
    EXPECT_EQ(Lines(Log()), c.log);
    const pexa::StringSuiteBinder& binder = pexa::TheStringSuiteBinder();
    EXPECT_EQ(binder.ObtainedVersion(), c.bound);
    EXPECT_EQ(pexa::gUnicodeStringSuite, &binder.Table());
    EXPECT_NE(pexa::gSPBlocksSuite, nullptr);
    const std::vector<SPSuiteFn> table = simhost::SlotsOf(binder.Table());
    for (size_t p = 0; p < kUnicodeStringV8Count; ++p)
      EXPECT_EQ(table[p], host().Suites().Slot(kAIUnicodeStringSuite, c.bound, SourceSlot(c.bound, p))) << p;

    // Text survives the mapped table byte for byte.
    {
      const std::string text = "中文 aé";
      pexa::HostString s(text);
      EXPECT_EQ(s.Utf8(), text);
      EXPECT_EQ(s.Utf16(), u"中文 aé");
      EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Text(s.get()), text);
      pexa::HostString reply;
      pexa::HostString::AssignUtf8(reply.get(), s.Utf8() + "!");
      EXPECT_EQ(pexa::HostString::ReadUtf8(reply.get()), text + "!");
    }
    EXPECT_EQ(host().Service<simhost::UnicodeStrings>().Live(), 0u);
  }
}

TEST_F(StringSuitesTest, AFailedBindHoldsNothingAndStopsOnAnyErrorButSuiteNotFound) {
  struct Case {
    const char* what;
    void (*configure)(simhost::SuiteRegistry&);
    ASErr code;
    std::vector<std::string> log;
    std::vector<std::string> requests;
  };
  const std::vector<Case> cases = {
      {"version 10 with a null slot 15",
       [](simhost::SuiteRegistry& r) { r.SetSlot(kAIUnicodeStringSuite, 10, 15, nullptr); },
       kBadParameterCode,
       {"string suites: AI Unicode String Suite v10 error=1346458189 acquire/bind failed"},
       {"acquire SP Blocks Suite v2 -> 0", "acquire AI Unicode String Suite v10 -> 0",
        "release AI Unicode String Suite v10", "release SP Blocks Suite v2"}},
      {"version 9 failing",
       [](simhost::SuiteRegistry& r) {
         r.SetMissing(kAIUnicodeStringSuite, 10);
         r.SetFailure(kAIUnicodeStringSuite, 9, -108);
       },
       -108,
       {"string suites: AI Unicode String Suite v10 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v9 error=-108 unavailable/null"},
       {"acquire SP Blocks Suite v2 -> 0", "acquire AI Unicode String Suite v10 -> 1394689636",
        "acquire AI Unicode String Suite v9 -> -108", "release SP Blocks Suite v2"}},
      {"version 10 answering a null table",
       [](simhost::SuiteRegistry& r) { r.SetNullTable(kAIUnicodeStringSuite, 10); },
       kBadParameterCode,
       {"string suites: AI Unicode String Suite v10 error=1346458189 unavailable/null"},
       {"acquire SP Blocks Suite v2 -> 0", "acquire AI Unicode String Suite v10 -> 0",
        "release AI Unicode String Suite v10", "release SP Blocks Suite v2"}},
      {"no string suite at all",
       [](simhost::SuiteRegistry& r) { r.SetMissingAll(kAIUnicodeStringSuite); },
       kSuiteNotFoundCode,
       {"string suites: AI Unicode String Suite v10 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v9 error=1394689636 unavailable/null",
        "string suites: AI Unicode String Suite v8 error=1394689636 unavailable/null"},
       {"acquire SP Blocks Suite v2 -> 0", "acquire AI Unicode String Suite v10 -> 1394689636",
        "acquire AI Unicode String Suite v9 -> 1394689636", "acquire AI Unicode String Suite v8 -> 1394689636",
        "release SP Blocks Suite v2"}},
      {"no blocks suite",
       [](simhost::SuiteRegistry& r) { r.SetMissing(kSPBlocksSuite, 2); },
       kSuiteNotFoundCode,
       {"string suites: SP Blocks Suite v2 error=1394689636 acquire failed/null"},
       {"acquire SP Blocks Suite v2 -> 1394689636"}},
      {"blocks suite with a null table",
       [](simhost::SuiteRegistry& r) { r.SetNullTable(kSPBlocksSuite, 2); },
       kBadParameterCode,
       {"string suites: SP Blocks Suite v2 error=1346458189 acquire failed/null"},
       {"acquire SP Blocks Suite v2 -> 0", "release SP Blocks Suite v2"}},
      {"blocks suite without its third function",
       [](simhost::SuiteRegistry& r) { r.SetSlot(kSPBlocksSuite, 2, 2, nullptr); },
       kBadParameterCode,
       {"string suites: SP Blocks Suite v2 error=1346458189 incomplete table"},
       {"acquire SP Blocks Suite v2 -> 0", "release SP Blocks Suite v2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    c.configure(host().Suites());
    EXPECT_EQ(pexa::EnsureStringSuites(basic()), c.code);
    EXPECT_EQ(Lines(Log()), c.log);
    EXPECT_EQ(requests(), c.requests);
    EXPECT_EQ(pexa::gSPBlocksSuite, nullptr);
    EXPECT_EQ(pexa::gUnicodeStringSuite, nullptr);
    EXPECT_EQ(pexa::TheStringSuiteBinder().ObtainedVersion(), 0);
    EXPECT_FALSE(pexa::HostStringsReady());
  }
}

TEST_F(StringSuitesTest, BindIsKeptUntilReleasedAndThenStartsOver) {
  EXPECT_EQ(pexa::EnsureStringSuites(nullptr), kBadParameterCode);
  SPBasicSuite noRelease{basic()->AcquireSuite, nullptr};
  EXPECT_EQ(pexa::EnsureStringSuites(&noRelease), kBadParameterCode);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(Log(), "");

  ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
  host().Suites().ClearRequestLog();
  std::string logged = Log();
  EXPECT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(Log(), logged);

  pexa::ReleaseStringSuites(basic());
  EXPECT_EQ(requests(),
            (std::vector<std::string>{"release AI Unicode String Suite v10", "release SP Blocks Suite v2"}));
  EXPECT_FALSE(pexa::HostStringsReady());
  ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
  EXPECT_EQ(pexa::TheStringSuiteBinder().ObtainedVersion(), 10);
}

TEST_F(StringSuitesTest, HostStringsRefuseToWorkWhileUnbound) {
  try {
    pexa::HostString s("x");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Host string (SDK 1346458189)");
  }
  // A string that outlives the binding is not disposed of through a released suite.
  ASSERT_EQ(pexa::EnsureStringSuites(basic()), kNoErr);
  auto* late = new pexa::HostString("late");
  AIUnicodeStringHandle handle = late->get();
  pexa::ReleaseStringSuites(basic());
  delete late;
  EXPECT_TRUE(host().Service<simhost::UnicodeStrings>().Dispose(handle));
}

TEST_F(StringSuitesTest, PluginNameIsRegisteredOrTheFailureLoggedAndReturned) {
  EXPECT_EQ(pexa::RegisterPluginName(nullptr, host().PluginRef()), kBadParameterCode);
  EXPECT_EQ(Log(), "");
  ASSERT_EQ(pexa::RegisterPluginName(basic(), host().PluginRef()), kNoErr);
  EXPECT_EQ(host().Service<simhost::PluginRecord>().name, "PexaRur");
  EXPECT_EQ(Log(), "");

  host().Suites().SetSlot(kSPPluginsSuite, 6, kSPPluginsSetNamePosition, nullptr);
  EXPECT_EQ(pexa::RegisterPluginName(basic(), host().PluginRef()), kBadParameterCode);
  host().Suites().SetMissing(kSPPluginsSuite, 6);
  EXPECT_EQ(pexa::RegisterPluginName(basic(), host().PluginRef()), kSuiteNotFoundCode);
  EXPECT_EQ(Lines(Log()), (std::vector<std::string>{"register plugin name: SP Plug-ins Suite v6 error=1346458189",
                                                    "acquire suite: SP Plug-ins Suite v6 error=1394689636",
                                                    "register plugin name: SP Plug-ins Suite v6 error=1394689636"}));
}

TEST_F(StringSuitesTest, CompiledVersionsAreLoggedOnOneLine) {
  pexa::LogCompiledSdkVersions();
  EXPECT_EQ(Lines(Log()), std::vector<std::string>{"text SDK: pluginInterface=0x21000001 art=19 aiTextFrame=4 "
                                                   "document=16 artboard=3 story=1 textRange=1 textRanges=1 "
                                                   "ateTextFrame=101 complexScript=1"});
}

}  // namespace
