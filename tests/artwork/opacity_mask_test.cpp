#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "artwork/masks/opacity_masks.h"
#include "core/suites/scoped_suite.h"
#include "simhost/host.h"
#include "tests/artwork/art_host_test.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Place;

// Host faults: a copy whose mask loses its art, and mask contents moved one point off.
decltype(AIMaskSuite::Copy) hostCopy = nullptr;
ASErr CopyDroppingContent(AIArtHandle source, AIArtHandle destination) {
  ASErr code = hostCopy(source, destination);
  simhost::Art* to = simhost::LiveArt(destination);
  if (code == kNoErr && to != nullptr && to->mask) to->mask->art = ArtId::None;
  return code;
}
decltype(AITransformArtSuite::TransformArt) hostTransform = nullptr;
ASErr TransformLandingElsewhere(AIArtHandle art, const AIRealMatrix* m, double lineScale, int32_t flags) {
  AIRealMatrix off = *m;
  if ((flags & 0x443) == 0x403) off.tx += 1;
  return hostTransform(art, &off, lineScale, flags);
}

class OpacityMaskTest : public ArtSuiteHostTest {
 protected:
  void SetUp() override {
    art_ = std::make_unique<ScopedSuite>(basic(), kAIArtSuite, 19);
    mask_ = std::make_unique<ScopedSuite>(basic(), kAIMaskSuite, 5);
    transform_ = std::make_unique<ScopedSuite>(basic(), kAITransformArtSuite, 3);
  }
  void TearDown() override {
    transform_.reset();
    mask_.reset();
    art_.reset();
    ArtSuiteHostTest::TearDown();
  }
  const AIArtSuite* art() { return art_->As<AIArtSuite>(); }
  const AIMaskSuite* mask() { return mask_->As<AIMaskSuite>(); }
  const AITransformArtSuite* transform() { return transform_->As<AITransformArtSuite>(); }

  // A square with an opacity mask holding a smaller square.
  ArtId Masked(ArtId target = ArtId::None) {
    ArtId owner = AddRect(doc(), 0, 100, 100, 0, Place::InsideBottom, target);
    EXPECT_TRUE(doc().CreateMask(owner));
    AddRect(doc(), 10, 90, 40, 60, Place::InsideTop, doc().art(owner)->mask->art);
    return owner;
  }
  ArtId MaskLeaf(ArtId owner) { return doc().art(doc().art(owner)->mask->art)->children().front(); }
  ASErr Transform(ArtId target, const AIRealMatrix& m, int32_t* count = nullptr) {
    return TransformArtVerifyingOpacityMasks(basic(), art(), transform(), mask(), ArtHandle(target), m, count, false,
                                             1, false, 0);
  }
  struct Counts {
    int32_t kept = 0, copied = 0, shared = 0, failed = 0;
  };
  ASErr Copy(ArtId source, ArtId duplicate, Counts& c) {
    return CopyOpacityMasksToDuplicate(art(), mask(), ArtHandle(source), ArtHandle(duplicate), &c.kept, &c.copied,
                                       &c.shared, &c.failed);
  }

 private:
  std::unique_ptr<ScopedSuite> art_;
  std::unique_ptr<ScopedSuite> mask_;
  std::unique_ptr<ScopedSuite> transform_;
};

TEST_F(OpacityMaskTest, MasksMoveWithTheirArtInTheUserFrame) {
  doc().rulerOrigin() = {30, 500};  // the user frame is y down from here
  struct Case {
    const char* what;
    AIRealMatrix m;
  };
  const Case cases[] = {{"translation", {1, 0, 0, 1, 10, 20}}, {"rotation", {0, 1, -1, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArtId group = AddGroup(doc());
    ArtId owner = Masked(group);
    const simhost::Point before = doc().art(MaskLeaf(owner))->segments[0].p;
    int32_t count = 5;
    ASSERT_EQ(Transform(group, c.m, &count), kNoErr);
    EXPECT_EQ(count, 6);
    const simhost::Point after = doc().art(MaskLeaf(owner))->segments[0].p;
    EXPECT_NE(after, before);
    EXPECT_EQ(doc().art(owner)->keptAttributes & 0x40000, 0x40000u);
  }
  // (10, 20) down the page in the user frame is (10, -20) inside.
  ArtId owner = Masked();
  ASSERT_EQ(Transform(owner, {1, 0, 0, 1, 10, 20}), kNoErr);
  EXPECT_EQ(doc().art(MaskLeaf(owner))->segments[0].p, (simhost::Point{20, 70}));
}

TEST_F(OpacityMaskTest, VerificationCatchesMaskContentThatLandedElsewhere) {
  ArtId owner = Masked();
  hostTransform = transform()->TransformArt;
  host().Suites().SetSlot(kAITransformArtSuite, 3, 0, reinterpret_cast<SPSuiteFn>(&TransformLandingElsewhere));
  EXPECT_EQ(Transform(owner, {1, 0, 0, 1, 10, 20}), kBadParameterCode);
  EXPECT_NE(Log().find("opacity mask verification failed: leaf 0, expected 20,70,50,40, actual 21,70,51,40"),
            std::string::npos)
      << Log();
}

TEST_F(OpacityMaskTest, ArtWithoutMasksIsTransformedOnceWithoutVerification) {
  ArtId plain = AddRect(doc(), 0, 10, 10, 0);
  int32_t count = 3;
  ASSERT_EQ(Transform(plain, {1, 0, 0, 1, 5, 0}, &count), kNoErr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(doc().art(plain)->segments[0].p, (simhost::Point{5, 10}));
  EXPECT_EQ(TransformArtVerifyingOpacityMasks(basic(), art(), transform(), mask(), ArtHandle(plain),
                                              {1, 0, 0, 1, 0, 0}, nullptr, true, std::nan(""), false, 0),
            kBadParameterCode);
}

TEST_F(OpacityMaskTest, DuplicatesGetMasksOfTheirOwn) {
  ArtId group = AddGroup(doc());
  ArtId child = Masked(group);
  ArtId copy = doc().Duplicate(group, Place::InsideBottom, ArtId::None);
  ArtId copyChild = doc().art(copy)->children().front();
  // The host's duplicate shares the source's mask art.
  doc().art(copyChild)->mask = doc().art(child)->mask;
  Counts c;
  ASSERT_EQ(Copy(group, copy, c), kNoErr);
  EXPECT_EQ(c.shared, 1);
  EXPECT_EQ(c.copied, 1);
  EXPECT_NE(doc().art(copyChild)->mask->art, doc().art(child)->mask->art);

  Counts again;
  ASSERT_EQ(Copy(group, copy, again), kNoErr);
  EXPECT_EQ(again.kept, 1);
  EXPECT_EQ(again.copied, 0);

  Counts self;
  EXPECT_EQ(Copy(group, group, self), kBadParameterCode);
  // The masked group's own pair is handled before its children turn out to differ.
  ArtId maskedGroup = AddGroup(doc());
  ASSERT_TRUE(doc().CreateMask(maskedGroup));
  AddRect(doc(), 0, 1, 1, 0, Place::InsideBottom, maskedGroup);
  ArtId longer = doc().Duplicate(maskedGroup, Place::InsideBottom, ArtId::None);
  AddRect(doc(), 0, 1, 1, 0, Place::InsideBottom, longer);
  Counts uneven;
  EXPECT_EQ(Copy(maskedGroup, longer, uneven), kBadParameterCode);
  EXPECT_EQ(uneven.kept, 1);
}

TEST_F(OpacityMaskTest, ACopyThatLosesItsMaskArtFails) {
  ArtId source = Masked();
  ArtId duplicate = AddRect(doc(), 0, 100, 100, 0);
  hostCopy = mask()->Copy;
  host().Suites().SetSlot(kAIMaskSuite, 5, 14, reinterpret_cast<SPSuiteFn>(&CopyDroppingContent));
  Counts c;
  EXPECT_EQ(Copy(source, duplicate, c), kBadParameterCode);
  EXPECT_EQ(c.failed, 1);
  EXPECT_EQ(c.copied, 0);
}

}  // namespace
