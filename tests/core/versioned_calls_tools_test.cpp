/*
 * Tests tool registration and the tool text and selection calls on suite versions 16 to 19, whose
 * registration records differ in layout. Records are first filled directly and compared byte by
 * byte with hex fixtures. The same fixtures then check what the simulated host read when a tool
 * was really added. Counts of live host strings around the calls show that temporary strings are
 * disposed of on success and on refusal. A last pair of tests covers calls without string suites
 * and selection by handle and by name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/strings/string_suites.h"
#include "core/suites/suite_handles.h"
#include "core/versioned_calls/tool_calls.h"
#include "simhost/suites/suite_calls.h"
#include "simhost/suites/tools.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/support/test_env.h"

namespace {
using namespace pexa;

// A fixture is text: hex bytes separated by blanks, with "#" starting a comment. A line without
// "#" is read whole, because substr then gets npos as its length. A file that cannot be opened
// fails the test but still returns an empty vector.
std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(PEXA_SOURCE_DIR) + "/tests/fixtures/tool_records/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<uint8_t> bytes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string word; words >> word;) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
  }
  return bytes;
}

// Copies the full size of the record, so padding and unused tail bytes count in the comparison as
// well. The fill functions must therefore set these too.
template <class Record>
std::vector<uint8_t> Bytes(const Record& record) {
  std::vector<uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

const ToolRecordFields kFields{16001, 16002, kAIToolNewGroup, kAIToolNewGroup};

TEST(ToolRecords, EachVersionsRecordMatchesItsFixture) {
  auto* title = reinterpret_cast<const char*>(uintptr_t{0x1111111111111111});  // recognisable bytes, never read
  auto* tooltip = reinterpret_cast<const char*>(uintptr_t{0x2222222222222222});  // recognisable bytes, never read
  AIAddToolDataV19 v19;
  auto* hostTitle = reinterpret_cast<AIUnicodeStringHandle>(const_cast<char*>(title));  // as a handle, never read
  auto* hostTooltip = reinterpret_cast<AIUnicodeStringHandle>(const_cast<char*>(tooltip));  // as a handle, never read
  FillToolRecordV19(&v19, hostTitle, hostTooltip, kFields);
  EXPECT_EQ(Bytes(v19), Fixture("v19.hex"));
  // The three older versions share one struct. Versions 16 and 17 must give identical bytes, hence
  // one fixture for both; only version 18 differs.
  for (int32_t version : {16, 17, 18}) {
    // Stale bytes must not survive into the record.
    AIAddToolDataV16 record;
    std::memset(&record, 0xA5, sizeof record);
    FillToolRecordV16(&record, version, title, tooltip, kFields);
    EXPECT_EQ(Bytes(record), Fixture(version == 18 ? "v18.hex" : "v17.hex")) << version;
  }
}

class AddToolTest : public pexa_test::HostTest {
 protected:
  void SetUp() override { ASSERT_EQ(EnsureStringSuites(host().Basic()), kNoErr); }
  void TearDown() override { ReleaseStringSuites(host().Basic()); }
  void OnlyVersion(int32_t version) {
    for (int32_t v : {16, 17, 18, 19}) host().Suites().SetMissing(kAIToolSuite, v, v != version);
  }
  size_t LiveStrings() { return host().Service<simhost::UnicodeStrings>().Live(); }
};

TEST_F(AddToolTest, RegistersWithTheRecordOfTheVersionAndLeavesNoStringBehind) {
  for (int32_t version : {16, 17, 18, 19}) {
    OnlyVersion(version);
    ToolSuiteHandle tools(host().Basic());
    // Confirms that the handle landed on the version left available; otherwise the size and layout
    // checks below would test the wrong record.
    ASSERT_EQ(tools.Version(), version);
    // The host keeps its tools across the loop and refuses a name it already has, so each round
    // needs its own.
    const std::string name = "Pexa Marquee " + std::to_string(version);
    // Taken before any text is passed, as the baseline that the count must return to after each
    // call below.
    const size_t live = LiveStrings();
    AIToolHandle tool = nullptr;
    ASSERT_EQ(tools.AddTool(host().PluginRef(), name.c_str(), "Ma\xC3\xAFquee", "Select by size", 16001, 16002,
                            kAIToolNewGroup, kAIToolNewGroup, 7, &tool),
              kNoErr)
        << version;
    EXPECT_EQ(LiveStrings(), live) << version;
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->name, name);
    // The title reads back as the same UTF-8 text on each version, whichever form the record
    // carried.
    EXPECT_EQ(tool->title, "Ma\xC3\xAFquee");
    EXPECT_EQ(tool->tooltip, "Select by size");
    EXPECT_EQ(tool->iconId, 16001);
    EXPECT_EQ(tool->darkIconId, 16002);
    EXPECT_EQ(tool->options, 7);
    EXPECT_EQ(tool->plugin, host().PluginRef());
    // Asking for a new group makes the tool the head of its own, so the group equals its number.
    EXPECT_EQ(tool->group, tool->number);
    // The host read exactly its version's record; past the two text pointers it is the fixture's.
    const std::vector<uint8_t> fixture = Fixture(version == 19 ? "v19.hex" : version == 18 ? "v18.hex" : "v17.hex");
    // Versions 16 and 17 read 32 bytes. Version 18 reads one more from the same struct, so its
    // fixture and theirs are equally long and must be cut to the size read. Version 19 has a
    // shorter record of 29.
    const size_t expectedSize = version == 19 ? 29 : version == 18 ? 33 : 32;
    ASSERT_EQ(tool->record.size(), expectedSize);
    // The first 16 bytes are two 8-byte text pointers with real addresses that change from run to
    // run, so only the rest can match the fixture.
    EXPECT_EQ(std::vector<uint8_t>(tool->record.begin() + 16, tool->record.end()),
              std::vector<uint8_t>(fixture.begin() + 16, fixture.begin() + static_cast<ptrdiff_t>(expectedSize)))
        << version;

    AIToolHandle second = nullptr;
    // Passing the first tool's number for both group and toolset makes the new tool join it
    // instead of starting its own.
    ASSERT_EQ(tools.AddTool(host().PluginRef(), (name + " lasso").c_str(), "Lasso", "Select by enclosure", 0, 0,
                            tool->number, tool->number, 0, &second),
              kNoErr);
    EXPECT_EQ(second->group, tool->group);
    EXPECT_EQ(second->toolset, tool->toolset);
    EXPECT_NE(second->number, tool->number);

    // A refused registration disposes of its strings as well.
    AIToolHandle again = nullptr;
    EXPECT_EQ(
        tools.AddTool(host().PluginRef(), name.c_str(), "T", "t", 0, 0, kAIToolNewGroup, kAIToolNewGroup, 0, &again),
        kBadParameterCode);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(SetToolTitle(tools, nullptr, "Orphan"), kBadParameterCode);
    EXPECT_EQ(LiveStrings(), live) << version;

    ASSERT_EQ(SetToolTitle(tools, tool, "Renamed \xC3\xA9"), kNoErr);
    ASSERT_EQ(SetToolTooltip(tools, tool, "New tip"), kNoErr);
    EXPECT_EQ(tool->title, "Renamed \xC3\xA9");
    EXPECT_EQ(tool->tooltip, "New tip");
    EXPECT_EQ(LiveStrings(), live) << version;
  }
}

// The text calls answer a code instead of throwing when no host string can be made, and then
// never reach the Tool suite.
TEST_F(AddToolTest, WithoutStringSuitesTextCallsAnswerParmAndCallNoTool) {
  // TearDown releases the string suites again, so the release must bear being called twice.
  ReleaseStringSuites(host().Basic());
  auto& journal = host().Service<simhost::SuiteCalls>();
  journal.SetEnabled(true);
  for (int32_t version : {16, 17, 18, 19}) {
    OnlyVersion(version);
    ToolSuiteHandle tools(host().Basic());
    // Read straight from the simulated service, since asking through the suite would add a journal
    // entry and spoil the check for an empty journal.
    AIToolHandle selected = host().Service<simhost::Tools>().selected();
    journal.Clear();
    AIToolHandle tool = nullptr;
    EXPECT_EQ(tools.AddTool(host().PluginRef(), "Pexa Unbound", "T", "t", 0, 0, kAIToolNewGroup, kAIToolNewGroup, 0,
                            &tool),
              kBadParameterCode)
        << version;
    EXPECT_EQ(SetToolTitle(tools, selected, "T"), kBadParameterCode) << version;
    EXPECT_EQ(SetToolTooltip(tools, selected, "t"), kBadParameterCode) << version;
    EXPECT_EQ(tool, nullptr);
    EXPECT_TRUE(journal.All().empty()) << version;
  }
}

TEST_F(AddToolTest, SelectedToolRoundTripsByHandleAndName) {
  // These two versions keep the by-name calls at different slots, so the round trip covers both
  // layouts.
  for (int32_t version : {16, 19}) {
    OnlyVersion(version);
    ToolSuiteHandle tools(host().Basic());
    AIToolHandle tool = nullptr;
    const std::string name = "Pexa Lasso " + std::to_string(version);
    ASSERT_EQ(tools.AddTool(host().PluginRef(), name.c_str(), "Lasso", "Tip", 0, 0, kAIToolNewGroup, kAIToolNewGroup, 0,
                            &tool),
              kNoErr);
    ASSERT_EQ(SetSelectedTool(tools, tool), kNoErr);
    const char* selected = nullptr;
    ASSERT_EQ(GetSelectedToolName(tools, &selected), kNoErr);
    EXPECT_STREQ(selected, name.c_str());
    ASSERT_EQ(SetSelectedToolByName(tools, simhost::kHostSelectToolName), kNoErr);
    AIToolHandle now = nullptr;
    ASSERT_EQ(GetSelectedTool(tools, &now), kNoErr);
    // Starts at -1 because the expected number of the host's own select tool is 0; a call that
    // wrote nothing would otherwise pass.
    AIToolType number = -1;
    ASSERT_EQ(GetToolNumber(tools, now, &number), kNoErr);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(SetSelectedToolByName(tools, "No such tool"), kBadParameterCode);
  }
}

}  // namespace
