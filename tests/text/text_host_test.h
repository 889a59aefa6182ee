// The fixture of the text selector tests: the plug-in started in the simulated host on a
// document with text frames, requests sent as the host sends them, and after every request a
// check that the plug-in gave back everything it took for it (suites, text references, strings).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace pexa_test {

class TextHostTest : public HostTest {
 protected:
  TextHostTest() : HostTest(PluginMain) {}
  ~TextHostTest() override {
    if (started_) host().Shutdown();
  }

  // Opens the document (JSON text) and starts the plug-in.
  void Open(const std::string& document) {
    host().OpenDocument(simhost::ReadDocumentJson(document));
    if (!started_) {
      ASSERT_EQ(host().Startup(), kNoErr);
      started_ = true;
      held_ = host().Outstanding();
    }
  }

  // The reply; the host got no error code and nothing of the request is still held.
  std::string Ask(const std::string& selector, const std::string& request) {
    simhost::ScriptReply reply = host().Script(selector, request);
    EXPECT_EQ(reply.code, kNoErr) << selector;
    EXPECT_EQ(host().Outstanding(), held_) << request.substr(0, 200);
    return reply.reply;
  }
  std::string TextOps(const std::string& request) { return Ask("Text Operations", request); }

  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string Written() { return simhost::WriteDocumentJson(doc()); }

 private:
  bool started_ = false;
  std::vector<std::string> held_;  // what the run itself holds (the string suites)
};

// The error reply of Text Operations.
inline std::string TextOpsError(const std::string& msg, const std::string& token = "t", bool writeAttempted = false,
                                bool rolledBack = false, bool cleanupFailed = false) {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return std::string(R"({"data":{"cleanupFailed":)") + flag(cleanupFailed) + R"(,"protocol":1,"rolledBack":)" +
         flag(rolledBack) + R"(,"token":")" + token + R"(","writeAttempted":)" + flag(writeAttempted) +
         R"(},"msg":")" + msg + R"(","type":"error"})";
}

}  // namespace pexa_test
