// The demo's steps through pexa-host: the levels land on the tagged image, the clipped photo is
// replaced by its cropped copy with an alpha channel, only the redundant mask is released and the
// touching shapes end in one clip group.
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

TEST(RasterCropDemo, LevelsCropReleaseAndGroupAnswerAsTheDocumentShows) {
  pexa_test::TestFolder folder;
  const std::filesystem::path source = PEXA_SOURCE_DIR, out = folder.path() / "out";
  const std::string command = std::string(PEXA_HOST_PATH) + " --doc " +
                              (source / "examples/batch34-document.json").string() + " --steps " +
                              (source / "examples/batch34-steps.jsonl").string() + " --out " + out.string() +
                              " --plugin " + PEXA_PLUGIN_PATH + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(pexa_test::ReadText(out / "replies.jsonl"));
  std::string line;
  int replies = 0;
  while (std::getline(lines, line)) {
    simhost::Json record = simhost::Json::Parse(line);
    simhost::Json reply = simhost::Json::Parse(record.Find("reply")->AsString());
    EXPECT_EQ(reply.Find("type")->AsString(), "success") << line;
    ++replies;
  }
  EXPECT_EQ(replies, 7);
  std::unique_ptr<simhost::Document> before = simhost::LoadDocumentFile((source / "examples/batch34-document.json").string());
  std::unique_ptr<simhost::Document> after = simhost::LoadDocumentFile((out / "document.json").string());
  const auto& was = before->art(before->FindByName("Levels").front())->raster().pixels;
  const auto& now = after->art(after->FindByName("Levels").front())->raster().pixels;
  ASSERT_EQ(was.size(), now.size());
  for (size_t p = 0; p < was.size(); p += 3) {
    EXPECT_EQ(now[p], 255 - was[p]);
    EXPECT_EQ(now[p + 1], std::min(255, was[p + 1] + 60));
    EXPECT_EQ(now[p + 2], was[p + 2]);
  }
  const simhost::Art& photo = *after->art(after->FindByName("Photo").front());
  EXPECT_EQ(photo.raster().colorSpace, 17);
  EXPECT_LT(photo.raster().width, 100);
  EXPECT_EQ(photo.note, "cropped by the demo");
  EXPECT_FALSE(after->art(after->FindByName("Redundant").front())->clipped);
  EXPECT_TRUE(after->art(after->FindByName("RealMask").front())->clipped);
  EXPECT_TRUE(after->art(after->FindByName("PhotoClip").front())->clipped);
  EXPECT_EQ(after->FindByName("S4").size(), 1u);
  const simhost::Art& s1 = *after->art(after->FindByName("S1").back());
  EXPECT_TRUE(s1.clip);
  EXPECT_TRUE(std::filesystem::exists(out / "document.png"));
}

}  // namespace
