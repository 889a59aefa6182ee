#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "artwork/selection/selection_suites.h"
#include "tests/artwork/art_host_test.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Document;
using simhost::Place;

constexpr char kSubpath[] = "请选择完整对象或编组，不要选择复合路径中的子路径";
constexpr char kLockedOrHidden[] = "选中对象或所在编组被锁定或隐藏";
constexpr char kLayer[] = "选中对象所在图层被锁定或隐藏";

using WholeEditableTest = ArtSuiteHostTest;

struct RefusalCase {
  const char* what;
  std::function<ArtId(Document&)> build;  // answers the art to check
  std::string message;                    // "" when the art may be edited
};

TEST_F(WholeEditableTest, RefusesInTheOrderOfItsChecks) {
  const RefusalCase cases[] = {
      {"a path in a group on a visible, unlocked layer",
       [](Document& d) {
         ArtId g = AddGroup(d);
         return AddRect(d, 0, 10, 10, 0, Place::InsideTop, g);
       },
       ""},
      {"a subpath of a locked compound path is refused as a subpath before any lock check",
       [](Document& d) {
         ArtId compound = d.NewArt(ArtKind::CompoundPath, Place::InsideTop);
         ArtId sub = AddRect(d, 0, 10, 10, 0, Place::InsideTop, compound);
         d.art(compound)->locked = true;
         d.art(sub)->locked = true;
         return sub;
       },
       kSubpath},
      {"an unlocked path in a locked group",
       [](Document& d) {
         ArtId outer = AddGroup(d);
         ArtId inner = AddGroup(d, Place::InsideTop, outer);
         d.art(outer)->locked = true;
         return AddRect(d, 0, 10, 10, 0, Place::InsideTop, inner);
       },
       kLockedOrHidden},
      {"a hidden path", [](Document& d) {
         ArtId p = AddRect(d, 0, 10, 10, 0);
         d.art(p)->hidden = true;
         return p;
       },
       kLockedOrHidden},
      // Layers answer their lock and visibility through the Layer suite only, after the ancestors.
      {"a path on a locked layer",
       [](Document& d) {
         ArtId p = AddRect(d, 0, 10, 10, 0);
         d.layer(d.LayerOf(p))->locked = true;
         return p;
       },
       kLayer},
      {"a path on a visible, unlocked sublayer of a hidden layer",
       [](Document& d) {
         simhost::LayerId top = d.currentLayer();
         simhost::LayerId sub = d.AddLayer("Sub", 0, top);
         d.layer(top)->hidden = true;
         return AddRect(d, 0, 10, 10, 0, Place::InsideTop, d.layer(sub)->group);
       },
       kLayer},
      {"a path in a locked group on a hidden layer",
       [](Document& d) {
         ArtId p = AddRect(d, 0, 10, 10, 0);
         d.layer(d.LayerOf(p))->hidden = true;
         d.art(d.art(p)->parent())->locked = true;
         return p;
       },
       kLockedOrHidden},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHost();
    ArtId art = c.build(doc());
    SelectionSuites suites(basic());
    EXPECT_EQ(ThrownMessage([&] { suites.ValidateWholeEditableArtForTool(ArtHandle(art)); }), c.message);
  }
}

// A host whose layers answer locked while their groups do not show it.
ASErr LockedLayer(AILayerHandle, ASBoolean* editable) {
  *editable = 0;
  return kNoErr;
}

TEST_F(WholeEditableTest, ALayerCheckedAfterTheAncestorsRefusesWithTheLayerMessage) {
  ArtId path = AddRect(doc(), 0, 10, 10, 0);
  host().Suites().SetSlot(kAILayerSuite, 13, 16, reinterpret_cast<SPSuiteFn>(&LockedLayer));
  SelectionSuites suites(basic());
  EXPECT_EQ(ThrownMessage([&] { suites.ValidateWholeEditableArtForTool(ArtHandle(path)); }), kLayer);
}

TEST_F(WholeEditableTest, SelectArtTreeLeavesLockedAndHiddenArtAndItsContentsAlone) {
  ArtId group = AddGroup(doc());
  ArtId shown = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, group);
  ArtId hidden = AddGroup(doc(), Place::InsideBottom, group);
  ArtId insideHidden = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, hidden);
  doc().art(hidden)->hidden = true;
  ArtId locked = AddGroup(doc());
  ArtId insideLocked = AddRect(doc(), 0, 10, 10, 0, Place::InsideTop, locked);
  doc().art(locked)->locked = true;
  const simhost::DocumentState before = doc().state();

  SelectionSuites suites(basic());
  suites.SelectArtTree(ArtHandle(locked));
  EXPECT_EQ(doc().state(), before);

  suites.SelectArtTree(ArtHandle(group));
  EXPECT_TRUE(doc().art(group)->selected);
  EXPECT_TRUE(doc().art(shown)->selected);
  EXPECT_FALSE(doc().art(hidden)->selected);
  EXPECT_FALSE(doc().art(insideHidden)->selected);
  EXPECT_FALSE(doc().art(insideLocked)->selected);
}

}  // namespace
