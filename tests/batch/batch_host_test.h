// The fixture of the batch tests: the plug-in started in the simulated host on a document of
// the test's own, requests sent as the panel sends them, replies with a whole-number
// "durationMs" shown as D.
#pragma once
#include <regex>
#include <string>
#include <vector>

#include "simhost/io/document_json.h"
#include "tests/support/test_env.h"

namespace pexa_test {

inline std::string MaskDurationMs(const std::string& reply) {
  static const std::regex duration(R"("durationMs":[0-9]+([,}]))");
  return std::regex_replace(reply, duration, R"("durationMs":D$1)");
}

class BatchHostTest : public HostTest {
 protected:
  BatchHostTest() : HostTest(PluginMain) {}
  ~BatchHostTest() override {
    if (started_) host().Shutdown();
  }

  void Open(const std::string& documentJson) {
    host().OpenDocument(simhost::ReadDocumentJson(documentJson));
    if (!started_) {
      ASSERT_EQ(host().Startup(), kNoErr);
      started_ = true;
    }
  }

  // The reply (durationMs masked), after checking that the host got no error code.
  std::string Ask(const std::string& selector, const std::string& request) {
    simhost::ScriptReply reply = host().Script(selector, request);
    EXPECT_EQ(reply.code, kNoErr) << selector;
    return MaskDurationMs(reply.reply);
  }

  simhost::Document& doc() { return host().CurrentDocument(); }
  std::string Written() { return simhost::WriteDocumentJson(doc()); }
  simhost::ArtId Named(const std::string& name) {
    std::vector<simhost::ArtId> found = doc().FindByName(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? simhost::ArtId::None : found.front();
  }
  simhost::SuiteRegistry& suites() { return host().Suites(); }

 private:
  bool started_ = false;
};

}  // namespace pexa_test
