#include <gtest/gtest.h>

#include <string>

#include "sdk/suites/ai_document_list.h"
#include "simhost/suites/app_context.h"
#include "simhost/suites/slots.h"
#include "tests/host_services/native_host_fixture.h"

namespace {

using pexa_test::NativeHostTest;

class ShellTest : public NativeHostTest {
 protected:
  simhost::AppContextStack& contexts() { return host().Service<simhost::AppContextStack>(); }
};

TEST_F(ShellTest, RefusalsAnswerTheNativeEnvelopeAndAreLogged) {
  Start();
  struct Case {
    const char* selector;
    std::string request;
    const char* message;
  };
  const Case cases[] = {
      {"Host Capabilities", R"({"probe":true})", "Unknown field: probe"},
      {"Host Capabilities", "[]", "Expected object"},
      {"Host Context", R"({"limit":0})", "Integer out of range"},
      {"Host Context", R"({"limit":257})", "Integer out of range"},
      {"Host Context", R"({"limit":2.5})", "Integer out of range"},
      {"Host Context", R"({"limit":"abc"})", "Expected number"},
      {"Host Context", R"({"limit":1,"x":1})", "Unknown field: x"},
      {"Object Reference", R"({"limit":1})", "Missing field: action"},
      {"Object Reference", R"({"action":"delete"})", "Unknown object reference action"},
      {"Object Reference", R"({"action":"delete","limit":1})", "Unknown field: limit"},
      {"Object Reference", R"({"action":"capture","reference":"r"})", "Unknown field: reference"},
      {"Host Events", "{\"action\":", "Missing JSON value"},
      {"Host Events", std::string(262145, ' '), "JSON payload exceeds size limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.request.substr(0, 60));
    EXPECT_EQ(Reply(c.selector, c.request),
              std::string(R"({"code":"NATIVE_REQUEST_FAILED","msg":")") + c.message + R"(","type":"error"})");
    EXPECT_NE(Log().find(std::string(c.selector) + ": " + c.message + "\r\n"), std::string::npos);
  }
}

TEST_F(ShellTest, AnEmptyPayloadIsAnEmptyObjectAndTheLimitsOneAndTwoHundredFiftySixAreTaken) {
  Start();
  CloseAllDocuments();
  EXPECT_EQ(Data("Host Capabilities", "").Find("protocol")->AsNumber(), 1);
  for (const char* request : {"", R"({"limit":1})", R"({"limit":256})"}) {
    SCOPED_TRACE(request);
    simhost::Json data = Data("Host Context", request);
    EXPECT_EQ(data.Find("hasDocument")->AsBool(), false);
    // The start's revision, moved on by the About To Close and Closed notifiers of the close.
    EXPECT_EQ(data.Find("revision")->AsString(), "3");
  }
  // A success reply: data, an empty msg, type.
  const std::string reply = Reply("Host Context", "");
  EXPECT_EQ(reply.substr(0, 9), R"({"data":{)");
  EXPECT_TRUE(reply.ends_with(R"(},"msg":"","type":"success"})")) << reply;
}

TEST_F(ShellTest, OnlyHostCapabilitiesRunsOutsideTheAppContext) {
  Start();
  CloseAllDocuments();
  Reply("Host Capabilities", "{}");
  EXPECT_EQ(contexts().pushes, 0);
  Reply("Host Context", "{}");
  EXPECT_EQ(contexts().pushes, 1);
  EXPECT_EQ(contexts().pops, 1);
  Reply("Host Context", R"({"limit":0})");  // a refused request leaves the context too
  EXPECT_EQ(contexts().pushes, 2);
  EXPECT_EQ(contexts().pops, 2);
}

TEST_F(ShellTest, TheAppContextFailureIsTheRequestsRefusal) {
  Start();
  contexts().pushFailure = 4242;
  EXPECT_EQ(Refusal("Host Events", "{}"), "Enter native UI context (SDK 4242)");
  EXPECT_EQ(Data("Host Capabilities", "{}").Find("protocol")->AsNumber(), 1);
}

ASErr ThrowingCount(int32_t*) { throw 42; }

TEST_F(ShellTest, AFailureOutsideTheStandardExceptionsGetsTheGenericEnvelope) {
  Start();
  host().Suites().SetSlot(kAIDocumentListSuite, kAIDocumentListSuiteVersion12, kAIDocumentListCountPosition,
                          simhost::SlotOf(&ThrowingCount));
  EXPECT_EQ(Reply("Host Context", "{}"), R"({"msg":"Native service failed; inspect PexaRur.log","type":"error"})");
  EXPECT_NE(Log().find("native service exception\r\n"), std::string::npos);
  EXPECT_TRUE(contexts().stack.empty());
}

TEST_F(ShellTest, TheLiveObjectServiceChecksItsOwnRequest) {
  Start();
  EXPECT_EQ(Refusal("Live Object", "{}"), "Missing field: action");
}

}  // namespace
