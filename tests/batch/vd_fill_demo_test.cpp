// The demo's variable-data steps through pexa-host: three cards, each with its name and its
// EAN-13 drawn in the placeholder's spot colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "simhost/io/document_json.h"
#include "tests/support/test_env.h"

namespace {

TEST(VdFillDemo, ThreeCardsGetTheirNamesAndBarcodes) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " +
                              (source / "examples/text3-document.json").string() + " --steps " +
                              (source / "examples/text3-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string replies = pexa_test::ReadText(out / "replies.jsonl");
  const size_t duration = replies.find("durationMs\\\":");
  ASSERT_NE(duration, std::string::npos);
  replies.replace(duration, replies.find('}', duration) - duration, "durationMs\\\":D");
  EXPECT_EQ(replies,
            R"({"selector":"VD Fill Batch","code":0,"reply":"{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"probe\":true,\"version\":25}}"})"
            "\n"
            R"({"selector":"VD Fill Batch","code":0,"reply":"{\"type\":\"success\",\"msg\":\"ok\",\"data\":{\"rows\":3,\"duplicated\":6,\"textFilled\":3,\"placeholders\":{},\"barcodesDrawn\":[\"0:1\",\"1:1\",\"2:1\"],\"durationMs\":D}}"})"
            "\n");
  std::unique_ptr<simhost::Document> doc = simhost::LoadDocumentFile((out / "document.json").string());
  std::set<std::u16string> names;
  for (simhost::ArtId frame : doc->FindByName("Name")) names.insert(doc->story(doc->art(frame)->text().story)->text);
  EXPECT_EQ(names, (std::set<std::u16string>{u"Ada Lovelace", u"Grace Hopper", u"Alan Turing"}));
  EXPECT_TRUE(doc->FindByName("Code").empty());
  int codes = 0;
  doc->ForEachArtAndLayerGroup([&](const simhost::Art& a) {
    if (a.kind() != simhost::ArtKind::CompoundPath) return;
    ++codes;
    EXPECT_EQ(a.children().size(), 30u) << "an EAN-13 has 30 bars";
  });
  EXPECT_EQ(codes, 3);
  EXPECT_TRUE(std::filesystem::exists(out / "document.png"));
}

}  // namespace
