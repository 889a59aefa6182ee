#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "artwork/art/art_state.h"
#include "artwork/art/clip_bounds.h"
#include "core/suites/suite_ref.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/suite_host_test.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Document;
using simhost::Place;

constexpr AIRealRect kUntouched{-7, -7, -7, -7};

class ArtBoundsTest : public ArtSuiteHostTest {
 protected:
  ASErr Measure(ArtId id, AIRealRect* out) {
    ArtSuiteRef art(basic());
    return GetArtBoundsClipAware(art.art, ArtHandle(id), out);
  }
};

// A group of a clipping rectangle and a content rectangle, the clipping one first or last.
ArtId ClipGroup(Document& d, AIRealRect clip, AIRealRect content, bool clipFirst, bool clipped) {
  ArtId g = AddGroup(d);
  d.art(g)->clipped = clipped;
  ArtId c = AddRect(d, clip.left, clip.top, clip.right, clip.bottom, Place::InsideTop, g);
  d.art(c)->clip = true;
  AddRect(d, content.left, content.top, content.right, content.bottom, clipFirst ? Place::InsideBottom : Place::InsideTop,
          g);
  return g;
}

struct BoundsCase {
  const char* what;
  std::function<ArtId(Document&)> build;
  ASErr code;
  AIRealRect want;  // kUntouched where the call must leave the output alone
};

TEST_F(ArtBoundsTest, ClipGroupsMeasureAsTheirClipPathAndOtherGroupsAsTheUnionOfTheirChildren) {
  const BoundsCase cases[] = {
      {"a clip rectangle over larger content measures as the clip",
       [](Document& d) { return ClipGroup(d, {10, 60, 50, 20}, {-100, 300, 400, -200}, true, true); },
       0,
       {10, 60, 50, 20}},
      {"a clipping first child counts even when the group's clipped setting is off",
       [](Document& d) { return ClipGroup(d, {0, 10, 10, 0}, {0, 100, 100, 0}, true, false); },
       0,
       {0, 10, 10, 0}},
      {"a clip path that is not the first child gives the union",
       [](Document& d) { return ClipGroup(d, {10, 60, 50, 20}, {-5, 5, 5, -5}, false, true); },
       0,
       {-5, 60, 50, -5}},
      {"a group inside a group is measured child by child, its clip group as the clip",
       [](Document& d) {
         ArtId inner = ClipGroup(d, {20, 30, 30, 20}, {0, 500, 500, 0}, true, true);
         ArtId outer = AddGroup(d);
         AddRect(d, 0, 10, 10, 0, Place::InsideTop, outer);
         EXPECT_TRUE(d.Move(inner, Place::InsideBottom, outer));
         return outer;
       },
       0,
       {0, 30, 30, 0}},
      {"a vertical line has equal left and right",
       [](Document& d) {
         ArtId line = AddRect(d, 5, 40, 5, 10);
         return line;
       },
       0,
       {5, 40, 5, 10}},
      {"an empty top-level group has inverted host bounds",
       [](Document& d) { return AddGroup(d); },
       kBadParameterCode,
       kUntouched},
      {"a group holding an empty group fails with it",
       [](Document& d) {
         ArtId g = AddGroup(d);
         AddRect(d, 0, 10, 10, 0, Place::InsideTop, g);
         AddGroup(d, Place::InsideBottom, g);
         return g;
       },
       kBadParameterCode,
       kUntouched},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    ArtId id = c.build(doc());
    AIRealRect out = kUntouched;
    EXPECT_EQ(Measure(id, &out), c.code);
    EXPECT_EQ(out.left, c.want.left);
    EXPECT_EQ(out.top, c.want.top);
    EXPECT_EQ(out.right, c.want.right);
    EXPECT_EQ(out.bottom, c.want.bottom);
  }
}

// A host whose bounds query answers `bounds` for every art.
AIRealRect answered;
ASErr AnswerBounds(AIArtHandle, const AIRealMatrix*, int32_t, AIRealRect* bounds) {
  *bounds = answered;
  return kNoErr;
}

TEST_F(ArtBoundsTest, NonFiniteOrInvertedHostBoundsAreRefusedAndLeaveTheOutputAlone) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const AIRealRect refused[] = {
      {kNaN, 10, 10, 0}, {0, INFINITY, 10, 0}, {0, 10, -INFINITY, 0}, {0, 10, 10, kNaN}, {11, 10, 10, 0}, {0, 0, 10, 1},
  };
  ArtId path = AddRect(doc(), 0, 10, 10, 0);
  for (int version : {19, 20, 21})
    host().Suites().SetSlot(kAIArtSuite, version, 17, reinterpret_cast<SPSuiteFn>(&AnswerBounds));
  for (const AIRealRect& r : refused) {
    SCOPED_TRACE(::testing::Message() << r.left << " " << r.top << " " << r.right << " " << r.bottom);
    answered = r;
    AIRealRect out = kUntouched;
    EXPECT_EQ(Measure(path, &out), kBadParameterCode);
    EXPECT_EQ(out.left, kUntouched.left);
    EXPECT_EQ(out.bottom, kUntouched.bottom);
  }
}

TEST_F(ArtBoundsTest, StateFlagsNeverCarryTheSelectionBits) {
  ArtId g = AddGroup(doc());
  ArtId path = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, g);
  doc().art(path)->locked = true;
  doc().SetSelected(g, true);
  ArtSuiteRef art(basic());
  EXPECT_EQ(ReadArtStateFlags(art.art, ArtHandle(path)), 0x2);
  EXPECT_EQ(ReadArtStateFlags(art.art, ArtHandle(g)), 0);
  EXPECT_EQ(ReadArtType(art.art, ArtHandle(g)), 1);
}

}  // namespace
