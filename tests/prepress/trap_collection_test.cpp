// The trap object collection on the simulated host: objects of a document turned into colour
// regions (hidden art and guides counted, stroke bands before fills, clip groups, the clip masks
// of a target's own ancestors, text outlined, images sampled), and each refusal: transparency,
// blending, masks and complex styles on the object or an ancestor, locked or hidden ancestors,
// the nesting limit, clip masks without area, linked vector files and separation images.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "artwork/clip/measures.h"
#include "prepress/trap/trap_cms.h"
#include "prepress/trap/trap_run_context.h"
#include "simhost/io/document_json.h"
#include "simhost/suites/handles.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;

// Art that the tests look up by name, so each name used that way has to stay unique in the
// document. Most shapes pile up on the same 10 x 10 square near the origin; that does no harm,
// because a test collects one named object at a time and neighbours never meet. The three groups
// with a locked, hidden or half-transparent state hold children that are plain themselves, so a
// refusal of such a child can only come from its parent.
constexpr char kDocument[] = R"({"format": "pexa-document", "version": 1,
  "artboards": [{"name": "Page", "bounds": [-50, 350, 300, -50]}],
  "stories": [{"text": "IT", "chars": [{"length": 2, "fontSize": 40}]}],
  "layers": [{"name": "Art", "art": [
    {"kind": "path", "name": "Hidden", "hidden": true, "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}},
    {"kind": "path", "name": "Guide", "guide": true, "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}},
    {"kind": "path", "name": "Unpainted", "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}]},
    {"kind": "path", "name": "Stroked", "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}],
     "style": {"fill": {"cmyk": [1, 0, 0, 0]}, "stroke": {"cmyk": [0, 1, 0, 0]}, "strokeWidth": 2, "strokeOverprint": true}},
    {"kind": "group", "name": "Clip Group", "clipped": true, "children": [
      {"kind": "path", "clip": true, "closed": true, "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}, {"p": [0, 10]}]},
      {"kind": "path", "name": "Inside", "closed": true,
       "segments": [{"p": [-5, -5]}, {"p": [5, -5]}, {"p": [5, 5]}, {"p": [-5, 5]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]},
    {"kind": "group", "name": "Flat Clip", "clipped": true, "children": [
      {"kind": "path", "clip": true, "closed": true, "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [20, 0]}]},
      {"kind": "path", "closed": true,
       "segments": [{"p": [-5, -5]}, {"p": [5, -5]}, {"p": [5, 5]}, {"p": [-5, 5]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]},
    {"kind": "group", "name": "Clipped Parent", "clipped": true, "children": [
      {"kind": "path", "clip": true, "closed": true,
       "segments": [{"p": [100, 100]}, {"p": [110, 100]}, {"p": [110, 110]}, {"p": [100, 110]}]},
      {"kind": "group", "children": [
        {"kind": "path", "name": "Clipped Child", "closed": true,
         "segments": [{"p": [95, 95]}, {"p": [105, 95]}, {"p": [105, 105]}, {"p": [95, 105]}],
         "style": {"fill": {"cmyk": [0, 1, 0, 0]}}}]}]},
    {"kind": "group", "name": "Locked Parent", "locked": true, "children": [
      {"kind": "path", "name": "Locked Child", "closed": true,
       "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]},
    {"kind": "group", "name": "Hidden Parent", "hidden": true, "children": [
      {"kind": "path", "name": "Hidden Child", "closed": true,
       "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]},
    {"kind": "group", "name": "See Through", "opacity": 0.5, "children": [
      {"kind": "path", "name": "Through Child", "closed": true,
       "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}}]},
    {"kind": "path", "name": "Half", "opacity": 0.5, "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}},
    {"kind": "path", "name": "Multiply", "blendMode": 1, "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}}},
    {"kind": "path", "name": "Masked", "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}},
     "mask": {"art": [{"kind": "path", "closed": true, "segments": [{"p": [0, 0]}, {"p": [5, 0]}, {"p": [5, 5]}],
                       "style": {"fill": {"gray": 0}}}]}},
    {"kind": "path", "name": "Disabled Mask", "closed": true,
     "segments": [{"p": [0, 0]}, {"p": [10, 0]}, {"p": [10, 10]}], "style": {"fill": {"cmyk": [1, 0, 0, 0]}},
     "mask": {"disabled": true, "art": [{"kind": "path", "closed": true, "segments": [{"p": [0, 0]}, {"p": [5, 0]}, {"p": [5, 5]}],
                       "style": {"fill": {"gray": 0}}}]}},
    {"kind": "text", "name": "Word", "story": 0, "matrix": [1, 0, 0, 1, 0, 300]}]}]})";

// Each test gets a fresh document and a run context in which regions, colours and counters pile up
// over successive Collect calls. Indices such as regions[1] therefore depend on what the same test
// collected before.
class TrapCollectionTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // The workspace group is added through doc() and Context() needs both it and cms_, so the
  // context is built last.
  void SetUp() override {
    host().OpenDocument(simhost::ReadDocumentJson(kDocument));
    OutlineEngineHostTest::SetUp();
    workspace_ = pexa_test::AddGroup(doc());
    cms_ = std::make_unique<TrapCms>(craft(), false);
    Context(false);
  }
  // Goes backwards through the setup: the run context holds a bare pointer to the colour object,
  // which was itself built on the host's craft(), so each goes before what it leans on.
  void TearDown() override {
    run_.reset();
    cms_.reset();
    OutlineEngineHostTest::TearDown();
  }
  // Replaces the run context, which drops the regions and counters gathered so far. A test that
  // needs sampling calls it again with true, after changing settings_ and before its first
  // Collect.
  TrapRunContext& Context(bool sampled) {
    engine().workspace = simhost::ArtHandle(workspace_);
    run_ = std::make_unique<TrapRunContext>(&craft(), &engine(), cms_.get(), &settings_, nullptr, sampled,
                                            ImageBackgroundParams{});
    return *run_;
  }
  // A missing name fails the test and gives a null handle; a duplicate name also fails it but
  // still hands back the first match. EXPECT is used because ASSERT cannot return from a function
  // with a result.
  AIArtHandle Art(const std::string& name) {
    const std::vector<simhost::ArtId> found = doc().FindByName(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.empty() ? nullptr : simhost::ArtHandle(found.front());
  }
  // Gives the message of the refusal, or an empty string when the collection went through. By
  // default there is no incoming clip and the nesting starts at 0.
  std::string Collect(const std::string& name, int depth = 0, const clip::PathsD* clip = nullptr) {
    return ThrownMessage([&] { run_->CollectObjects(Art(name), clip, depth); });
  }
  // The sign of an outline's area only tells its winding, so it is dropped; holes wound the other
  // way still subtract.
  double RegionArea(size_t i) const { return std::fabs(clip::Area(run_->regions[i].outline)); }

  // The context is given the address of this member, not a copy made here, so it has to outlive
  // run_; being declared earlier, it does.
  TrapSettings settings_;
  simhost::ArtId workspace_{};
  std::unique_ptr<TrapCms> cms_;
  std::unique_ptr<TrapRunContext> run_;
};

TEST_F(TrapCollectionTest, HiddenArtAndGuidesAreCountedAndUnpaintedArtAddsNothing) {
  for (const char* name : {"Hidden", "Guide", "Unpainted"}) EXPECT_EQ(Collect(name), "") << name;
  // One for the hidden path and one for the guide. The unpainted path is passed over without being
  // counted.
  EXPECT_EQ(run_->skipped, 2u);
  EXPECT_TRUE(run_->regions.empty());
  EXPECT_TRUE(run_->colours.empty());
}

// The stroke paints over the fill, and the region list runs from front to back, so the band has to
// come before the fill.
TEST_F(TrapCollectionTest, AStrokedFilledPathGivesItsStrokeBandFirst) {
  ASSERT_EQ(Collect("Stroked"), "");
  ASSERT_EQ(run_->regions.size(), 2u);
  // The band, 2 wide around the square's edge, overprinting as its stroke does.
  EXPECT_NEAR(RegionArea(0), 12 * 12 - 8 * 8, 0.05);
  EXPECT_TRUE(run_->regions[0].overprint);
  EXPECT_EQ(run_->colours[0].kind, kFourColor);
  EXPECT_EQ(run_->colours[0].c.f.magenta, 1);
  EXPECT_EQ(run_->overprints, 1u);
  // The fill keeps its whole 10 x 10 outline: the inner half of the stroke, which lies over it, is
  // not cut away here.
  EXPECT_NEAR(RegionArea(1), 100, 1e-9);
  EXPECT_DOUBLE_EQ(InkAmount(run_->regions[1].ink, kCyanPlate), 1);
  // The stroke's colour took index 0, so the fill points at the second entry of colours.
  EXPECT_EQ(run_->regions[1].colorIndex, 1);
}

TEST_F(TrapCollectionTest, ClipGroupsCutTheirChildrenAndNeedAMaskWithArea) {
  ASSERT_EQ(Collect("Clip Group"), "");
  ASSERT_EQ(run_->regions.size(), 1u);  // the clipping path itself adds none
  // The child [-5, 5] x [-5, 5] meets the mask [0, 10] x [0, 10] in a 5 x 5 square.
  EXPECT_NEAR(RegionArea(0), 25, 1e-9);
  // The three points of this mask lie on one line, so it encloses nothing. The refusal leaves no
  // region behind, which is why the next one lands at index 1.
  EXPECT_EQ(Collect("Flat Clip"), "剪切组缺少有效轮廓");
  // An incoming clip narrows the group's mask further.
  const clip::PathsD left{{{-100, -100}, {2, -100}, {2, 100}, {-100, 100}}};
  ASSERT_EQ(Collect("Clip Group", 0, &left), "");
  // The 5 x 5 square is cut at x = 2, leaving 2 x 5.
  EXPECT_NEAR(RegionArea(1), 10, 1e-9);
}

// The clipped group sits two levels above the target, with a plain group between, so the search
// has to climb past the direct parent. The mask it finds is then handed to the collection as the
// incoming clip.
TEST_F(TrapCollectionTest, ATargetInsideAClippedGroupIsCutByThatGroupsMask) {
  bool hasClip = false;
  clip::PathsD mask;
  ASSERT_EQ(ThrownMessage([&] { mask = run_->ReadAncestorClip(Art("Clipped Child"), hasClip); }), "");
  EXPECT_TRUE(hasClip);
  ASSERT_EQ(Collect("Clipped Child", 0, &mask), "");
  // The child spans 95 to 105 and the mask 100 to 110 on both axes, which leaves 5 x 5.
  EXPECT_NEAR(RegionArea(0), 25, 1e-9);
  // A target with no clipped group above it has no clip at all.
  bool none = false;
  ASSERT_EQ(ThrownMessage([&] { (void)run_->ReadAncestorClip(Art("Stroked"), none); }), "");
  EXPECT_FALSE(none);
}

TEST_F(TrapCollectionTest, TransparencyBlendingAndMasksAreRefusedOnTheObjectAndOnItsAncestors) {
  // One message serves all five objects, including the see-through group when it is itself the
  // target. As an ancestor the same group gives a different message, checked below.
  const char* object = "选区含透明度、蒙版或复杂外观，请先在副本中拼合／扩展外观后陷印";
  // A disabled mask still marks the style (its mask bit), so it is refused too.
  for (const char* name : {"Half", "Multiply", "Masked", "Disabled Mask", "See Through"})
    EXPECT_EQ(Collect(name), object) << name;
  // These targets are plain paths, and the refusal comes from reading their ancestors, before any
  // collection.
  struct Case {
    const char* target;
    const char* message;
  } ancestors[] = {
      {"Through Child", "选区祖先含透明度或复杂外观，请选择完整编组并在副本中扩展后陷印"},
      {"Locked Child", "请显示并解锁选区所在编组"},
      {"Hidden Child", "请显示并解锁选区所在编组"},
  };
  for (const Case& c : ancestors) {
    bool hasClip = false;
    EXPECT_EQ(ThrownMessage([&] { (void)run_->ReadAncestorClip(Art(c.target), hasClip); }), c.message) << c.target;
  }
}

// The depth is passed in directly instead of nesting sixty groups. The target is a single path, so
// the limit holds for whatever object is entered at that depth, not just for groups.
TEST_F(TrapCollectionTest, DepthFiftyNinePassesAndSixtyIsTooDeep) {
  EXPECT_EQ(Collect("Stroked", 59), "");
  EXPECT_EQ(Collect("Stroked", 60), "陷印编组层级过深");
}

TEST_F(TrapCollectionTest, TextIsOutlinedOnTheCopyAndItsGlyphsBecomeRegions) {
  AIArtHandle copy = nullptr;
  // Outlining changes the art it works on, so the text is first duplicated into the workspace
  // group.
  ASSERT_EQ(craft().Art()->DuplicateArt(Art("Word"), kPlaceInsideOnTop, simhost::ArtHandle(workspace_), &copy), kNoErr);
  // The copy is known by its handle, so this skips Collect, which looks art up by name.
  ASSERT_EQ(ThrownMessage([&] { run_->CollectObjects(copy, nullptr, 0); }), "");
  // Counts the frame, not its two letters.
  EXPECT_EQ(run_->texts, 1u);
  ASSERT_FALSE(run_->regions.empty());
  double area = 0;
  for (size_t i = 0; i < run_->regions.size(); ++i) area += RegionArea(i);
  // A loose lower bound, since the exact area depends on the shapes of the font's glyphs.
  EXPECT_GT(area, 100);
  // The source frame stays text.
  EXPECT_EQ(doc().art(simhost::ArtIdOf(Art("Word")))->kind(), simhost::ArtKind::TextFrame);
}

TEST_F(TrapCollectionTest, SampledImagesMustBeRastersOfProcessPlates) {
  settings_.images = true;
  // The context from SetUp was built without sampling, so it is replaced before anything is
  // collected.
  Context(true);
  const simhost::ArtId pdf = doc().NewArt(simhost::ArtKind::Placed, simhost::Place::InsideTop);
  doc().art(pdf)->placed().file = "artwork.pdf";
  doc().art(pdf)->name = "Linked PDF";
  EXPECT_EQ(Collect("Linked PDF"), "链接矢量文件请先嵌入为图稿，再生成陷印");

  const simhost::ArtId spot = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideTop);
  simhost::RasterImage& s = doc().art(spot)->raster();
  s.width = s.height = 4;
  s.colorSpace = 4;  // separation
  s.bitsPerPixel = 8;
  // 4 x 4 pixels of one 8-bit channel make 16 bytes.
  s.pixels.assign(16, 255);
  doc().art(spot)->name = "Separation";
  EXPECT_EQ(Collect("Separation"), "图片含专色或未识别的印版，请先保留分色并单独处理");

  // A CMYK image is sampled: one image region with its grid and sampler.
  const simhost::ArtId photo = doc().NewArt(simhost::ArtKind::Raster, simhost::Place::InsideTop);
  simhost::RasterImage& p = doc().art(photo)->raster();
  p.width = p.height = 10;
  p.colorSpace = 2;
  p.bitsPerPixel = 32;
  // Maps pixel (x, y) to (x, 10 - y), so the picture's rows run downwards and it covers [0, 10] x
  // [0, 10].
  p.matrix = {1, 0, 0, -1, 0, 10};
  // Four bytes a pixel in the order cyan, magenta, yellow, black: full magenta throughout.
  for (int i = 0; i < 100; ++i) p.pixels.insert(p.pixels.end(), {0, 255, 0, 0});
  doc().art(photo)->name = "Photo";
  ASSERT_EQ(Collect("Photo"), "");
  EXPECT_EQ(run_->images, 1u);
  // The two images refused above left no regions in this same context.
  ASSERT_EQ(run_->regions.size(), 1u);
  EXPECT_TRUE(run_->regions[0].sampler);
  EXPECT_EQ(run_->regions[0].ink.image, 1);
  EXPECT_EQ(run_->imageGrids.size(), 1u);
  EXPECT_NEAR(RegionArea(0), 100, 2);
  // (5, 5) is the middle of the picture, and a plate byte of 255 reads as an ink amount of 1.
  EXPECT_DOUBLE_EQ(InkAmount(run_->regions[0].sampler({5, 5}).ink, kMagentaPlate), 1);
}

}  // namespace
}  // namespace pexa
