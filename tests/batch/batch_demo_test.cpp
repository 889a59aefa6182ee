// The demo's batch steps through pexa-host: every command succeeds, the snapshot redrawn by Draw
// Batch lies in the tagged group with the geometry of its sources, and the quick clone made its row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace {

TEST(BatchDemo, StepsSucceedAndTheRedrawnPathsMatchTheirSources) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " + (source / "examples/batch-document.json").string() +
                              " --steps " + (source / "examples/batch-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(pexa_test::ReadText(out / "replies.jsonl"));
  std::string line;
  int replies = 0;
  while (std::getline(lines, line)) {
    simhost::Json record = simhost::Json::Parse(line);
    SCOPED_TRACE(record.Find("selector")->AsString());
    simhost::Json reply = simhost::Json::Parse(record.Find("reply")->AsString());
    EXPECT_EQ(reply.Find("type")->AsString(), "success") << line;
    ++replies;
  }
  EXPECT_EQ(replies, 10);
  std::unique_ptr<simhost::Document> doc = simhost::LoadDocumentFile((out / "document.json").string());
  const simhost::Art& redraw = *doc->art(doc->FindByName("Redraw").front());
  ASSERT_EQ(redraw.children().size(), 2u);
  const char* sources[] = {"Badge", "Wave"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(sources[i]);
    const simhost::Art& drawn = *doc->art(redraw.children()[i]);
    const simhost::Art& from = *doc->art(doc->FindByName(sources[i]).front());
    ASSERT_EQ(drawn.segments.size(), from.segments.size());
    for (size_t s = 0; s < drawn.segments.size(); ++s) {
      EXPECT_EQ(drawn.segments[s].p, from.segments[s].p);
      EXPECT_EQ(drawn.segments[s].in, from.segments[s].in);
      EXPECT_EQ(drawn.segments[s].out, from.segments[s].out);
    }
    EXPECT_TRUE(drawn.style().Strokes());
    EXPECT_FALSE(drawn.style().Fills());
  }
  // The quick clone's row: the chip and three copies to its right.
  EXPECT_EQ(doc->FindByName("Chip").size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(out / "document.png"));
}

}  // namespace
