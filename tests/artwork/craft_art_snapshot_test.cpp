/*
 * Runs BuildArtSnapshot against a simulated host document: each test builds a tree of art, takes
 * snapshots of chosen roots and checks the items, marks and fingerprints, or the message of the
 * refusal. Steps within a test share one document, so later expectations often count on art made
 * earlier. Some tests put their own function in a suite slot to alter or count what the host
 * answers; the host's pointer must be fetched before the slot is replaced, because the new
 * function calls it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "artwork/craft/art_snapshot_build.h"
#include "artwork/craft/workflow_targets.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ate_text_range.h"
#include "simhost/host.h"
#include "simhost/suites/suite_calls.h"
#include "tests/artwork/craft_host_test.h"
#include "tests/support/thrown_message.h"

namespace {
using namespace pexa;
using namespace pexa_test;
using simhost::ArtId;
using simhost::ArtKind;
using simhost::Place;
using Doc = simhost::Document;

// A path of `anchors` corners along a line, inside `target`.
ArtId AddLine(simhost::Document& doc, size_t anchors, ArtId target = ArtId::None) {
  ArtId id = doc.NewArt(ArtKind::Path, Place::InsideBottom, target);
  for (size_t i = 0; i < anchors; ++i) {
    doc.art(id)->segments.push_back(simhost::Segment::Corner({static_cast<double>(i), 0}));
  }
  return id;
}

class ArtSnapshotTest : public CraftHostTest {
 protected:
  // The limits need long walks; the host's call journal would only slow them down.
  void SetUp() override {
    CraftHostTest::SetUp();
    simhost::CurrentSuiteCalls().SetEnabled(false);
  }
  // The order of the targets is kept, so it decides the order of the root items. The fixed string
  // comes back as the snapshot's context fingerprint.
  ArtSnapshot Snap(const std::vector<ArtId>& targets) {
    std::vector<AIArtHandle> handles;
    for (ArtId id : targets) handles.push_back(ArtHandle(id));
    return BuildArtSnapshot(craft(), handles, "context");
  }
  // Gives the message of the exception, or an empty string when the snapshot is accepted; the
  // limit tests use the empty string to show that a total exactly at the limit still passes.
  std::string Refusal(const std::vector<ArtId>& targets) {
    return ThrownMessage([&] { static_cast<void>(Snap(targets)); });
  }
  // Each new shape goes to the bottom of its target, so siblings appear in the snapshot in the
  // order they were created.
  ArtId Rect(ArtId target = ArtId::None) { return AddRect(doc(), 0, 10, 10, 0, Place::InsideBottom, target); }
  ArtId TextFrame(const std::u16string& text, ArtId target = ArtId::None) {
    ArtId frame = doc().NewTextFrame(simhost::TextType::Point, Place::InsideBottom, target);
    doc().story(doc().art(frame)->text().story)->Insert(0, text, {});
    return frame;
  }
  // The mask is made on the first call for an owner and reused afterwards, so several calls can
  // fill the same mask. The check is an EXPECT because a gtest ASSERT returns without a value and
  // cannot stand in this function.
  ArtId MaskArtOf(ArtId owner) {
    if (!doc().art(owner)->mask) {
      EXPECT_TRUE(doc().CreateMask(owner));
    }
    return doc().art(owner)->mask->art;
  }
};

TEST_F(ArtSnapshotTest, ItemsInPreOrderWithTheirRecords) {
  // The scale is reported beside the geometry and not applied to it: the rectangle's right edge
  // below is still 20, not 40.
  doc().settings().scale = 2;
  ArtId group = AddGroup(doc());
  ArtId rect = AddRect(doc(), 0, 10, 20, 0, Place::InsideBottom, group);
  doc().art(rect)->style().strokePaint = true;
  doc().art(rect)->style().stroke = simhost::Color::Cmyk(0, 1, 0, 0);
  doc().art(rect)->style().strokeWidth = 3;
  ArtId compound = doc().NewArt(ArtKind::CompoundPath, Place::InsideBottom, group);
  AddRect(doc(), 0, 10, 10, 0, Place::InsideBottom, compound);
  ArtId hole = AddRect(doc(), 2, 8, 8, 2, Place::InsideBottom, compound);
  doc().art(hole)->style().evenOdd = true;
  ArtId clipGroup = AddGroup(doc(), Place::InsideBottom, group);
  doc().art(clipGroup)->clipped = true;
  ArtId clip = Rect(clipGroup);
  doc().art(clip)->clip = true;
  ArtId text = TextFrame(u"ab");

  const ArtSnapshot s = Snap({group, text});
  EXPECT_EQ(s.contextFingerprint, "context");
  EXPECT_EQ(s.documentScale, 2);
  // A compound path's members are its paths records, not items of their own.
  ASSERT_EQ(s.items.size(), 6u);
  // Roots are given as indices into the flat item list. The group and its four descendants take 0
  // to 4, so the text frame is item 5, and both roots have parent -1.
  EXPECT_EQ(s.rootIndices, (std::vector<int32_t>{0, 5}));
  const std::vector<int32_t> kinds = {1, 2, 3, 1, 2, 4};
  const std::vector<int32_t> parents = {-1, 0, 0, 0, 3, -1};
  for (size_t i = 0; i < s.items.size(); ++i) {
    SCOPED_TRACE(i);
    const ArtSnapshotItem& item = s.items[i];
    EXPECT_EQ(item.kind, kinds[i]);
    EXPECT_EQ(item.parentIndex, parents[i]);
    EXPECT_EQ(item.documentScale, 2);
    EXPECT_FALSE(item.fingerprint.empty());
  }
  EXPECT_EQ(s.items[0].childIndices, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(s.items[3].childIndices, (std::vector<int32_t>{4}));
  EXPECT_TRUE(s.items[3].clippedGroup);
  EXPECT_TRUE(s.items[4].isClipPath);
  EXPECT_FALSE(s.items[1].isClipPath);

  const ArtSnapshotItem& path = s.items[1];
  EXPECT_EQ(path.art, ArtHandle(rect));
  EXPECT_EQ(path.bounds.left, 0);
  EXPECT_EQ(path.bounds.right, 20);
  EXPECT_EQ(path.bounds.top, 10);
  ASSERT_EQ(path.paths.size(), 1u);
  EXPECT_TRUE(path.paths[0].closed);
  ASSERT_EQ(path.paths[0].segments.size(), 4u);
  EXPECT_EQ(path.paths[0].segments[1].p.h, 20);
  EXPECT_EQ(path.fill.kind, 3);
  EXPECT_EQ(path.stroke.kind, 1);
  // The host document holds colour parts from 0 to 1, the snapshot from 0 to 100, so the full
  // magenta of 1 reads as 100.
  EXPECT_EQ(path.stroke.comps[1], 100);
  EXPECT_EQ(path.strokeWidth, 3);
  // 20 by 10. The sign of the area depends on which way the path runs, so only its size is
  // compared.
  EXPECT_DOUBLE_EQ(std::abs(path.pathArea), 200);

  // Members in child order, each with its own fill rule; the item's area sums the members'.
  const ArtSnapshotItem& cp = s.items[2];
  ASSERT_EQ(cp.paths.size(), 2u);
  EXPECT_FALSE(cp.paths[0].evenOdd);
  EXPECT_TRUE(cp.paths[1].evenOdd);
  // 100 for the outer square plus 36 for the 6 by 6 one inside it: the inner area is added, not
  // cut out.
  EXPECT_DOUBLE_EQ(std::abs(cp.pathArea), 136);

  const ArtSnapshotItem& frame = s.items[5];
  // The two characters were inserted together with the same attributes, yet they give two runs.
  EXPECT_EQ(frame.textRuns.size(), 2u);
  EXPECT_FALSE(frame.textFingerprint.empty());
  // The text fingerprint is contained in the item's own, so a change of text also shows when only
  // item fingerprints are compared.
  EXPECT_NE(frame.fingerprint.find(frame.textFingerprint), std::string::npos);
}

// An object marks itself and everything below it when it is hidden, locked, see-through or
// blended; a layer's group also when its layer is hidden or locked.
TEST_F(ArtSnapshotTest, EffectsByteReachesEveryDescendant) {
  struct Case {
    const char* what;
    std::function<void(simhost::Document&, ArtId)> change;
    bool marked;
  };
  // An opacity of 0.99995 counts as opaque, so tiny deviations from 1 do not mark anything.
  const std::vector<Case> cases = {
      {"opacity 0.5", [](simhost::Document& d, ArtId g) { d.art(g)->opacity = 0.5; }, true},
      {"opacity 0.99995", [](simhost::Document& d, ArtId g) { d.art(g)->opacity = 0.99995; }, false},
      {"multiply", [](simhost::Document& d, ArtId g) { d.art(g)->blendMode = 1; }, true},
      {"locked", [](simhost::Document& d, ArtId g) { d.art(g)->locked = true; }, true},
      {"hidden", [](simhost::Document& d, ArtId g) { d.art(g)->hidden = true; }, true},
      {"plain", [](simhost::Document&, ArtId) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArtId outer = AddGroup(doc());
    ArtId group = AddGroup(doc(), Place::InsideBottom, outer);
    ArtId inner = AddGroup(doc(), Place::InsideBottom, group);
    Rect(inner);
    c.change(doc(), group);
    const ArtSnapshot s = Snap({outer});
    ASSERT_EQ(s.items.size(), 4u);
    // The change is made on the second of four nested levels: the mark passes down to the inner
    // group and its rectangle but not up to the outer group.
    EXPECT_FALSE(s.items[0].marked);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(s.items[i].marked, c.marked) << i;
  }

  simhost::LayerId layer = doc().AddLayer("hidden", 0);
  // Only the layer is hidden; its group keeps its own flags, so the mark on the group must come
  // from looking up the layer.
  doc().layer(layer)->hidden = true;
  const ArtId layerGroup = doc().layer(layer)->group;
  Rect(layerGroup);
  const ArtSnapshot s = Snap({layerGroup});
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].kind, 0);
  EXPECT_TRUE(s.items[0].marked);
  EXPECT_TRUE(s.items[1].marked);
  EXPECT_EQ(s.items[0].bounds.right, 10);  // a layer's group spans its children
}

// A suite slot takes a plain function pointer, which cannot carry captures, so the host's function
// and the art to restyle are kept in globals.
ASErr (*hostArtStyle)(AIArtHandle, AIArtStyleHandle*) = nullptr;
AIArtHandle restyled = nullptr;
ASErr RestyledArtStyle(AIArtHandle art, AIArtStyleHandle* style) {
  const ASErr code = hostArtStyle(art, style);
  if (art == restyled) *style = reinterpret_cast<AIArtStyleHandle>(style);  // any other handle
  return code;
}

// Each single change to what prints makes the two snapshots differ; no change keeps them equal.
TEST_F(ArtSnapshotTest, EverySingleChangeShowsInTheFingerprints) {
  struct Scene {
    ArtId group, rect, stroked, spotted, raster, masked, maskRect, maskRaster, nestedRect;
    simhost::CustomColorId spot;
  };
  // Each case gets a scene of its own, so changes made by earlier cases are not in the snapshots
  // it compares.
  auto build = [&] {
    Scene sc;
    sc.group = AddGroup(doc());
    sc.rect = Rect(sc.group);
    doc().art(sc.rect)->style().fill = simhost::Color::Cmyk(0.5, 0.2, 0, 0);
    sc.stroked = Rect(sc.group);
    doc().art(sc.stroked)->style().strokePaint = true;
    doc().art(sc.stroked)->style().stroke = simhost::Color::Gray(1);
    // The group's id goes into the name to tell this scene's spot colour from those of earlier
    // scenes, which stay in the same document.
    sc.spot = doc().AddCustomColor({"Spot " + std::to_string(static_cast<int>(sc.group)), {}, {0, 1, 0, 0}});
    sc.spotted = Rect(sc.group);
    doc().art(sc.spotted)->style().fill = simhost::Color::Custom(sc.spot);
    sc.raster = doc().NewArt(ArtKind::Raster, Place::InsideBottom, sc.group);
    doc().art(sc.raster)->raster() = {2, 2, 0, 8, 255, 0, false, {1, 0, 0, -1, 0, 20}, {0, 0, 0, 0}, {}};
    sc.masked = Rect(sc.group);
    sc.maskRect = AddRect(doc(), 2, 8, 8, 2, Place::InsideTop, MaskArtOf(sc.masked));
    sc.maskRaster = doc().NewArt(ArtKind::Raster, Place::InsideBottom, MaskArtOf(sc.masked));
    doc().art(sc.maskRaster)->raster() = doc().art(sc.raster)->raster();
    // This mask belongs to a rectangle that itself lies in a mask, so the last level is reached
    // only if masks are followed recursively.
    sc.nestedRect = AddRect(doc(), 3, 7, 7, 3, Place::InsideTop, MaskArtOf(sc.maskRect));
    return sc;
  };
  struct Case {
    const char* what;
    std::function<void(Doc&, const Scene&)> change;
  };
  const std::vector<Case> cases = {
      {"name", [](Doc& d, const Scene& s) { d.art(s.rect)->name = "renamed"; }},
      {"opacity", [](Doc& d, const Scene& s) { d.art(s.rect)->opacity = 0.999; }},
      {"colour component", [](Doc& d, const Scene& s) { d.art(s.rect)->style().fill.values[1] = 0.21; }},
      {"spot name", [](Doc& d, const Scene& s) { d.customColor(s.spot)->name += "x"; }},
      {"anchor", [](Doc& d, const Scene& s) { d.art(s.rect)->segments[2].p.x = 10.5; }},
      {"stroke cap", [](Doc& d, const Scene& s) { d.art(s.stroked)->style().cap = simhost::LineCap::Round; }},
      {"mask content", [](Doc& d, const Scene& s) { d.art(s.maskRect)->segments[0].p.y = 9; }},
      {"image edited in place", [](Doc& d, const Scene& s) { d.art(s.raster)->raster().pixels[3] = 9; }},
      {"image in a mask edited", [](Doc& d, const Scene& s) { d.art(s.maskRaster)->raster().pixels[0] = 9; }},
      {"mask inside a mask", [](Doc& d, const Scene& s) { d.art(s.nestedRect)->segments[1].p.x = 6; }},
      {"art style", [&](Doc&, const Scene& s) {
         // The replacement stays in the slot for the rest of the test. Running this step again
         // while it is there would fetch RestyledArtStyle as the host's function, and it would
         // then call itself without end.
         hostArtStyle = reinterpret_cast<decltype(hostArtStyle)>(host().Suites().Slot(kAIArtStyleSuite, 8, 1));
         restyled = ArtHandle(s.stroked);
         host().Suites().SetSlot(kAIArtStyleSuite, 8, 1, reinterpret_cast<SPSuiteFn>(&RestyledArtStyle));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Scene sc = build();
    const ArtSnapshot before = Snap({sc.group});
    // Two snapshots of the untouched scene must agree first; otherwise fingerprints that differ on
    // every run would satisfy the check after the change.
    EXPECT_TRUE(SameSnapshotFingerprints(before, Snap({sc.group})));
    c.change(doc(), sc);
    EXPECT_FALSE(SameSnapshotFingerprints(before, Snap({sc.group})));
  }
}

TEST_F(ArtSnapshotTest, ObjectAndNestingLimits) {
  ArtId group = AddGroup(doc());
  // With the group itself this makes exactly 20000 objects, the largest number accepted; the extra
  // group below is one too many.
  for (int i = 0; i < 19999; ++i) doc().NewArt(ArtKind::Group, Place::InsideBottom, group);
  EXPECT_EQ(Snap({group}).items.size(), 20000u);
  ArtId extra = AddGroup(doc());
  EXPECT_EQ(Refusal({group, extra}), "图层过于复杂，请拆分后识别（最多 20000 个对象）");

  // Depth has a limit of its own: the top group with 60 nested levels passes and one more is
  // refused, though only 62 objects are involved. The message is the same as for too many objects.
  ArtId top = AddGroup(doc());
  ArtId at = top;
  for (int depth = 1; depth <= 60; ++depth) at = AddGroup(doc(), Place::InsideBottom, at);
  EXPECT_EQ(Refusal({top}), "");
  AddGroup(doc(), Place::InsideBottom, at);
  EXPECT_EQ(Refusal({top}), "图层过于复杂，请拆分后识别（最多 20000 个对象）");
}

TEST_F(ArtSnapshotTest, AnchorsCountAcrossPathsAndMasks) {
  ArtId group = AddGroup(doc());
  // Four paths of 50000 anchors reach the limit of 200000 exactly, so any further anchor must be
  // refused.
  for (int i = 0; i < 4; ++i) AddLine(doc(), 50000, group);
  EXPECT_EQ(Refusal({group}), "");
  ArtId one = AddLine(doc(), 1);
  EXPECT_EQ(Refusal({group, one}), "图层锚点过多，请拆分后识别（最多 200000 个锚点）");
  ArtId masked = Rect();
  AddLine(doc(), 1, MaskArtOf(masked));
  // The rectangle's own four anchors come first, so the overflow is met inside its mask.
  EXPECT_EQ(Refusal({group, masked}), "图层锚点过多，请拆分后识别（最多 200000 个锚点）");
  // Without its own anchors the rectangle leaves the total at 200000, so the single anchor in the
  // mask is the one too many and the mask's own message appears.
  doc().art(masked)->segments.clear();
  EXPECT_EQ(Refusal({group, masked}), "不透明蒙版锚点过多");
}

TEST_F(ArtSnapshotTest, MaskObjectsCountOverTheWholeSnapshot) {
  ArtId first = Rect();
  const ArtId art = MaskArtOf(first);
  // The rectangle and these 20000 mask objects make 20001 and still pass, so mask objects are
  // counted apart from the items of the selection.
  for (int i = 0; i < 19999; ++i) doc().NewArt(ArtKind::Group, Place::InsideBottom, art);
  EXPECT_EQ(Refusal({first}), "");  // the mask's group and 19999 objects
  // The second mask holds nothing but its own group, yet that one object passes the limit, because
  // the count runs on from the first mask.
  ArtId second = Rect();
  MaskArtOf(second);
  EXPECT_EQ(Refusal({first, second}), "不透明蒙版过于复杂或层级循环");
}

// The frames whose text the snapshot reads, counted at the host.
int framesRead = 0;
decltype(ATETextRangeSuite::GetContents) hostContents = nullptr;
ATEErr CountedContents(ATETextRangeRef range, ATEUnicode* buffer, int32_t capacity, int32_t* count) {
  ++framesRead;
  return hostContents(range, buffer, capacity, count);
}

// Text inside opacity masks counts toward the same limit as the frames of the selection, so
// masks full of long frames stop being read at the limit.
TEST_F(ArtSnapshotTest, TextCharactersCountInMasksToo) {
  const std::u16string long_(10000, u'a');
  ArtId own = AddGroup(doc());
  for (int i = 0; i < 19; ++i) TextFrame(long_, own);
  ArtId masked = Rect();
  TextFrame(long_, MaskArtOf(masked));
  EXPECT_EQ(Refusal({own, masked}), "");  // 190000 characters of the selection, 10000 in a mask

  ArtId masks = AddGroup(doc());
  // Each frame gets a mask of its own on a separate rectangle, so reading can stop between one
  // mask and the next.
  for (int i = 0; i < 30; ++i) TextFrame(long_, MaskArtOf(Rect(masks)));
  hostContents = reinterpret_cast<decltype(hostContents)>(host().Suites().Slot(kATETextRangeSuite, 1, 10));
  host().Suites().SetSlot(kATETextRangeSuite, 1, 10, reinterpret_cast<SPSuiteFn>(&CountedContents));
  // The counter is a global, so it is cleared just before the run whose reads are checked.
  framesRead = 0;
  EXPECT_EQ(Refusal({own, masked, masks}), "选区文字过多，请拆分后生成");
  // 19 frames in the group and one in the first mask reach 200000 characters, which is still
  // allowed. The next frame is read and found to be over, and the other 29 are never read.
  EXPECT_EQ(framesRead, 21);  // the first of the 30 masks passes the limit
}

// Gradients of 1024 stops make a few thousand paths outgrow the fingerprint limit; the limit
// is met while the snapshot grows.
TEST_F(ArtSnapshotTest, FingerprintBytesAreLimited) {
  simhost::Gradient gradient{"many", simhost::Gradient::Type::Linear, {}};
  for (int i = 0; i < 1024; ++i) gradient.stops.push_back({i * 100.0 / 1023, 50, simhost::Color::Gray(i / 1023.0), 1});
  const simhost::GradientId g = doc().AddGradient(gradient);
  ArtId group = AddGroup(doc());
  // 1500 rectangles of four anchors stay far below the object and anchor limits, so the refusal
  // has to come from size: with 1024 stops each, they describe about 1.5 million stops.
  for (int i = 0; i < 1500; ++i) {
    ArtId rect = Rect(group);
    doc().art(rect)->style().fill = simhost::Color::Gradient(g, {0, 0}, 0, 10);
  }
  EXPECT_EQ(Refusal({group}), "源图层快照过大，请拆分后识别");
}

TEST_F(ArtSnapshotTest, StructureRefusals) {
  ArtId group = AddGroup(doc());
  ArtId child = Rect(group);
  // The child is reached twice, once through its group and once as a target, and the second
  // meeting is refused, not skipped.
  EXPECT_EQ(Refusal({group, child}), "图稿层级循环或对象重复");

  ArtId compound = doc().NewArt(ArtKind::CompoundPath, Place::InsideBottom);
  Rect(compound);
  ArtId member = Rect(compound);
  EXPECT_EQ(CollectCompoundMembers(craft(), ArtHandle(compound)).size(), 2u);
  // The simulated host keeps compound paths to paths; its type answer stands for a text frame.
  static AIArtHandle textMember = nullptr;
  static AIArtTypeFn hostType = nullptr;
  textMember = ArtHandle(member);
  hostType = reinterpret_cast<AIArtTypeFn>(host().Suites().Slot(kAIArtSuite, 19, 6));
  host().Suites().SetSlot(kAIArtSuite, 19, 6, reinterpret_cast<SPSuiteFn>(+[](AIArtHandle art, int16_t* type) {
                            // The host answers first and only the chosen member's type is then
                            // overwritten, so other art keeps its real type.
                            const ASErr code = hostType(art, type);
                            if (art == textMember) *type = kAITextFrameArt;
                            return code;
                          }));
  EXPECT_EQ(Refusal({compound}), "复合路径含有不支持的对象，请先整理源图稿");
}

TEST_F(ArtSnapshotTest, PaintOrderOfTargets) {
  // Both go to the bottom in turn, so the rectangle made first lies in front. The comparison is
  // true when its first argument is the one in front.
  ArtId front = Rect();
  ArtId back = Rect();
  ArtId group = AddGroup(doc());
  ArtId inside = Rect(group);
  const AIArtSuite* art = craft().Art();
  EXPECT_TRUE(CompareArtPaintOrder(art, ArtHandle(front), ArtHandle(back)));
  EXPECT_FALSE(CompareArtPaintOrder(art, ArtHandle(back), ArtHandle(front)));
  // A group and an object inside it have no front or back relative to each other, so the
  // comparison throws and does not pick an order.
  EXPECT_EQ(ThrownMessage([&] { static_cast<void>(CompareArtPaintOrder(art, ArtHandle(group), ArtHandle(inside))); }),
            "选区叠放顺序无效");
  // From here on the host function used for ordering fails, and its error code must appear in
  // decimal in the message.
  host().Suites().SetFunctionFailure(kAIArtSuite, 19, 20, kBadParameterCode);
  EXPECT_EQ(ThrownMessage([&] { static_cast<void>(CompareArtPaintOrder(art, ArtHandle(front), ArtHandle(back))); }),
            "读取选区叠放顺序 (SDK 1346458189)");
}

}  // namespace
