// The demo's text steps through pexa-host, as `make demo` runs them: every request answered with
// success, the read after the edit showing the edited text, a Text Search round trip, a sequence
// replacement written into the document, and the picture of the formatted document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace {

TEST(TextDemo, TheStepsReadMeasureFormatAndEdit) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source(PEXA_SOURCE_DIR), out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " + (source / "examples/text-document.json").string() +
                              " --steps " + (source / "examples/text-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(pexa_test::ReadText(out / "replies.jsonl"));
  std::vector<simhost::Json> replies;
  for (std::string line; std::getline(lines, line);)
    replies.push_back(simhost::Json::Parse(simhost::Json::Parse(line).Find("reply")->AsString()));
  ASSERT_EQ(replies.size(), 12u);
  for (const simhost::Json& reply : replies) EXPECT_EQ(reply.Find("type")->AsString(), "success") << reply.Dump();
  const auto& items = replies[6].Find("data")->Find("items")->AsArray();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Find("text")->AsString(), "Pexa Rur 标签");
  EXPECT_EQ(items[1].Find("text")->AsString(), "Text flows through 此框 and wraps at its edge. ✓");
  EXPECT_TRUE(replies[9].Find("data")->Find("selectionRestored")->AsBool());
  EXPECT_EQ(replies[11].Find("data")->Find("validCount")->AsNumber(), 1);
  EXPECT_NE(pexa_test::ReadText(out / "document.json").find("Pexa RUR-01 标签"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(out / "document.png"), 1000u);
}

}  // namespace
