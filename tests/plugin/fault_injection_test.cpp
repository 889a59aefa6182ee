// Every suite the plug-in asks for in a run, made missing, failing and null in turn, and each of
// its functions made null or failing: start-up, every selector and shut-down still answer, and
// nothing is left held. The suites come from the host's own request log, also those a faulty run
// falls back to.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "plugin/selector_table.h"
#include "sdk/suites/ai_context.h"
#include "sdk/suites/ai_unicode_string.h"
#include "sdk/suites/sp_blocks.h"
#include "simhost/json.h"
#include "simhost/suites/app_context.h"
#include "simhost/suites/blocks.h"
#include "simhost/suites/slots.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/test_env.h"

namespace {

using SuiteKey = std::pair<std::string, int32_t>;

constexpr ASErr kInjectedFailure = 0x464C5421;

// Stands in any suite function: every function of the suites asked for returns a host code.
ASErr FailingFunction() { return kInjectedFailure; }

struct Fault {
  std::string what;
  SuiteKey suite;
  enum Kind { kMissing, kFailing, kNullTable, kNullSlot, kFailingSlot } kind;
  size_t slot = 0;

  void Apply(simhost::SuiteRegistry& r) const {
    const auto& [name, version] = suite;
    switch (kind) {
      case kMissing: r.SetMissing(name, version); break;
      case kFailing: r.SetFailure(name, version, kInjectedFailure); break;
      case kNullTable: r.SetNullTable(name, version); break;
      case kNullSlot: r.SetSlot(name, version, slot, nullptr); break;
      case kFailingSlot: r.SetSlot(name, version, slot, simhost::SlotOf(&FailingFunction)); break;
    }
  }
  // Without the string suites no reply can be written; the host gets a code instead.
  bool MayLeaveNoReply() const { return suite.first == kAIUnicodeStringSuite || suite.first == kSPBlocksSuite; }
  // A function that gives back a string, a block or an app context, made to fail, keeps it.
  bool KeepsWhatItFrees() const {
    return kind == kFailingSlot && ((suite.first == kAIUnicodeStringSuite && slot == 4) ||
                                    (suite.first == kSPBlocksSuite && slot == 1) ||
                                    (suite.first == kAIContextSuite && slot == 2));
  }
};

std::set<SuiteKey> RequestedSuites(const simhost::SuiteRegistry& r) {
  std::set<SuiteKey> out;
  for (const std::string& line : r.RequestLog()) {
    if (line.rfind("acquire ", 0) != 0) continue;
    size_t arrow = line.rfind(" -> ");
    size_t v = line.rfind(" v", arrow);
    SuiteKey key{line.substr(8, v - 8), std::stoi(line.substr(v + 2, arrow - v - 2))};
    if (r.Offers(key.first, key.second)) out.insert(key);
  }
  return out;
}

bool IsEnvelope(const std::string& reply) {
  try {
    simhost::Json j = simhost::Json::Parse(reply);
    const simhost::Json* type = j.IsObject() ? j.Find("type") : nullptr;
    const simhost::Json* msg = j.IsObject() ? j.Find("msg") : nullptr;
    // Some successes carry no "msg" (Prepress Capabilities); every error says why.
    if (!type || !type->IsString()) return false;
    if (type->AsString() == "success") return true;
    return type->AsString() == "error" && msg && msg->IsString();
  } catch (const std::exception&) {
    return false;
  }
}

// Start-up, every selector and shut-down on a fresh host with `fault` applied; returns the suites
// the run asked for.
std::set<SuiteKey> RunWith(const Fault* fault, const pexa_test::TestFolder& folder) {
  std::filesystem::remove(folder.temp() / "PexaRur.log");
  simhost::Host host;
  host.Link(PluginMain);
  if (fault) fault->Apply(host.Suites());
  host.Startup();
  for (size_t i = 0; i < pexa::kScriptSelectorCount; ++i) {
    const char* selector = pexa::ScriptSelectorTable()[i].selector;
    simhost::ScriptReply reply = host.Script(selector, "{}");
    if (reply.code != kNoErr && reply.reply.empty() && fault && fault->MayLeaveNoReply()) continue;
    EXPECT_EQ(reply.code, kNoErr) << selector;
    EXPECT_TRUE(IsEnvelope(reply.reply)) << selector << ": " << reply.reply;
  }
  host.Shutdown();
  EXPECT_EQ(host.Suites().Outstanding(), 0) << ::testing::PrintToString(host.Suites().OutstandingSuites());
  if (!fault || !fault->KeepsWhatItFrees()) {
    EXPECT_TRUE(host.Service<simhost::AppContextStack>().stack.empty());
    EXPECT_EQ(host.Service<simhost::UnicodeStrings>().Live(), 0u);
    EXPECT_TRUE(host.Service<simhost::Blocks>().live.empty());
  }
  return RequestedSuites(host.Suites());
}

TEST(FaultInjection, EverySuiteAndFunctionFailingLeavesAnswersAndNothingHeld) {
  pexa_test::TestFolder folder;
  std::set<SuiteKey> seen = RunWith(nullptr, folder);
  std::deque<SuiteKey> pending(seen.begin(), seen.end());
  while (!pending.empty()) {
    const SuiteKey suite = pending.front();
    pending.pop_front();
    std::vector<Fault> faults = {{"missing", suite, Fault::kMissing},
                                 {"failing", suite, Fault::kFailing},
                                 {"null table", suite, Fault::kNullTable}};
    size_t slots = 0;
    {
      simhost::Host probe;
      slots = probe.Suites().TableSize(suite.first, suite.second);
    }
    for (size_t i = 0; i < slots; ++i) {
      faults.push_back({"slot " + std::to_string(i) + " null", suite, Fault::kNullSlot, i});
      faults.push_back({"slot " + std::to_string(i) + " failing", suite, Fault::kFailingSlot, i});
    }
    for (const Fault& fault : faults) {
      SCOPED_TRACE(suite.first + " v" + std::to_string(suite.second) + " " + fault.what);
      for (const SuiteKey& more : RunWith(&fault, folder))
        if (seen.insert(more).second) pending.push_back(more);
    }
  }
}

}  // namespace
