#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "artwork/art/documents.h"
#include "artwork/selection/selection_snapshot.h"
#include "artwork/selection/selection_suites.h"
#include "core/suites/suite_ref.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::Document;
using simhost::Place;

class SelectionSnapshotTest : public ArtSuiteHostTest {
 protected:
  SelectionSnapshot Capture() {
    SelectionSuites suites(basic());
    PathSuiteRef paths(basic());
    return CaptureSelectionSnapshot(suites, paths, GetCurrentDocument(basic()));
  }
  std::string CaptureFailure() {
    return ThrownMessage([&] { Capture(); });
  }
  std::string ValidateFailure(const SelectionSnapshot& snapshot, AIDocumentHandle document) {
    SelectionSuites suites(basic());
    return ThrownMessage([&] { ValidateSelectionSnapshot(suites, snapshot, document); });
  }
  std::string ValidateFailure(const SelectionSnapshot& snapshot) {
    return ValidateFailure(snapshot, GetCurrentDocument(basic()));
  }
  ArtId FourAnchorPath(ArtId target = ArtId::None, Place place = Place::InsideBottom) {
    return AddRect(doc(), 0, 10, 10, 0, place, target);
  }
  const ArtId& LayerGroup() { return doc().layers().front().group; }
};

TEST_F(SelectionSnapshotTest, KeepsAnchorStatesOnlyWhereTheyAreNotAllSelected) {
  ArtId partly = FourAnchorPath();
  ArtId whole = FourAnchorPath();
  ArtId wholeWithOddAnchor = FourAnchorPath();
  doc().art(partly)->segments[0].selection = 1;
  doc().art(partly)->segments[2].selection = 1;
  doc().SetSelected(whole, true);
  doc().SetSelected(wholeWithOddAnchor, true);
  doc().art(wholeWithOddAnchor)->segments[3].selection = 2;

  const SelectionSnapshot s = Capture();
  const std::vector<SelectedArtState> want = {
      {ArtHandle(LayerGroup()), 0x1, 1, {}},  // it holds selected art
      {ArtHandle(partly), 0x1, 2, {1, 0, 1, 0}},
      {ArtHandle(whole), 0x9, 2, {}},
      {ArtHandle(wholeWithOddAnchor), 0x9, 2, {1, 1, 1, 2}},
  };
  EXPECT_TRUE(SelectionSnapshotsEqual(s.items, want));
  EXPECT_EQ(s.containers, (std::vector<AIArtHandle>{nullptr, ArtHandle(LayerGroup()), ArtHandle(LayerGroup()),
                                                    ArtHandle(LayerGroup())}));
  EXPECT_EQ(s.topLevelGroups, std::vector<AIArtHandle>{ArtHandle(whole)});
  EXPECT_EQ(s.document, GetCurrentDocument(basic()));
}

// The layer's group, holding only the group, is wholly selected too, yet never top-level.
TEST_F(SelectionSnapshotTest, AWhollySelectedGroupIsTopLevelAndItsPathIsNot) {
  ArtId group = AddGroup(doc());
  ArtId path = FourAnchorPath(group, Place::InsideTop);
  doc().SetSelected(group, true);
  const SelectionSnapshot s = Capture();
  std::vector<AIArtHandle> items;
  for (const SelectedArtState& item : s.items) items.push_back(item.art);
  EXPECT_EQ(items, (std::vector<AIArtHandle>{ArtHandle(LayerGroup()), ArtHandle(group), ArtHandle(path)}));
  EXPECT_EQ(s.items.front().userAttrs, 0x9u);
  EXPECT_EQ(s.containers, (std::vector<AIArtHandle>{nullptr, ArtHandle(LayerGroup()), ArtHandle(group)}));
  EXPECT_EQ(s.topLevelGroups, std::vector<AIArtHandle>{ArtHandle(group)});
  EXPECT_EQ(ValidateFailure(s), "");
}

TEST_F(SelectionSnapshotTest, AnEmptySelectionValidatesWhileTheDocumentMatches) {
  const SelectionSnapshot s = Capture();
  EXPECT_TRUE(s.items.empty() && s.containers.empty() && s.topLevelGroups.empty());
  EXPECT_EQ(ValidateFailure(s), "");
  EXPECT_EQ(ValidateFailure(s, nullptr), "选区快照所属文档已变化");
}

TEST_F(SelectionSnapshotTest, CaptureRefusesSelectionsUnderLockedOrHiddenAncestorsAndLayers) {
  struct Case {
    const char* what;
    std::function<void(Document&, ArtId group, ArtId path)> change;
    const char* message;
  } cases[] = {
      {"a locked group", [](Document& d, ArtId g, ArtId) { d.art(g)->locked = true; },
       "保存的选区对象或祖先已锁定或隐藏"},
      {"a hidden group", [](Document& d, ArtId g, ArtId) { d.art(g)->hidden = true; },
       "保存的选区对象或祖先已锁定或隐藏"},
      {"a locked layer", [](Document& d, ArtId, ArtId) { d.layer(d.currentLayer())->locked = true; },
       "保存的选区所在图层已隐藏或锁定"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    ArtId group = AddGroup(doc());
    ArtId path = FourAnchorPath(group, Place::InsideTop);
    doc().art(path)->segments[0].selection = 1;  // a leaf selected inside the group
    c.change(doc(), group, path);
    EXPECT_EQ(CaptureFailure(), c.message);
  }
}

TEST_F(SelectionSnapshotTest, ChangesAfterCaptureGiveTheirOwnMessage) {
  struct Case {
    const char* what;
    std::function<void(Document&, ArtId group, ArtId path, ArtId other)> change;
    const char* message;
  } cases[] = {
      {"nothing changed", [](auto&, ArtId, ArtId, ArtId) {}, ""},
      {"moved into another group",
       [](Document& d, ArtId, ArtId path, ArtId other) { ASSERT_TRUE(d.Move(path, Place::InsideTop, other)); },
       "保存的选区对象层级已变化"},
      {"deleted", [](Document& d, ArtId, ArtId path, ArtId) { ASSERT_TRUE(d.Delete(path)); },
       "保存的选区对象已失效"},
      {"its group locked", [](Document& d, ArtId g, ArtId, ArtId) { d.art(g)->locked = true; },
       "保存的选区对象或祖先已锁定或隐藏"},
      {"its sublayer hidden",
       [](Document& d, ArtId, ArtId path, ArtId) { d.layer(d.LayerOf(path))->hidden = true; },
       "保存的选区所在图层已隐藏或锁定"},
      {"the layer above its sublayer locked",
       [](Document& d, ArtId, ArtId path, ArtId) {
         d.layer(d.layer(d.LayerOf(path))->parent)->locked = true;
       },
       "保存的选区所在图层已隐藏或锁定"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    const simhost::LayerId sub = doc().AddLayer("Sub", 0, doc().currentLayer());
    ArtId group = AddGroup(doc(), Place::InsideTop, doc().layer(sub)->group);
    ArtId path = FourAnchorPath(group, Place::InsideTop);
    ArtId other = AddGroup(doc());
    doc().SetSelected(path, true);
    const SelectionSnapshot s = Capture();
    c.change(doc(), group, path, other);
    EXPECT_EQ(ValidateFailure(s), c.message);
  }
}

TEST_F(SelectionSnapshotTest, ASnapshotOfAnotherDocumentIsRefusedBeforeAnyObjectIsExamined) {
  ArtId path = FourAnchorPath();
  doc().SetSelected(path, true);
  const SelectionSnapshot s = Capture();
  host().OpenDocument(simhost::Document::New());
  EXPECT_EQ(ValidateFailure(s), "选区快照所属文档已变化");
}

TEST_F(SelectionSnapshotTest, EachFailedHostCallGivesItsStageAndTheSelectionBlockGoesBack) {
  constexpr ASErr kCode = 1234;
  struct Case {
    const char* suite;
    int32_t version;
    size_t position;
    bool wholePath;  // else a path with one anchor selected
    const char* message;
  } cases[] = {
      {kAIMatchingArtSuite, 7, 0, false, "Capture previous selection (SDK 1234)"},
      {kAIArtSuite, 21, 7, false, "Capture selected state (SDK 1234)"},
      {kAIArtSuite, 21, 6, false, "Capture selected type (SDK 1234)"},
      {kAIPathSuite, 13, 0, false, "Capture selected anchors (SDK 1234)"},
      {kAIPathSuite, 13, 10, false, "Capture anchor selection (SDK 1234)"},
      {kAIPathSuite, 13, 0, true, "读取选区锚点数 (SDK 1234)"},
      {kAIPathSuite, 13, 10, true, "读取选区锚点状态 (SDK 1234)"},
      {kAIArtSuite, 21, 9, true, "保存选区容器 (SDK 1234)"},
      {kAIArtSuite, 21, 37, true, "读取选区图层容器 (SDK 1234)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FreshHost();
    ArtId path = FourAnchorPath();
    if (c.wholePath) doc().SetSelected(path, true);
    else doc().art(path)->segments[1].selection = 1;
    host().Suites().SetFunctionFailure(c.suite, c.version, c.position, kCode);
    EXPECT_EQ(CaptureFailure(), c.message);
  }
}

// A Path suite whose segment count answers -1.
ASErr NegativeCount(AIArtHandle, int16_t* count) {
  *count = -1;
  return kNoErr;
}

TEST_F(SelectionSnapshotTest, ANegativeSegmentCountIsRefusedAndTheSelectionBlockGoesBack) {
  ArtId path = FourAnchorPath();
  doc().art(path)->segments[1].selection = 1;
  for (int version : {12, 13})
    host().Suites().SetSlot(kAIPathSuite, version, 0, reinterpret_cast<SPSuiteFn>(&NegativeCount));
  EXPECT_EQ(CaptureFailure(), "Capture selected anchors (SDK 1346458189)");
}

}  // namespace
