#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/craft/workflow_targets.h"
#include "sdk/suites/ai_md_memory.h"
#include "simhost/host.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Place;

int attributeWrites = 0;
AIArtSetUserAttrFn hostSetAttr = nullptr;
ASErr CountedSetAttr(AIArtHandle art, int32_t mask, int32_t value) {
  ++attributeWrites;
  return hostSetAttr(art, mask, value);
}

// A selection of `fakeCount` copies of one art, handed out once in a real host block.
int32_t fakeCount = 0;
AIArtHandle fakeArt = nullptr;
decltype(AIMatchingArtSuite::GetSelectedArt) hostSelected = nullptr;
ASErr OversizedSelection(AIArtHandle*** matches, int32_t* count) {
  if (fakeCount == 0) return hostSelected(matches, count);
  const void* table = nullptr;
  simhost::Host::Current().Basic()->AcquireSuite(kAIMdMemorySuite, 3, &table);
  auto* md = static_cast<const AIMdMemorySuite*>(table);
  AIMdMemoryHandle block = nullptr;
  md->MdMemoryNewHandle(sizeof(AIArtHandle) * static_cast<size_t>(fakeCount), &block);
  auto* handles = static_cast<AIArtHandle*>(*block);
  for (int32_t i = 0; i < fakeCount; ++i) handles[i] = fakeArt;
  simhost::Host::Current().Basic()->ReleaseSuite(kAIMdMemorySuite, 3);
  *matches = reinterpret_cast<AIArtHandle**>(block);
  *count = fakeCount;
  fakeCount = 0;
  return kNoErr;
}

class WorkflowSelectionTest : public CraftHostTest {
 protected:
  ArtId Rect(ArtId target = ArtId::None, Place place = Place::InsideBottom) {
    return AddRect(doc(), 0, 10, 10, 0, place, target);
  }
  AILayerHandle CurrentLayer() { return LayerHandle(doc().currentLayer()); }
  void CountAttributeWrites() {
    attributeWrites = 0;
    hostSetAttr = reinterpret_cast<AIArtSetUserAttrFn>(host().Suites().Slot(kAIArtSuite, 19, 8));
    host().Suites().SetSlot(kAIArtSuite, 19, 8, reinterpret_cast<SPSuiteFn>(&CountedSetAttr));
  }
  void HandOutOnce(int32_t count, ArtId art) {
    fakeCount = count;
    fakeArt = ArtHandle(art);
    hostSelected = reinterpret_cast<decltype(hostSelected)>(host().Suites().Slot(kAIMatchingArtSuite, 7, 0));
    host().Suites().SetSlot(kAIMatchingArtSuite, 7, 0, reinterpret_cast<SPSuiteFn>(&OversizedSelection));
  }
  std::vector<AIArtHandle> Targets(const std::string& purpose = "UV") {
    return GatherWorkflowTargets(craft(), craft().SaveWorkflowSelection(), purpose);
  }
};

TEST_F(WorkflowSelectionTest, RestoreBringsBackTheSelectionAndLayerAfterACraftChangedThem) {
  ArtId whole = Rect();
  ArtId partly = Rect();
  doc().SetSelected(whole, true);
  doc().art(partly)->segments[1].selection = 1;
  doc().art(partly)->segments[3].selection = 1;
  const AILayerHandle layer = CurrentLayer();
  const auto saved = craft().SaveWorkflowSelection();

  // What a craft does: select its own output on a new layer and make that layer current.
  simhost::LayerId output = doc().AddLayer("output", 0);
  ASSERT_TRUE(doc().SetCurrentLayer(output));
  doc().DeselectAll();
  doc().SetSelected(Rect(), true);
  doc().art(partly)->segments[0].selection = 1;

  craft().RestoreWorkflowSelection(saved, layer);
  EXPECT_EQ(CurrentLayer(), layer);
  EXPECT_TRUE(SameWorkflowSelection(saved, craft().SaveWorkflowSelection()));
  std::vector<uint16_t> states;
  for (const auto& s : doc().art(partly)->segments) states.push_back(s.selection);
  EXPECT_EQ(states, (std::vector<uint16_t>{0, 1, 0, 1}));
}

TEST_F(WorkflowSelectionTest, AnUnchangedSelectionWritesNothing) {
  doc().SetSelected(Rect(), true);
  const auto saved = craft().SaveWorkflowSelection();
  CountAttributeWrites();
  craft().RestoreWorkflowSelection(saved, CurrentLayer());
  EXPECT_EQ(attributeWrites, 0);
}

TEST_F(WorkflowSelectionTest, ADeletedSavedObjectIsReported) {
  ArtId gone = Rect();
  doc().SetSelected(gone, true);
  const auto saved = craft().SaveWorkflowSelection();
  ASSERT_TRUE(doc().Delete(gone));
  EXPECT_EQ(ThrownMessage([&] { craft().RestoreWorkflowSelection(saved, CurrentLayer()); }), "原选区对象已失效");
}

TEST_F(WorkflowSelectionTest, SavesUpToTheLimitOfSelectedEntries) {
  ArtId art = Rect();
  HandOutOnce(200000, art);
  EXPECT_EQ(craft().SaveWorkflowSelection().size(), 200000u);
  HandOutOnce(200001, art);
  EXPECT_EQ(ThrownMessage([&] { craft().SaveWorkflowSelection(); }), "选区数据异常");
}

// A selection too large to read is not the saved one: restore still puts the saved one back.
TEST_F(WorkflowSelectionTest, RestoreReplacesACurrentSelectionOverTheLimit) {
  ArtId saved = Rect();
  ArtId other = Rect();
  doc().SetSelected(saved, true);
  const auto items = craft().SaveWorkflowSelection();
  doc().DeselectAll();
  doc().SetSelected(other, true);
  HandOutOnce(200001, other);
  craft().RestoreWorkflowSelection(items, CurrentLayer());
  EXPECT_TRUE(doc().art(saved)->selected);
  EXPECT_FALSE(doc().art(other)->selected);
}

TEST_F(WorkflowSelectionTest, ComparisonIgnoresOrderAndContainersButNotRepeats) {
  const WorkflowSelectionItem a{ArtHandle(ArtId{1}), 2, 9, false, {1, 1}};
  const WorkflowSelectionItem b{ArtHandle(ArtId{2}), 2, 9, false, {}};
  const WorkflowSelectionItem group{ArtHandle(ArtId{3}), 1, 1, true, {}};
  WorkflowSelectionItem partly = a;
  partly.segmentSelection = {1, 0};
  EXPECT_TRUE(SameWorkflowSelection({a, b, group}, {b, a}));
  EXPECT_FALSE(SameWorkflowSelection({a, b}, {a, partly}));
  EXPECT_FALSE(SameWorkflowSelection({a, a}, {a, a}));
  EXPECT_FALSE(SameWorkflowSelection({a, b}, {a}));
}

TEST_F(WorkflowSelectionTest, TargetsStandForWhatTheUserMeant) {
  // A partly selected group gives its selected member; a wholly selected one itself.
  ArtId partGroup = AddGroup(doc());
  ArtId member = Rect(partGroup, Place::InsideTop);
  Rect(partGroup, Place::InsideBottom);
  ArtId wholeGroup = AddGroup(doc());
  Rect(wholeGroup, Place::InsideTop);
  // A subpath gives its compound path.
  ArtId outer = doc().NewArt(simhost::ArtKind::CompoundPath, Place::InsideBottom);
  ArtId subpath = Rect(outer, Place::InsideTop);
  doc().SetSelected(member, true);
  doc().SetSelected(wholeGroup, true);
  doc().SetSelected(subpath, true);
  // Front first: the layer's children are front to back.
  EXPECT_EQ(Targets(), (std::vector<AIArtHandle>{ArtHandle(member), ArtHandle(wholeGroup), ArtHandle(outer)}));
}

// A partly selected group is listed like any container: up to 20,000 children it gives way to
// its selected member, past them it is refused.
TEST_F(WorkflowSelectionTest, APartlySelectedGroupIsListedUpToTheLimitOfChildren) {
  ArtId group = AddGroup(doc());
  ArtId member = Rect(group, Place::InsideTop);
  for (int i = 1; i < 20000; ++i) doc().NewArt(simhost::ArtKind::Path, Place::InsideBottom, group);
  doc().SetSelected(member, true);
  EXPECT_EQ(Targets(), std::vector<AIArtHandle>{ArtHandle(member)});
  doc().NewArt(simhost::ArtKind::Path, Place::InsideBottom, group);
  EXPECT_EQ(ThrownMessage([&] { Targets(); }), "容器对象过多，请拆分源图层");
}

// Sixty levels above a target are walked, a sixty-first is too deep.
TEST_F(WorkflowSelectionTest, ATargetUnderMoreThanSixtyLevelsIsRefused) {
  for (int levels : {60, 61}) {
    SCOPED_TRACE(levels);
    doc().DeselectAll();
    // Partly selected groups, none of them a target; the layer's group is the outermost level.
    ArtId group = ArtId::None;
    for (int i = 1; i < levels; ++i) {
      group = AddGroup(doc(), Place::InsideTop, group);
      Rect(group);
    }
    ArtId leaf = Rect(group, Place::InsideTop);
    doc().SetSelected(leaf, true);
    if (levels == 60) {
      EXPECT_EQ(Targets(), std::vector<AIArtHandle>{ArtHandle(leaf)});
    } else {
      EXPECT_EQ(ThrownMessage([&] { Targets(); }), "选区层级过深");
    }
  }
}

TEST_F(WorkflowSelectionTest, MoreThanTwentyThousandTargetsAreRefusedWithThePurpose) {
  for (int i = 0; i < 20001; ++i) doc().SetSelected(Rect(), true);
  EXPECT_EQ(ThrownMessage([&] { Targets("陷印"); }), "选区对象过多，请分批生成陷印");
}

TEST_F(WorkflowSelectionTest, TargetRefusals) {
  EXPECT_EQ(ThrownMessage([&] { Targets("UV"); }), "请先在画布中选择要生成UV的内容");
  doc().SetSelected(Rect(), true);
  doc().SetSelected(Rect(), true);
  host().Suites().SetSlot(kAIArtSuite, 19, 20, reinterpret_cast<SPSuiteFn>(+[](AIArtHandle, AIArtHandle, int16_t* o) {
                            *o = 3;
                            return ASErr{kNoErr};
                          }));
  EXPECT_EQ(ThrownMessage([&] { Targets("陷印"); }), "选区叠放顺序无效");
}

TEST_F(WorkflowSelectionTest, ContextCoversSharedContainersOnceAndRefusesLockedLayers) {
  ArtId group = AddGroup(doc());
  ArtId a = Rect(group, Place::InsideTop);
  ArtId b = Rect(group, Place::InsideBottom);
  const std::string both = FingerprintSelectionContext(craft(), {ArtHandle(a), ArtHandle(b)});
  const std::string one = FingerprintSelectionContext(craft(), {ArtHandle(a)});
  // b adds itself, its parent and its layer; the group and the layer's group are not repeated.
  EXPECT_EQ(both.size(), one.size() + 3 * 8);
  EXPECT_EQ(both.compare(0, one.size(), one), 0);

  doc().layer(doc().currentLayer())->locked = true;
  EXPECT_EQ(ThrownMessage([&] { FingerprintSelectionContext(craft(), {ArtHandle(a)}); }), "请先显示并解锁源图层");
}

}  // namespace
