// The fixture of the craft tests: the plug-in started in the simulated host, with the native
// host services ready or (a notifier refused) not, empty session maps, and replies with their
// "durationMs" shown as D once it is checked to be a whole number.
#pragma once
#include <regex>
#include <string>

#include "host_services/services.h"
#include "prepress/services.h"
#include "simhost/ui/notifiers.h"
#include "tests/support/test_env.h"

namespace pexa_test {

// The reply with "durationMs":<digits> written as "durationMs":D; a reply without a whole
// number there is returned unchanged, so it cannot match an expected text.
inline std::string MaskDuration(const std::string& reply) {
  static const std::regex duration(R"("durationMs":[0-9]+([,}]))");
  return std::regex_replace(reply, duration, R"("durationMs":D$1)");
}

enum class NativeHost { kReady, kNotReady };

class CraftHostTest : public HostTest {
 protected:
  CraftHostTest() : HostTest(PluginMain) { pexa::ClearPrepressSessions(); }
  ~CraftHostTest() override {
    if (started_) host().Shutdown();
  }

  // Starts the plug-in; kNotReady has the host refuse the sixth native notifier.
  void Start(NativeHost state = NativeHost::kReady) {
    if (state == NativeHost::kNotReady) host().Service<simhost::Notifiers>().FailNthAdd(6, 0x4E4F474F);
    ASSERT_EQ(host().Startup(), kNoErr);
    started_ = true;
    ASSERT_EQ(pexa::NativeHostReady(), state == NativeHost::kReady);
  }
  void Stop() {
    host().Shutdown();
    started_ = false;
  }

  // The masked reply, after checking that the host got no error code.
  std::string Ask(const std::string& selector, const std::string& request) {
    simhost::ScriptReply reply = host().Script(selector, request);
    EXPECT_EQ(reply.code, kNoErr) << selector;
    return MaskDuration(reply.reply);
  }

 private:
  bool started_ = false;
};

// What a workflow whose drawing is not built answers to "generate".
inline constexpr char kNotBuilt[] = "此工艺尚未在本版插件中提供，请更新插件后重试";

// A complete Trap Workflow "input" (name "陷印", the panel's defaults), and what its generate
// answers when nothing is selected.
inline constexpr char kTrapInput[] =
    R"({"name":"陷印","distance":0.1,"blackDistance":0.2,"spotDistance":0.1,"horizontal":100,"vertical":100,)"
    R"("corner":0,"miter":-1,"threshold":5,"reverse":false,"toWhite":false,"images":false,"cms":false,)"
    R"("minDeltaE":3,"pullback":false,"pullbackDistance":0.1,"blackThreshold":85,"pullbackMaxDeltaE":10,)"
    R"("pullbackLightness":10})";
inline constexpr char kTrapNothingSelected[] = "请先在画布中选择要生成陷印的内容";

// The error envelope of the craft selectors.
inline std::string CraftError(const std::string& msg, const std::string& protocol) {
  return R"({"durationMs":D,"engine":"PexaRur","msg":")" + msg + R"(","protocol":)" + protocol + R"(,"type":"error"})";
}

}  // namespace pexa_test
