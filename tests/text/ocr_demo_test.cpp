// The demo's OCR steps through pexa-host: two placeholders styled and written in one batch, the
// second measured again on its own, and the page drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "simhost/io/document_json.h"
#include "simhost/json.h"
#include "tests/support/test_env.h"

namespace {

TEST(OcrDemo, TwoPlaceholdersAreWrittenInTheirFontsAndMeasured) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " +
                              (source / "examples/ocr-document.json").string() + " --steps " +
                              (source / "examples/ocr-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(pexa_test::ReadText(out / "replies.jsonl"));
  std::vector<simhost::Json> replies;
  for (std::string line; std::getline(lines, line);)
    replies.push_back(simhost::Json::Parse(simhost::Json::Parse(line).Find("reply")->AsString()));
  ASSERT_EQ(replies.size(), 3u);
  for (const simhost::Json& r : replies) EXPECT_EQ(r.Find("type")->AsString(), "success");
  const simhost::Json* items = replies[1].Find("data")->Find("items");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->AsArray().size(), 2u);
  EXPECT_EQ(items->AsArray()[1].Find("token")->AsString(), "__pexa_ocr_demo_1");
  EXPECT_EQ(items->AsArray()[1].Find("bounds")->Dump(), replies[2].Find("data")->Find("bounds")->Dump())
      << "measured alone as in the batch";

  std::unique_ptr<simhost::Document> doc = simhost::LoadDocumentFile((out / "document.json").string());
  auto storyOf = [&](const char* name) -> const simhost::Story& {
    return *doc->story(doc->art(doc->FindByName(name).at(0))->text().story);
  };
  EXPECT_EQ(pexa_utf8::Utf16ToUtf8(storyOf("__pexa_ocr_demo_0").text), "Invoice No. 2026-042");
  EXPECT_EQ(storyOf("__pexa_ocr_demo_0").chars.at(0).font, "DejaVuSerif-Bold");
  EXPECT_EQ(pexa_utf8::Utf16ToUtf8(storyOf("__pexa_ocr_demo_1").text), "Total: 1 234,50 € — paid");
  EXPECT_EQ(storyOf("__pexa_ocr_demo_1").chars.at(0).tracking, -10);
  EXPECT_TRUE(std::filesystem::exists(out / "document.png"));
}

}  // namespace
