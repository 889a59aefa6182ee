#include <gtest/gtest.h>

#include <string>

#include "artwork/craft/text_range_ref.h"
#include "core/text_engine/text_engine_suites.h"
#include "sdk/suites/ate_font.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::CharFeatures;

class TextFrameSnapshotTest : public CraftHostTest {
 protected:
  ArtId Frame(const std::u16string& text, const CharFeatures& features = {}) {
    ArtId frame = doc().NewTextFrame(simhost::TextType::Point, simhost::Place::InsideTop, ArtId::None);
    doc().story(doc().art(frame)->text().story)->Insert(0, text, features);
    return frame;
  }
  simhost::Story& StoryOf(ArtId frame) { return *doc().story(doc().art(frame)->text().story); }
  std::string Snapshot(ArtId frame, ArtSnapshotItem* out = nullptr) {
    ArtSnapshotItem local;
    std::string fp;
    craft().SnapshotTextFrame(ArtHandle(frame), out != nullptr ? *out : local, fp);
    return fp;
  }
};

TEST_F(TextFrameSnapshotTest, LengthLimit) {
  EXPECT_EQ(ThrownMessage([&] { Snapshot(Frame(std::u16string(10000, u'a'))); }), "");
  EXPECT_EQ(ThrownMessage([&] { Snapshot(Frame(std::u16string(10001, u'a'))); }), "单个文本框过长，请拆分后识别");
}

TEST_F(TextFrameSnapshotTest, EveryCharacterStyleCounts) {
  ArtId frame = Frame(u"abc");
  const std::string before = Snapshot(frame);
  EXPECT_EQ(before, Snapshot(frame));
  StoryOf(frame).chars[1].strokeOverprint = true;
  EXPECT_NE(Snapshot(frame), before);
  StoryOf(frame).chars[1].strokeOverprint.reset();
  EXPECT_EQ(Snapshot(frame), before);
  StoryOf(frame).text[2] = u'd';
  EXPECT_NE(Snapshot(frame), before);
}

TEST_F(TextFrameSnapshotTest, TheFirstVisiblePaintStandsForTheFrame) {
  CharFeatures unfilled;
  unfilled.fill = false;
  ArtId frame = Frame(u"ab", unfilled);
  StoryOf(frame).chars[1] = {};
  StoryOf(frame).chars[1].fillColor = simhost::Color::Rgb(1, 0, 0);
  StoryOf(frame).chars[1].fontSize = 20;
  ArtSnapshotItem item;
  Snapshot(frame, &item);
  ASSERT_EQ(item.textRuns.size(), 2u);
  EXPECT_FALSE(item.textRuns[0].fillVisible);
  EXPECT_TRUE(item.textRuns[1].fillVisible);
  EXPECT_FALSE(item.textRuns[1].strokeVisible);
  EXPECT_EQ(item.fill.kind, 2);
  EXPECT_EQ(item.fill.comps[0], 255);
  EXPECT_EQ(item.stroke.kind, 0);
  EXPECT_EQ(item.fontSize, 0);  // the two characters' sizes differ
}

TEST_F(TextFrameSnapshotTest, AnEmptyFrameGivesItsCountAndMatrixOnly) {
  ArtSnapshotItem item;
  EXPECT_EQ(Snapshot(Frame(u""), &item).size(), 4u + 6 * 8);
  EXPECT_TRUE(item.textRuns.empty());
}

// A failure part-way through the text suites leaves none of them held, so the next attempt asks
// for all of them again instead of running on a half-bound set.
TEST_F(TextFrameSnapshotTest, TheTextSuitesAreHeldAllOrNone) {
  host().Suites().SetMissing(kATEFontSuite, 1);
  EXPECT_EQ(ThrownMessage([&] { craft().AcquireTextSuites(); }), "获取字体接口 (SDK 1394689636)");
  EXPECT_EQ(craft().TextFrame(), nullptr);
  EXPECT_EQ(gTextEngineSuites.textRange, nullptr);
  host().Suites().SetMissing(kATEFontSuite, 1, false);
  EXPECT_EQ(ThrownMessage([&] { Snapshot(Frame(u"a")); }), "");
}

}  // namespace
