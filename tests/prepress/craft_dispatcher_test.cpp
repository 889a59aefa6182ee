#include <gtest/gtest.h>

#include <string>

#include "prepress/dispatch/craft_dispatcher.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_unicode_string.h"
#include "tests/prepress/craft_host_test.h"
#include "tests/support/suite_host_test.h"

namespace {
using pexa_test::CraftError;
using pexa_test::MaskDuration;

constexpr char kNotReady[] = "新增工艺模块尚未就绪，请更新辅助安装包后重新打开 Illustrator";
constexpr char kMismatch[] = "工艺协议不匹配，请刷新面板";

// A probe of Trap Workflow holding exactly `values` JSON values (containers count, keys do not).
std::string TrapProbeOfValues(int values) {
  // root, protocol, session, action, input and its "pad" array are 6; the rest are numbers.
  std::string pad;
  for (int i = 0; i < values - 6; ++i) pad += i ? ",0" : "0";
  return R"({"protocol":2,"session":"s1","action":"probe","input":{"pad":[)" + pad + "]}}";
}

class CraftDispatcherTest : public pexa_test::CraftHostTest {};
using pexa_test::NativeHost;

TEST_F(CraftDispatcherTest, PrepressCapabilitiesAnswersTheFixedObjectWhateverThePayload) {
  for (NativeHost state : {NativeHost::kReady, NativeHost::kNotReady}) {
    const bool ready = state == NativeHost::kReady;
    SCOPED_TRACE(ready ? "ready" : "not ready");
    Start(state);
    const std::string expected =
        std::string(R"({"data":{"available":)") + (ready ? "true" : "false") +
        R"(,"bleedOutline":1,"imageBackground":1,"trapping":3,"underbase":6,"uv":3,)"
        R"("uvQuality":1,"whiteQuality":1},"engine":"PexaRur","protocol":1,"type":"success"})";
    for (const char* payload : {"", "{bad", "{}", "[1]", R"({"protocol":9})"}) {
      SCOPED_TRACE(payload);
      EXPECT_EQ(host().Script("Prepress Capabilities", payload).reply, expected);
    }
    Stop();
  }
}

// Each refusal is a whole envelope, carries the request's protocol once it was read (else 2),
// no "data", "action" or id member, and is also written to the log.
TEST_F(CraftDispatcherTest, RefusalsAnswerOneEnvelopeAndLogTheirText) {
  Start();
  struct Case {
    const char* selector;
    std::string payload;
    std::string msg;
    const char* protocol;
  } cases[] = {
      {"Trap Workflow", "", "Missing JSON value", "2"},
      {"Underbase Workflow", "", "Missing JSON value", "2"},
      {"Underbase Workflow", "{bad", "Expected JSON string", "2"},
      {"Underbase Workflow", "[1]", "Missing field: protocol", "2"},
      {"Barcode Text", "7", "Missing field: protocol", "2"},
      {"UV Workflow", R"({"protocol":"2"})", "Expected number", "2"},
      {"Bleed Outline", R"({"protocol":2,"session":"s1","action":"probe"})", kMismatch, "2"},
      {"Trap Workflow", R"({"protocol":1,"session":"s1","action":"probe"})", kMismatch, "1"},
      {"UV Workflow", R"({"protocol":2.5,"session":"s1","action":"probe"})", kMismatch, "2.5"},
      {"Underbase Workflow", R"({"protocol":1.0})", "Missing field: action", "1"},
      {"Trap Workflow", R"({"protocol":2,"action":5})", "Expected string", "2"},
      {"Trap Workflow", TrapProbeOfValues(129), "JSON complexity limit", "2"},
      {"Trap Workflow", R"({"protocol":2,"session":")" + std::string(16384, 'a') + R"(","action":"probe"})",
       "JSON payload exceeds size limit", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.payload.substr(0, 80));
    EXPECT_EQ(Ask(c.selector, c.payload), CraftError(c.msg, c.protocol));
    EXPECT_EQ(pexa_test::Lines(Log()).back(), c.msg);
  }
}

// While the native host services are not ready only "release" and "probe" reach the bodies;
// once they are, every action does, and the bodies answer it.
TEST_F(CraftDispatcherTest, TheReadinessGateLetsOnlyReleaseAndProbeThroughUntilTheServicesAreReady) {
  struct Case {
    const char* selector;
    const char* payload;
    const char* whenReady;
    const char* protocol;
  } cases[] = {
      {"Trap Workflow", R"({"protocol":2,"session":"s1","action":"generate","input":{}})", "Missing field: name", "2"},
      {"Underbase Workflow", R"({"protocol":1,"session":"s1","action":"copy"})", "未知的轮廓操作", "1"},
      {"Barcode Text", R"({"protocol":1,"token":"t","action":"copy"})", "条码文字标识无效", "1"},
  };
  for (NativeHost state : {NativeHost::kNotReady, NativeHost::kReady}) {
    SCOPED_TRACE(state == NativeHost::kReady ? "ready" : "not ready");
    Start(state);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.selector);
      EXPECT_EQ(Ask(c.selector, c.payload),
                CraftError(state == NativeHost::kReady ? c.whenReady : kNotReady, c.protocol));
    }
    // Barcode Text's probe passes the gate and is refused by its body.
    EXPECT_EQ(Ask("Barcode Text", R"({"protocol":1,"token":"t","action":"probe"})"),
              CraftError("未知的条码文字操作", "1"));
    Stop();
  }
}

// A success echoes the action and the session and has no "msg".
TEST_F(CraftDispatcherTest, ProbeAndReleaseAnswerWhileTheNativeServicesAreNotReady) {
  Start(NativeHost::kNotReady);
  EXPECT_EQ(Ask("Trap Workflow", R"({"protocol":2,"session":"s1","action":"probe"})"),
            R"({"action":"probe","data":{"mode":"trapping","revision":3},"durationMs":D,"engine":"PexaRur",)"
            R"("protocol":2,"session":"s1","type":"success"})");
  EXPECT_EQ(Ask("Bleed Outline", R"({"protocol":1.0,"session":"b-2","action":"release"})"),
            R"({"action":"release","data":{},"durationMs":D,"engine":"PexaRur","protocol":1,"session":"b-2",)"
            R"("type":"success"})");
  EXPECT_EQ(Ask("Trap Workflow", TrapProbeOfValues(128)),
            R"({"action":"probe","data":{"mode":"trapping","revision":3},"durationMs":D,"engine":"PexaRur",)"
            R"("protocol":2,"session":"s1","type":"success"})");
}

ASErr ThrowingCurrentDocument(AIDocumentHandle*) { throw 42; }

// A body ended by something that is not a message still answers one envelope, with the
// dispatcher's own text and log line.
TEST_F(CraftDispatcherTest, AFailureThatCarriesNoMessageAnswersTheGenericText) {
  Start();
  host().Suites().SetSlot(kAIDocumentSuite, kAIDocumentSuiteVersion16, 19,
                          reinterpret_cast<SPSuiteFn>(&ThrowingCurrentDocument));
  const int held = host().Suites().Outstanding();  // the string suites, held for the run
  EXPECT_EQ(Ask("Barcode Text", R"({"protocol":1,"token":"__pexapro_barcode_text_a","action":"copy"})"),
            CraftError("工艺执行失败，请检查画布后重试", "1"));
  EXPECT_EQ(pexa_test::Lines(Log()).back(), "prepress workflow exception");
  EXPECT_EQ(host().Suites().Outstanding(), held);
}

TEST(CraftDispatcher, AnUnknownSelectorIsRefusedInsideTheEnvelope) {
  pexa_test::TestFolder folder;
  std::string text;
  bool success = true;
  EXPECT_EQ(pexa::DispatchCraftWorkflow(nullptr, "Trap", R"({"protocol":2})", text, success, false), 0);
  EXPECT_FALSE(success);
  EXPECT_EQ(MaskDuration(text), CraftError("未知的工艺命令", "2"));
}

ASErr RefuseLength(AIUnicodeStringHandle, size_t*) { return 7; }

// The request text is read through the host's strings: a refusal there is still one envelope.
TEST(CraftDispatcher, ARequestTheHostWillNotHandOutIsRefusedInTheEnvelope) {
  pexa_test::TestFolder folder;
  simhost::Host host;
  host.Link(PluginMain);
  host.Suites().SetMissing(kAIUnicodeStringSuite, 10);
  host.Suites().SetMissing(kAIUnicodeStringSuite, 9);
  host.Suites().SetSlot(kAIUnicodeStringSuite, 8, 11, reinterpret_cast<SPSuiteFn>(RefuseLength));
  ASSERT_EQ(host.Startup(), kNoErr);
  simhost::ScriptReply reply = host.Script("Trap Workflow", R"({"protocol":2,"session":"s1","action":"probe"})");
  EXPECT_EQ(reply.code, kNoErr);
  EXPECT_EQ(MaskDuration(reply.reply), CraftError("Host string (SDK 7)", "2"));
  host.Shutdown();
}

TEST(CraftDispatcher, ANullMessageIsABadParameter) {
  std::string text;
  bool success = false;
  EXPECT_EQ(pexa::HandleCraftSelector("Trap Workflow", nullptr, nullptr, text, success), kBadParameterCode);
  EXPECT_EQ(text, "");
}

}  // namespace
