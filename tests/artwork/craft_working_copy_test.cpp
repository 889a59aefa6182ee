/*
 * Checks that a duplicated art tree passes as a working copy when it matches the snapshot of its
 * source, and is refused with a specific text when it differs or still refers to the source. The
 * fixture builds the source group, its snapshot and the set of source handles; tests then
 * duplicate art and validate the copy against them. Faults come either from the host's duplication
 * or from edits to the finished copy. An empty message means that nothing was thrown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/working_copy.h"
#include "simhost/host.h"
#include "simhost/suites/duplicate_faults.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;

// A group holding a rectangle, a compound path of two members and an area text frame: the
// copies are made by the host's own duplication, as the workflows make them.
class WorkingCopyTest : public CraftHostTest {
 protected:
  void SetUp() override {
    CraftHostTest::SetUp();
    group_ = AddGroup(doc());
    // Children are appended in this order, so index 0 is the rectangle, 1 the compound path and 2
    // the text frame; the fault cases rely on these positions.
    AddRect(doc(), 0, 10, 10, 0, Place::InsideBottom, group_);
    compound_ = doc().NewArt(ArtKind::CompoundPath, Place::InsideBottom, group_);
    AddRect(doc(), 20, 10, 30, 0, Place::InsideBottom, compound_);
    // This member lies wholly inside the first, so removing it or swapping the two keeps the
    // compound path's bounds, and the checks behind the bounds check can be reached.
    AddRect(doc(), 22, 8, 24, 2, Place::InsideBottom, compound_);
    frame_ = doc().NewTextFrame(simhost::TextType::InPath, Place::InsideBottom, group_);
    doc().art(frame_)->segments = {simhost::Segment::Corner({40, 10}), simhost::Segment::Corner({60, 10}),
                                   simhost::Segment::Corner({60, 0}), simhost::Segment::Corner({40, 0})};
    doc().art(frame_)->closed = true;
    doc().story(doc().art(frame_)->text().story)->Insert(0, u"text", {});
    // Taken once the tree is complete and before any duplication, since both describe the source
    // that copies are compared with.
    snapshot_ = BuildArtSnapshot(craft(), {ArtHandle(group_)}, "");
    sources_ = SnapshotSourceSet(snapshot_);
  }
  // Without an argument the whole group is copied. The copy goes above the group even when `of` is
  // one of its children, so the source tree keeps its shape.
  ArtId Duplicate(ArtId of = ArtId::None) {
    AIArtHandle copy = nullptr;
    auto duplicate = reinterpret_cast<AIArtDuplicateFn>(craft().Art()->DuplicateArt);
    EXPECT_EQ(duplicate(ArtHandle(of == ArtId::None ? group_ : of), kPlaceAbove, ArtHandle(group_), &copy), kNoErr);
    return simhost::ArtIdOf(copy);
  }
  std::string Validate(ArtId copy, int32_t item = 0) {
    return ThrownMessage([&] { ValidateWorkingCopy(craft(), ArtHandle(copy), item, snapshot_, sources_); });
  }
  simhost::DuplicateFaults& faults() { return host().Service<simhost::DuplicateFaults>(); }
  ArtId Child(ArtId of, size_t i) { return doc().art(of)->children()[i]; }

  ArtId group_ = ArtId::None;
  ArtId compound_ = ArtId::None;
  ArtId frame_ = ArtId::None;
  ArtSnapshot snapshot_;
  std::unordered_set<AIArtHandle> sources_;
};

TEST_F(WorkingCopyTest, AnExactSeparateCopyPasses) {
  EXPECT_EQ(sources_.size(), snapshot_.items.size());
  EXPECT_EQ(Validate(Duplicate()), "");
  // The source itself, and below it a null handle, are refused with the same text as a copy that
  // shares a child.
  EXPECT_EQ(Validate(group_), "铺底副本仍引用原稿对象");
  EXPECT_EQ(ThrownMessage([&] { ValidateWorkingCopy(craft(), nullptr, 0, snapshot_, sources_); }),
            "铺底副本仍引用原稿对象");
}

TEST_F(WorkingCopyTest, EachFaultOfTheCopyGivesItsText) {
  struct Case {
    const char* what;
    std::function<void(simhost::DuplicateFaults&)> fault;
    std::function<void(simhost::Document&, ArtId)> edit;
    const char* message;
  };
  auto none = [](simhost::DuplicateFaults&) {};
  auto untouched = [](simhost::Document&, ArtId) {};
  // The shifts bracket the geometry tolerance: 2e-7 is refused and 5e-8 passes.
  const std::vector<Case> cases = {
      {"shares a child", [](simhost::DuplicateFaults& f) { f.shareLastChild = true; }, untouched,
       "铺底副本仍引用原稿对象"},
      {"a child fewer", none, [this](simhost::Document& d, ArtId c) { EXPECT_TRUE(d.Delete(Child(c, 1))); },
       "铺底副本结构不一致"},
      {"moved 2e-7 right", [](simhost::DuplicateFaults& f) { f.shift = {2e-7, 0}; }, untouched, "UV 副本边界发生变化"},
      {"moved 2e-7 left", [](simhost::DuplicateFaults& f) { f.shift = {-2e-7, 0}; }, untouched, "UV 副本边界发生变化"},
      {"moved 2e-7 up", [](simhost::DuplicateFaults& f) { f.shift = {0, 2e-7}; }, untouched, "UV 副本边界发生变化"},
      {"moved 2e-7 down", [](simhost::DuplicateFaults& f) { f.shift = {0, -2e-7}; }, untouched, "UV 副本边界发生变化"},
      {"moved 5e-8", [](simhost::DuplicateFaults& f) { f.shift = {5e-8, -5e-8}; }, untouched, ""},
      // Along the top edge, so the bounds stay the same.
      {"out handle moved 2e-7", [](simhost::DuplicateFaults& f) { f.outHandleShift = {2e-7, 0}; }, untouched,
       "UV 副本锚点或贝塞尔手柄发生变化"},
      {"out handle moved 5e-8", [](simhost::DuplicateFaults& f) { f.outHandleShift = {5e-8, 0}; }, untouched, ""},
      {"members swapped", none,
       [this](simhost::Document& d, ArtId c) {
         // The same two paths remain, but members are compared in order, so the anchors at x 22
         // and 24 now meet those at 20 and 30.
         EXPECT_TRUE(d.Move(Child(Child(c, 1), 1), Place::InsideTop, Child(c, 1)));
       },
       "UV 副本锚点或贝塞尔手柄发生变化"},
      {"a member fewer", none,
       [this](simhost::Document& d, ArtId c) { EXPECT_TRUE(d.Delete(Child(Child(c, 1), 1))); },
       "UV 副本子路径数量不一致"},
      {"opened", none, [this](simhost::Document& d, ArtId c) { d.art(Child(c, 0))->closed = false; },
       "UV 副本路径结构不一致"},
      {"other text", none,
       [this](simhost::Document& d, ArtId c) { d.story(d.art(Child(c, 2))->text().story)->text[0] = u'T'; },
       "铺底文字副本的内容或样式发生变化"},
      {"text threaded with the source", none, [this](simhost::Document& d, ArtId c) { d.Thread(Child(c, 2), frame_); },
       "铺底文字副本仍与原稿串接，已停止生成"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings live in the host and outlast an iteration, so they are cleared before the case
    // sets its own and again once the copy exists.
    faults() = {};
    c.fault(faults());
    const ArtId copy = Duplicate();
    faults() = {};
    c.edit(doc(), copy);
    EXPECT_EQ(Validate(copy), c.message);
  }
}

// A copy alone, as the UV copies use it: a path compared with the compound path's item.
TEST_F(WorkingCopyTest, GeometryOfOneCopyAndItsMemberPaths) {
  const ArtSnapshotItem& item = snapshot_.items[2];
  ASSERT_EQ(item.kind, 3);
  const ArtId copy = Duplicate(compound_);
  EXPECT_EQ(CollectCopyMemberPaths(craft(), ArtHandle(copy)).size(), 2u);
  EXPECT_EQ(ThrownMessage([&] { craft().VerifyCopyGeometry(ArtHandle(copy), item); }), "");
  // The member spans x 22 to 24 while the item spans 20 to 30, so the bounds already differ.
  EXPECT_EQ(ThrownMessage([&] { craft().VerifyCopyGeometry(ArtHandle(Child(copy, 1)), item); }), "UV 副本边界发生变化");
  // The same copy passed above, so the text expected next comes from the failing host call.
  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 17, kBadParameterCode);
  EXPECT_EQ(ThrownMessage([&] { craft().VerifyCopyGeometry(ArtHandle(copy), item); }),
            "校验 UV 副本位置 (SDK 1346458189)");
}

TEST_F(WorkingCopyTest, MemberPathsOfADeepCopyAreLimited) {
  ArtId top = AddGroup(doc());
  ArtId at = top;
  // `top` is at depth 0 and the loop adds 59 groups, leaving `at` at depth 59.
  for (int depth = 1; depth < 60; ++depth) at = AddGroup(doc(), Place::InsideBottom, at);
  AddRect(doc(), 0, 1, 1, 0, Place::InsideBottom, at);  // at depth 60
  EXPECT_EQ(CollectCopyMemberPaths(craft(), ArtHandle(top)).size(), 1u);
  // One more level puts the second rectangle at depth 61, and the walk throws instead of returning
  // the paths it could reach.
  ArtId deeper = AddGroup(doc(), Place::InsideBottom, at);
  AddRect(doc(), 0, 1, 1, 0, Place::InsideBottom, deeper);
  EXPECT_EQ(ThrownMessage([&] { static_cast<void>(CollectCopyMemberPaths(craft(), ArtHandle(top))); }),
            "UV 复合路径副本过于复杂");
}

}  // namespace
