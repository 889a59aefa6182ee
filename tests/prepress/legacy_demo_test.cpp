// The demo's older "Trap" and "Bleed" steps through pexa-host: the replies are the recorded
// ones, and the document keeps what the steps drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

TEST(LegacyDemo, RepliesAsRecordedStrokesInTheTrapLayerAndTheBleedBelowTheSticker) {
  pexa_test::TestFolder folder;
  const fs::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " +
                              (source / "examples/legacy-document.json").string() + " --steps " +
                              (source / "examples/legacy-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(pexa_test::ReadText(out / "replies.jsonl"),
            pexa_test::ReadText(source / "tests/scenarios/legacy.replies.jsonl"));
  EXPECT_TRUE(fs::is_regular_file(out / "document.png"));
  const simhost::Json written = simhost::Json::Parse(pexa_test::ReadText(out / "document.json"));
  const simhost::Json& front = written.Find("layers")->AsArray().front();
  EXPECT_EQ(front.Find("name")->AsString(), "PexaTrap");
  EXPECT_EQ(front.Find("art")->AsArray().size(), 2u);
  // The bleed layer lies directly below the sticker's layer and holds one group.
  const simhost::Json& layers = *written.Find("layers");
  ASSERT_GE(layers.AsArray().size(), 4u);
  EXPECT_EQ(layers.AsArray()[1].Find("name")->AsString(), "Sticker");
  EXPECT_EQ(layers.AsArray()[2].Find("name")->AsString(), "PexaBleed");
  EXPECT_EQ(layers.AsArray()[2].Find("art")->AsArray().size(), 1u);
}

}  // namespace
