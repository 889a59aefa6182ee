#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/plugin_lifecycle.h"
#include "tests/support/test_env.h"

namespace {
using Calls = std::vector<std::string>;

struct Fake {
  Calls calls;
  ASErr nameCode = 0, stringsCode = 0, overlayCode = 0;
};
Fake fake;

std::string With(const char* name, const SPBasicSuite* basic) {
  return std::string(name) + (basic ? "(basic)" : "(none)");
}

const pexa::LifecycleSteps kFakeSteps{
    .beginRun = [] { fake.calls.push_back("begin run"); },
    .logCompiledSdkVersions = [] { fake.calls.push_back("log versions"); },
    .registerPluginName = [](const SPBasicSuite* b, SPPluginRef) {
      fake.calls.push_back(With("register name", b));
      return fake.nameCode;
    },
    .ensureStringSuites = [](const SPBasicSuite* b) {
      fake.calls.push_back(With("bind strings", b));
      return fake.stringsCode;
    },
    .startInteractiveScenes = [](SPBasicSuite* b, SPPluginRef) { fake.calls.push_back(With("start scenes", b)); },
    .startNativeHostServices = [](SPBasicSuite* b, SPPluginRef) { fake.calls.push_back(With("start native", b)); },
    .registerOverlayAnnotator = [](SPBasicSuite* b, SPPluginRef) {
      fake.calls.push_back(With("register overlay", b));
      return fake.overlayCode;
    },
    .clearPrepressSessions = [] { fake.calls.push_back("clear prepress"); },
    .stopNativeHostServices = [] { fake.calls.push_back("stop native"); },
    .stopInteractiveScenes = [](SPBasicSuite* b) { fake.calls.push_back(With("stop scenes", b)); },
    .releaseStringSuites = [](const SPBasicSuite* b) { fake.calls.push_back(With("release strings", b)); },
    .endRun = [] { fake.calls.push_back("end run"); },
};

const char kHead[] = "startup\r\nPexaRurVersionTag=1.0.53\r\n";

TEST(StartupSequence, OnlyANameFailureReachesTheHost) {
  struct Case {
    const char* name;
    ASErr nameCode, stringsCode, overlayCode;
    ASErr result;
    Calls calls;
    std::string logTail;
  } cases[] = {
      {"all well", 0, 0, 0, 0,
       {"begin run", "log versions", "register name(basic)", "bind strings(basic)", "start scenes(basic)",
        "start native(basic)", "register overlay(basic)"},
       ""},
      {"name refused", 1394689636, 0, 0, 1394689636, {"begin run", "log versions", "register name(basic)"}, ""},
      {"strings unbound", 0, 1394689636, 0, 0,
       {"begin run", "log versions", "register name(basic)", "bind strings(basic)", "register overlay(basic)"},
       "acquire string suites failed\r\n"},
      {"overlay refused", 0, 0, 5, 0,
       {"begin run", "log versions", "register name(basic)", "bind strings(basic)", "start scenes(basic)",
        "start native(basic)", "register overlay(basic)"},
       "register overlay annotator failed\r\n"},
  };
  for (const Case& c : cases) {
    pexa_test::TestFolder folder;
    simhost::Host host;
    fake = Fake{};
    fake.nameCode = c.nameCode;
    fake.stringsCode = c.stringsCode;
    fake.overlayCode = c.overlayCode;
    EXPECT_EQ(pexa::RunStartupSequence(kFakeSteps, host.Basic(), host.PluginRef()), c.result) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
    EXPECT_EQ(host.LogText(), kHead + c.logTail) << c.name;
  }
}

TEST(ShutdownSequence, TearsDownEverythingAlsoWithoutABasicSuite) {
  pexa_test::TestFolder folder;
  simhost::Host host;
  fake = Fake{};
  pexa::RunShutdownSequence(kFakeSteps, host.Basic());
  EXPECT_EQ(fake.calls,
            (Calls{"clear prepress", "stop native", "stop scenes(basic)", "release strings(basic)", "end run"}));
  fake = Fake{};
  pexa::RunShutdownSequence(kFakeSteps, nullptr);
  EXPECT_EQ(fake.calls,
            (Calls{"clear prepress", "stop native", "stop scenes(none)", "release strings(none)", "end run"}));
  EXPECT_EQ(host.LogText(), "shutdown\r\nshutdown\r\n");
}

}  // namespace
