#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "artwork/masks/opacity_masks.h"
#include "core/suites/scoped_suite.h"
#include "sdk/suites/ai_hard_soft.h"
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
  simhost::Art* to = simhost::EditArt(destination);
  if (code == kNoErr && to != nullptr && to->mask) to->mask->art = ArtId::None;
  return code;
}
decltype(AITransformArtSuite::TransformArt) hostTransform = nullptr;
double landingOffset = 1;
ASErr TransformLandingElsewhere(AIArtHandle art, const AIRealMatrix* m, double lineScale, int32_t flags) {
  AIRealMatrix off = *m;
  if ((flags & 0x443) == 0x403) off.tx += landingOffset;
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
  landingOffset = 1;
  hostTransform = transform()->TransformArt;
  host().Suites().SetSlot(kAITransformArtSuite, 3, 0, reinterpret_cast<SPSuiteFn>(&TransformLandingElsewhere));
  EXPECT_EQ(Transform(owner, {1, 0, 0, 1, 10, 20}), kBadParameterCode);
  EXPECT_NE(Log().find("opacity mask verification failed: leaf 0, expected 20,70,50,40, actual 21,70,51,40"),
            std::string::npos)
      << Log();
}

// A leaf on x = 0 moved by exactly the offset, so the distance is the offset itself.
TEST_F(OpacityMaskTest, ALeafFiveHundredthsAwayPassesAndSixHundredthsAwayFails) {
  doc().rulerOrigin() = {0, 0};
  hostTransform = transform()->TransformArt;
  host().Suites().SetSlot(kAITransformArtSuite, 3, 0, reinterpret_cast<SPSuiteFn>(&TransformLandingElsewhere));
  const struct {
    double offset;
    ASErr code;
  } cases[] = {{0.05, kNoErr}, {0.06, kBadParameterCode}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    ArtId owner = AddRect(doc(), 0, 100, 100, 0);
    ASSERT_TRUE(doc().CreateMask(owner));
    AddRect(doc(), 0, 90, 0, 60, Place::InsideTop, doc().art(owner)->mask->art);
    landingOffset = c.offset;
    EXPECT_EQ(Transform(owner, {1, 0, 0, 1, 0, 0}), c.code);
  }
  EXPECT_NE(Log().find("opacity mask verification failed: leaf 0, expected 0,90,0,60, actual 0.06,90,0.06,60"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("actual 0.05"), std::string::npos) << Log();
}

// Matrices are converted through version 6 of the Hard Soft suite, or version 5 when the host
// has no version 6; any other refusal is the transform's answer, before anything moved.
TEST_F(OpacityMaskTest, MatricesAreConvertedThroughTheHardSoftSuiteVersionTheHostHas) {
  doc().rulerOrigin() = {30, 500};
  const struct {
    const char* what;
    bool missing6, missing5, failing6;
    ASErr code;
    int acquired5;
  } cases[] = {
      {"version 6 missing", true, false, false, kNoErr, 1},
      {"both missing", true, true, false, kSuiteNotFoundCode, 0},
      {"version 6 refused", false, false, true, kCantCode, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host().Suites().SetMissing(kAIHardSoftSuite, kAIHardSoftSuiteVersion6, c.missing6);
    host().Suites().SetMissing(kAIHardSoftSuite, kAIHardSoftSuiteVersion5, c.missing5);
    host().Suites().SetFailure(kAIHardSoftSuite, kAIHardSoftSuiteVersion6, c.failing6 ? kCantCode : kNoErr);
    const int before5 = host().Suites().Acquisitions(kAIHardSoftSuite, kAIHardSoftSuiteVersion5);
    ArtId owner = Masked();
    const simhost::Point leaf = doc().art(MaskLeaf(owner))->segments[0].p;
    // A rotation about the user frame's origin: the leaf ends where the matrix says only when
    // the conversion knew that origin.
    EXPECT_EQ(Transform(owner, {0, 1, -1, 0, 0, 0}), c.code);
    EXPECT_EQ(host().Suites().Acquisitions(kAIHardSoftSuite, kAIHardSoftSuiteVersion5) - before5, c.acquired5);
    if (c.code != kNoErr) {
      EXPECT_EQ(doc().art(MaskLeaf(owner))->segments[0].p, leaf);
    }
  }
}

TEST_F(OpacityMaskTest, ScaledLinesNeedAPositiveFiniteLineScale) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (double lineScale : {0.0, -1.0, std::nan(""), infinity}) {
    SCOPED_TRACE(lineScale);
    ArtId owner = Masked();
    const simhost::Point corner = doc().art(owner)->segments[0].p;
    EXPECT_EQ(TransformArtVerifyingOpacityMasks(basic(), art(), transform(), mask(), ArtHandle(owner),
                                                {1, 0, 0, 1, 5, 0}, nullptr, true, lineScale, false, 0),
              kBadParameterCode);
    EXPECT_EQ(doc().art(owner)->segments[0].p, corner);
  }
  // Without scaling the line scale is not looked at.
  ArtId owner = Masked();
  EXPECT_EQ(TransformArtVerifyingOpacityMasks(basic(), art(), transform(), mask(), ArtHandle(owner),
                                              {1, 0, 0, 1, 5, 0}, nullptr, false, 0, false, 0),
            kNoErr);
  EXPECT_EQ(doc().art(owner)->segments[0].p, (simhost::Point{5, 100}));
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
