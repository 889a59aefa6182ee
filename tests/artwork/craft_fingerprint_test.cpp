#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "artwork/craft/fingerprint.h"
#include "artwork/craft/mask_content_fingerprint.h"
#include "sdk/suites/ai_mask.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Place;

std::string Number(double v) {
  std::string fp;
  AppendFingerprintNumber(fp, v);
  return fp;
}

TEST(FingerprintEncodingTest, NumbersAndTexts) {
  EXPECT_EQ(Number(-0.0), Number(0.0));
  EXPECT_NE(Number(1.0), Number(-1.0));
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ThrownMessage([&] { Number(bad); }), "图稿包含无效坐标或样式");
  }
  std::string fp;
  AppendFingerprintText(fp, "abc");
  EXPECT_EQ(fp.size(), 11u);
  EXPECT_EQ(fp.substr(8), "abc");
}

TEST(SnapshotCompareTest, EveryComparedPartMatters) {
  ArtSnapshot base;
  base.contextFingerprint = "ctx";
  base.rootIndices = {0};
  base.items.resize(2);
  base.items[0].fingerprint = "a";
  base.items[0].childIndices = {1};
  base.items[1].fingerprint = "b";
  struct Case {
    const char* what;
    void (*change)(ArtSnapshot&);
  };
  const Case cases[] = {
      {"context", [](ArtSnapshot& s) { s.contextFingerprint.push_back('2'); }},
      {"roots", [](ArtSnapshot& s) { s.rootIndices = {1}; }},
      {"item count", [](ArtSnapshot& s) { s.items.pop_back(); }},
      {"item fingerprint", [](ArtSnapshot& s) { s.items[1].fingerprint.push_back('c'); }},
      {"children", [](ArtSnapshot& s) { s.items[0].childIndices.clear(); }},
  };
  EXPECT_TRUE(SameSnapshotFingerprints(base, base));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArtSnapshot other = base;
    c.change(other);
    EXPECT_FALSE(SameSnapshotFingerprints(base, other));
  }
  // What the item fingerprints already carry is not compared again.
  ArtSnapshot bounds = base;
  bounds.items[0].bounds.left = 5;
  EXPECT_TRUE(SameSnapshotFingerprints(base, bounds));
}

TEST(ArtSnapshotItemTest, StartsWithTheDefaults) {
  const ArtSnapshotItem item;
  EXPECT_EQ(item.kind, 5);
  EXPECT_EQ(item.parentIndex, -1);
  EXPECT_EQ(item.documentScale, 1.0);
  EXPECT_EQ(item.miterLimit, 4.0);
  EXPECT_EQ(item.fill.kind, 0);
  EXPECT_EQ(item.stroke.tintPercent, 100.0);
  EXPECT_FALSE(item.IsContainer());
}

class CraftReadersTest : public CraftHostTest {
 protected:
  std::string MaskFingerprint(ArtId owner, int depth = 0) {
    AIMaskRef mask = nullptr;
    EXPECT_EQ(craft().Mask()->GetMask(ArtHandle(owner), &mask), kNoErr);
    std::string fp;
    SnapshotCounters counters;
    FingerprintOpacityMask(craft(), mask, fp, counters, depth);
    return fp;
  }
  ArtId MaskArt(ArtId owner) { return doc().art(owner)->mask->art; }
};

TEST_F(CraftReadersTest, DocumentScaleFromTheNewestSuiteThatHasIt) {
  EXPECT_EQ(craft().ReadDocumentScale(), 1.0);
  doc().settings().scale = 10;
  EXPECT_EQ(craft().ReadDocumentScale(), 10.0);
  for (double bad : {0.0, std::nan("")}) {
    SCOPED_TRACE(bad);
    doc().settings().scale = bad;
    EXPECT_EQ(ThrownMessage([&] { craft().ReadDocumentScale(); }), "文档比例无效");
  }
  for (int v : {21, 20, 19}) host().Suites().SetMissing(kAIDocumentSuite, v);
  EXPECT_EQ(craft().ReadDocumentScale(), 1.0);
}

TEST_F(CraftReadersTest, ListsChildrenUpToTheLimit) {
  ArtId group = AddGroup(doc());
  for (int i = 0; i < 20000; ++i) doc().NewArt(simhost::ArtKind::Path, Place::InsideBottom, group);
  EXPECT_EQ(craft().ListChildArt(ArtHandle(group)).size(), 20000u);
  doc().NewArt(simhost::ArtKind::Path, Place::InsideBottom, group);
  EXPECT_EQ(ThrownMessage([&] { craft().ListChildArt(ArtHandle(group)); }), "容器对象过多，请拆分源图层");
}

TEST_F(CraftReadersTest, OpacityMaskFingerprints) {
  ArtId plain = AddRect(doc(), 0, 10, 10, 0);
  EXPECT_EQ(MaskFingerprint(plain), std::string(8, '\0'));

  ArtId masked = AddRect(doc(), 0, 10, 10, 0);
  ASSERT_TRUE(doc().CreateMask(masked));
  AddRect(doc(), 2, 8, 8, 2, Place::InsideTop, MaskArt(masked));
  const std::string before = MaskFingerprint(masked);
  EXPECT_EQ(before, MaskFingerprint(masked));
  doc().art(masked)->mask->inverted = true;
  EXPECT_NE(MaskFingerprint(masked), before);
  doc().art(masked)->mask->inverted = false;
  doc().art(doc().art(MaskArt(masked))->children().front())->segments[0].p.x = 3;
  EXPECT_NE(MaskFingerprint(masked), before);

  AIMaskRef mask = nullptr;
  ASSERT_EQ(craft().Mask()->GetMask(ArtHandle(masked), &mask), kNoErr);
  ASSERT_EQ(craft().Mask()->SetEditingArt(mask, true), kNoErr);
  EXPECT_EQ(ThrownMessage([&] { MaskFingerprint(masked); }), "请先退出不透明蒙版编辑后再生成");
  ASSERT_EQ(craft().Mask()->SetEditingArt(mask, false), kNoErr);
  EXPECT_EQ(ThrownMessage([&] { MaskFingerprint(masked, 61); }), "不透明蒙版层级过深");
}

// Each mask's art carries the next: 60 masks reach depth 60, the 61st is too deep.
TEST_F(CraftReadersTest, NestedMasksUpToTheDepthLimit) {
  ArtId owner = AddRect(doc(), 0, 10, 10, 0);
  ArtId at = owner;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(doc().CreateMask(at));
    at = MaskArt(at);
  }
  EXPECT_EQ(ThrownMessage([&] { MaskFingerprint(owner); }), "");
  ASSERT_TRUE(doc().CreateMask(at));
  EXPECT_EQ(ThrownMessage([&] { MaskFingerprint(owner); }), "不透明蒙版层级过深");
}

}  // namespace
