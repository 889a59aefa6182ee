/*
 * Checks the simulated host's suites for art properties: dictionaries, opacity masks, transforms,
 * path segments, styles, colours, isolation and document settings. A test usually builds art
 * straight in the document, acquires a suite through basic(), calls it as a plug-in would, and
 * then compares the answers with expected values or with the document itself. Some functions are
 * named suite members, while others are reached by their position in the function table through
 * the At helpers. References and strings taken from the host are given back within the test that
 * took them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_blend_style.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_dictionary.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_hard_soft.h"
#include "sdk/suites/ai_isolation_mode.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_transform_art.h"
#include "simhost/suites/dictionary_refs.h"
#include "simhost/suites/unicode_strings.h"
#include "tests/simhost/artwork_fixture.h"

namespace {
using namespace simhost;
using pexa_test::HeldArtSuites;

// Reads the suite as a plain table of function pointers and casts one slot to Fn. Nothing checks
// the cast, so the position and Fn must both belong to the version the holder acquired; a wrong
// pair calls a function with the wrong signature.
template <class Fn>
Fn At(const pexa::ScopedSuite& s, size_t position) {
  return reinterpret_cast<Fn>(static_cast<const SPSuiteFn*>(s.Get())[position]);
}
// Serves typed holders such as ScopedPathSuite. A plain ScopedSuite fits both templates, and the
// compiler then prefers the first as the more specialised.
template <class Fn, class Held>
Fn At(const Held& s, size_t position) {
  return reinterpret_cast<Fn>(static_cast<const SPSuiteFn*>(s.Get())[position]);
}

class PropertiesTest : public pexa_test::ArtworkTest {
 protected:
  // The corners run anticlockwise with y up, and the tests depend on that order: segment 1 is (1,
  // 0), and the signed area is +1.
  ArtId Square() { return Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Place::InsideTop, LayerGroup(), "square"); }
  std::string Text(AIUnicodeStringHandle h) { return host().Service<UnicodeStrings>().Text(h); }
};

// Follows one art's dictionary from its first reading to the release of its references. The order
// matters: the entry is deleted and the art disposed of while references are still held, to show
// that they go stale without becoming invalid to release.
TEST_F(PropertiesTest, DictionariesHoldEntriesAndNestedDictionariesAndCountTheirReferences) {
  ArtId square = Square();
  HeldArtSuites s(basic());
  pexa::ScopedDictionarySuite held(basic(), kAIDictionarySuite, 8);
  const auto& d = *held.As<AIDictionarySuite>();
  auto key = reinterpret_cast<AIDictKeyFn>(d.KeyFromName);
  EXPECT_EQ(key("name"), key("name"));  // interned
  EXPECT_EQ(key(""), nullptr);
  // Position 33 answers 0 while the art has no entries; the same call answers 1 once entries have
  // been written.
  EXPECT_EQ(s.At<AIArtHasFn>(33)(ArtHandle(square)), 0);

  AIDictionaryRef dict = nullptr, nested = nullptr, again = nullptr;
  ASSERT_EQ(s.At<AIArtDictionaryFn>(32)(ArtHandle(square), &dict), kNoErr);
  EXPECT_FALSE(doc().art(square)->dictionary.has_value());  // reading made nothing
  ASSERT_EQ(reinterpret_cast<AIDictSetStringFn>(d.SetStringEntry)(dict, key("name"), "名前"), kNoErr);
  ASSERT_EQ(reinterpret_cast<AIDictNewDictFn>(d.NewDictEntry)(dict, key("inner"), &nested), kNoErr);
  ASSERT_EQ(reinterpret_cast<AIDictSetIntegerFn>(d.SetIntegerEntry)(nested, key("n"), 42), kNoErr);
  ASSERT_EQ(reinterpret_cast<AIDictGetDictFn>(d.GetDictEntry)(dict, key("inner"), &again), kNoErr);
  // One reference each for dict, nested and again. The last two reach the same inner dictionary,
  // yet each call handed out a reference that needs its own release.
  EXPECT_EQ(host().Service<DictionaryRefs>().Outstanding(), 3);

  int32_t n = 0, type = 0;
  const char* text = nullptr;
  // Reads through again what was written through nested, so the two references must share one
  // dictionary rather than hold copies.
  ASSERT_EQ(reinterpret_cast<AIDictGetIntegerFn>(d.GetIntegerEntry)(again, key("n"), &n), kNoErr);
  EXPECT_EQ(n, 42);
  ASSERT_EQ(reinterpret_cast<AIDictGetStringFn>(d.GetStringEntry)(dict, key("name"), &text), kNoErr);
  EXPECT_STREQ(text, "名前");
  // The two failures differ: a key holding another type gives kDictionaryTypeErr, an absent key
  // gives kBadParameterCode.
  EXPECT_EQ(reinterpret_cast<AIDictGetIntegerFn>(d.GetIntegerEntry)(dict, key("name"), &n), kDictionaryTypeErr);
  EXPECT_EQ(reinterpret_cast<AIDictGetStringFn>(d.GetStringEntry)(dict, key("absent"), &text), kBadParameterCode);
  ASSERT_EQ(reinterpret_cast<AIDictEntryTypeFn>(d.GetEntryType)(dict, key("inner"), &type), kNoErr);
  EXPECT_EQ(type, kDictionaryEntryType);
  EXPECT_EQ(s.At<AIArtHasFn>(33)(ArtHandle(square)), 1);
  EXPECT_EQ(doc().art(square)->dictionary,
            (Dictionary{{"name", "名前"}, {"inner", Dictionary{{"n", int32_t{42}}}}}));

  // Deleting the entry leaves its references finding nothing; so does disposing of the art.
  ASSERT_EQ(reinterpret_cast<AIDictDeleteFn>(d.DeleteEntry)(dict, key("inner")), kNoErr);
  EXPECT_EQ(reinterpret_cast<AIDictGetIntegerFn>(d.GetIntegerEntry)(again, key("n"), &n), kBadParameterCode);
  ASSERT_EQ(s.At<AIArtDisposeFn>(1)(ArtHandle(square)), kNoErr);
  // IsKnown returns a yes or no, not a code, so a reference whose art is gone simply answers 0.
  EXPECT_EQ(reinterpret_cast<AIDictIsKnownFn>(d.IsKnown)(dict, key("name")), 0);
  // The references outlive the art and must still be released, once each. The extra release of
  // dict that follows is refused, since its count has already been used up.
  for (AIDictionaryRef r : {dict, nested, again}) EXPECT_EQ(reinterpret_cast<AIDictReleaseFn>(d.ReleaseDictionary)(r), kNoErr);
  EXPECT_EQ(reinterpret_cast<AIDictReleaseFn>(d.ReleaseDictionary)(dict), kBadParameterCode);

  // The document's own dictionary, through the Document suite.
  pexa::ScopedDocumentSuite documents(basic(), kAIDocumentSuite, 16);
  AIDictionaryRef docDict = nullptr;
  ASSERT_EQ(At<AIDocumentDictionaryFn>(documents, 20)(&docDict), kNoErr);
  ASSERT_EQ(reinterpret_cast<AIDictSetBooleanFn>(d.SetBooleanEntry)(docDict, key("flag"), 1), kNoErr);
  reinterpret_cast<AIDictReleaseFn>(d.ReleaseDictionary)(docDict);
  // Compares the whole dictionary, so an entry other than the flag would fail the test as well.
  EXPECT_EQ(doc().state().dictionary, (Dictionary{{"flag", true}}));
}

// Builds a mask on one square, puts art with a mask of its own inside it, copies the whole to a
// second square and then disposes of the first. The second square has to exist before the copy, as
// Copy goes from one art to another.
TEST_F(PropertiesTest, OpacityMasksHoldAnyArtNestAndCopyDeeply) {
  ArtId square = Square(), other = Square();
  pexa::ScopedSuite held(basic(), kAIMaskSuite, 5);
  const auto& m = *held.As<AIMaskSuite>();
  HeldArtSuites s(basic());
  AIMaskRef mask = nullptr;
  ASSERT_EQ(m.GetMask(ArtHandle(square), &mask), kNoErr);
  // Having no mask is not an error: the call succeeds and yields null, so a caller has to test the
  // reference as well as the code.
  EXPECT_EQ(mask, nullptr);
  ASSERT_EQ(m.CreateMask(ArtHandle(square)), kNoErr);
  // An art takes one mask at a time; a second CreateMask is refused and leaves the first in place,
  // as the following GetMask shows.
  EXPECT_EQ(m.CreateMask(ArtHandle(square)), kBadParameterCode);
  ASSERT_EQ(m.GetMask(ArtHandle(square), &mask), kNoErr);
  // A new mask starts linked and clipping, with the other three flags off. The OR below is 0 only
  // if each of them is 0.
  EXPECT_EQ(m.GetLinked(mask), 1);
  EXPECT_EQ(m.GetClipping(mask), 1);
  EXPECT_EQ(m.GetInverted(mask) | m.GetDisabled(mask) | m.IsEditingArt(mask), 0);
  ASSERT_EQ(m.SetInverted(mask, 1), kNoErr);
  ASSERT_EQ(m.SetEditingArt(mask, 1), kNoErr);
  EXPECT_EQ(m.IsEditingArt(mask), 1);

  // Any kind of art goes into the mask's group, masks included.
  AIArtHandle group = nullptr, compound = nullptr, inner = nullptr;
  ASSERT_EQ(m.GetArt(mask, &group), kNoErr);
  ASSERT_EQ(s.At<AIArtNewFn>(0)(kAICompoundPathArt, kPlaceInsideOnTop, group, &compound), kNoErr);
  ASSERT_EQ(s.At<AIArtNewFn>(0)(kAIPathArt, kPlaceInsideOnTop, compound, &inner), kNoErr);
  ASSERT_EQ(m.CreateMask(compound), kNoErr);
  ASBoolean isMask = 0;
  // The path is not directly in the mask group but a level down, inside the compound path, so the
  // answer has to come from its ancestors.
  ASSERT_EQ(m.IsMaskArt(inner, &isMask), kNoErr);
  EXPECT_EQ(isMask, 1);
  AILayerHandle layer = nullptr;
  ASSERT_EQ(s.At<AIArtLayerOfFn>(5)(inner, &layer), kNoErr);
  // Art inside a mask still belongs to a layer: that of the art the mask hangs on.
  EXPECT_EQ(layer, LayerHandle(doc().currentLayer()));

  // A copy is deep: the other square gets a mask group of its own with its own nested mask.
  ASSERT_EQ(m.Copy(ArtHandle(square), ArtHandle(other)), kNoErr);
  AIMaskRef copied = nullptr;
  AIArtHandle copiedGroup = nullptr, copiedCompound = nullptr;
  ASSERT_EQ(m.GetMask(ArtHandle(other), &copied), kNoErr);
  ASSERT_EQ(m.GetArt(copied, &copiedGroup), kNoErr);
  EXPECT_NE(copiedGroup, group);
  // Inverted was set on the source before copying, so reading 1 here shows that the flags travel
  // with the art.
  EXPECT_EQ(m.GetInverted(copied), 1);
  // Position 10 leads from the copied group to the compound path inside it, whose own mask must
  // have been copied too.
  ASSERT_EQ(s.At<AIArtRelativeFn>(10)(copiedGroup, &copiedCompound), kNoErr);
  AIMaskRef nestedCopy = nullptr;
  ASSERT_EQ(m.GetMask(copiedCompound, &nestedCopy), kNoErr);
  EXPECT_NE(nestedCopy, nullptr);

  // Disposing of the masked art takes its mask along.
  ASSERT_EQ(s.At<AIArtDisposeFn>(1)(ArtHandle(square)), kNoErr);
  EXPECT_EQ(s.At<AIArtValidFn>(19)(inner, 1), 0);
  EXPECT_EQ(m.GetArt(mask, &group), kBadParameterCode);
  // GetLinked has no error code to return, so a stale mask reads as 0, although the same reference
  // read 1 while its art was alive.
  EXPECT_EQ(m.GetLinked(mask), 0);
}

// Art points are kept in the internal frame while matrices are given in the user frame, so the
// tests below need a ruler origin away from zero to tell the two apart. The mask is made before
// the transform so that it can be seen to follow.
TEST_F(PropertiesTest, TransformsTakeUserFrameMatricesAndHardSoftConvertsBetweenTheFrames) {
  doc().rulerOrigin() = {100, 700};
  ArtId square = Square();
  doc().art(square)->style().strokeWidth = 2;
  ASSERT_TRUE(doc().CreateMask(square));
  ArtId maskPath = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, doc().art(square)->mask->art);
  pexa::ScopedSuite transform(basic(), kAITransformArtSuite, 3);
  pexa::ScopedSuite hardSoft(basic(), kAIHardSoftSuite, 6);
  const auto& hs = *hardSoft.As<AIHardSoftSuite>();

  // Harden and soften are inverse; harden maps the user origin to the ruler origin, y flipped.
  AIRealPoint user{3, 4}, internal{}, back{};
  // With the origin at (100, 700), the user point (3, 4) becomes h = 100 + 3 = 103 and v = 700 - 4
  // = 696.
  ASSERT_EQ(hs.AIRealPointHarden(&user, &internal), kNoErr);
  EXPECT_EQ(internal.h, 103);
  EXPECT_EQ(internal.v, 696);
  ASSERT_EQ(hs.AIRealPointSoften(&internal, &back), kNoErr);
  EXPECT_EQ(back.h, 3);
  EXPECT_EQ(back.v, 4);

  // A quarter turn in the user frame about the user origin, strokes scaled by 3.
  AIRealMatrix turn{0, 1, -1, 0, 0, 0};
  ASSERT_EQ(transform.As<AITransformArtSuite>()->TransformArt(ArtHandle(square), &turn, 3, kTransformObjects | kScaleLines),
            kNoErr);
  // AIRealMatrixHarden rewrites the matrix in place, so a copy is hardened and turn stays in the
  // user frame for the point-by-point check.
  AIRealMatrix hardened = turn;
  ASSERT_EQ(hs.AIRealMatrixHarden(&hardened), kNoErr);
  auto apply = [](const AIRealMatrix& m, Point p) { return Point{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; };
  const Point corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corner (0, 0) softens to (-100, 700), turns to (-700, -100) and hardens to (100 - 700, 700
  // + 100) = (-600, 800). Two routes are compared: the hardened matrix must match exactly, while
  // the route through separate points is allowed 1e-9 because it rounds in different places.
  for (size_t i = 0; i < 4; ++i) {
    // The same as soften, turn, harden, one point at a time.
    AIRealPoint in{corners[i].x, corners[i].y}, u{}, turned{}, out{};
    hs.AIRealPointSoften(&in, &u);
    turned = {turn.a * u.h + turn.c * u.v, turn.b * u.h + turn.d * u.v};
    hs.AIRealPointHarden(&turned, &out);
    EXPECT_EQ(doc().art(square)->segments[i].p, apply(hardened, corners[i]));
    EXPECT_NEAR(doc().art(square)->segments[i].p.x, out.h, 1e-9);
    EXPECT_NEAR(doc().art(square)->segments[i].p.y, out.v, 1e-9);
  }
  // The width of 2 times the line scale of 3; the scale argument counts here because kScaleLines
  // is among the flags.
  EXPECT_EQ(doc().art(square)->style().strokeWidth, 6);
  EXPECT_EQ(doc().art(maskPath)->segments[1].p, apply(hardened, {1, 0}));  // a linked mask moves along

  EXPECT_EQ(transform.As<AITransformArtSuite>()->TransformArt(ArtHandle(square), nullptr, 1, 1), kBadParameterCode);

  // The top art moved with its children but not its masks (0x443), art inside a mask alone (0x403).
  ArtId group = Add(ArtKind::Group, Place::InsideTop, LayerGroup());
  ArtId child = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, group);
  doc().CreateMask(group);
  ArtId inMask = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, doc().art(group)->mask->art);
  // A pure shift along x is the same in both frames, since the ruler origin cancels out and only y
  // is flipped. That lets the expected points below be written as plain (10, 0).
  AIRealMatrix shift{1, 0, 0, 1, 10, 0};
  ASSERT_EQ(transform.As<AITransformArtSuite>()->TransformArt(ArtHandle(group), &shift, 1, 0x443), kNoErr);
  EXPECT_EQ(doc().art(child)->segments[0].p, (Point{10, 0}));
  EXPECT_EQ(doc().art(inMask)->segments[0].p, (Point{0, 0}));
  ArtId maskGroup = doc().art(group)->mask->art;
  // With 0x403 aimed at the mask group, the path inside stays at (0, 0); the same flags aimed at
  // the path itself move it.
  ASSERT_EQ(transform.As<AITransformArtSuite>()->TransformArt(ArtHandle(maskGroup), &shift, 1, 0x403), kNoErr);
  EXPECT_EQ(doc().art(inMask)->segments[0].p, (Point{0, 0}));
  ASSERT_EQ(transform.As<AITransformArtSuite>()->TransformArt(ArtHandle(inMask), &shift, 1, 0x403), kNoErr);
  EXPECT_EQ(doc().art(inMask)->segments[0].p, (Point{10, 0}));
}

// Segment calls take a start index and a count, and a range has to lie inside the path. The first
// square is changed by the writes below, so the measures use a fresh one.
TEST_F(PropertiesTest, PathsReadAndWriteSegmentsSelectionAndMeasures) {
  ArtId square = Square();
  pexa::ScopedPathSuite held(basic(), kAIPathSuite, 12);
  uint16_t count = 0, state = 9;
  ASSERT_EQ(At<AIPathGetSegmentCountFn>(held, 0)(ArtHandle(square), &count), kNoErr);
  EXPECT_EQ(count, 4);
  // Each entry is the anchor, the in handle, the out handle and the corner flag. Written from
  // index 1, the two entries replace segments 1 and 2 and leave 0 and 3 alone.
  AIPathSegment segs[2] = {{{5, 5}, {4, 5}, {6, 5}, 0}, {{7, 7}, {7, 7}, {7, 7}, 1}};
  ASSERT_EQ(At<AIPathSetSegmentsFn>(held, 3)(ArtHandle(square), 1, 2, segs), kNoErr);
  AIPathSegment read[4]{};
  ASSERT_EQ(At<AIPathGetSegmentsFn>(held, 2)(ArtHandle(square), 0, 4, read), kNoErr);
  EXPECT_EQ(read[1].out.h, 6);
  EXPECT_EQ(read[2].corner, 1);
  // Segments 3 and 4 are asked for, but a path of four ends at index 3, so the range is refused
  // instead of cut short.
  EXPECT_EQ(At<AIPathGetSegmentsFn>(held, 2)(ArtHandle(square), 3, 2, read), kBadParameterCode);

  // Selecting anchor by anchor: the path is wholly selected once all are.
  auto fully = [&] {
    int32_t attrs = 0;
    HeldArtSuites s(basic());
    s.At<AIArtGetUserAttrFn>(7)(ArtHandle(square), kArtFullySelected | kArtSelected, &attrs);
    return attrs;
  };
  // The check comes before the selection in each round: nothing is selected at i = 0, and one to
  // three anchors are at i = 1 to 3. The last anchor gets kSegmentInSelected rather than 1, which
  // shows that this state counts towards a wholly selected path too.
  for (uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fully(), i == 0 ? 0 : kArtSelected);
    ASSERT_EQ(At<AIPathSetSegmentSelectedFn>(held, 11)(ArtHandle(square), i, i == 3 ? kSegmentInSelected : 1), kNoErr);
  }
  EXPECT_EQ(fully(), kArtSelected | kArtFullySelected);
  ASSERT_EQ(At<AIPathGetSegmentSelectedFn>(held, 10)(ArtHandle(square), 3, &state), kNoErr);
  EXPECT_EQ(state, kSegmentInSelected);

  // The unit square's area is 1 anticlockwise, -1 reversed, its length 4; an open quarter arc
  // closed by straight lines encloses nearly pi / 4.
  ArtId unit = Square();
  double area = 0, length = 0;
  ASSERT_EQ(At<AIPathMeasureFn>(held, 14)(ArtHandle(unit), &area), kNoErr);
  EXPECT_DOUBLE_EQ(area, 1);
  ASSERT_EQ(At<AIPathMeasureFn>(held, 13)(ArtHandle(unit), &length), kNoErr);
  EXPECT_DOUBLE_EQ(length, 4);
  ASSERT_EQ(At<AIPathReverseFn>(held, 12)(ArtHandle(unit)), kNoErr);
  ASSERT_EQ(At<AIPathMeasureFn>(held, 14)(ArtHandle(unit), &area), kNoErr);
  EXPECT_DOUBLE_EQ(area, -1);
  // The usual handle length for drawing a quarter of a unit circle with one cubic curve. The curve
  // is only close to a circle, hence the tolerance of 3e-4 below.
  const double k = 0.5522847498;
  ArtId quarter = Add(ArtKind::Path, Place::InsideTop, LayerGroup());
  // The origin, then (1, 0) with its out handle at (1, k), then (0, 1) with its in handle at (k,
  // 1). The path is left open, so the area has to include the straight closing side.
  doc().art(quarter)->segments = {Segment::Corner({0, 0}), {{1, 0}, {1, 0}, {1, k}, false}, {{0, 1}, {k, 1}, {0, 1}, false}};
  ASSERT_EQ(At<AIPathMeasureFn>(held, 14)(ArtHandle(quarter), &area), kNoErr);
  EXPECT_NEAR(area, M_PI / 4, 3e-4);
}

// Writes one style with a distinct value in most fields, so that swapped or dropped fields show up
// on reading, first on a path and then on a compound path.
TEST_F(PropertiesTest, PathStylesReadBackEveryFieldWritten) {
  ArtId square = Square();
  CustomColorId spot = doc().AddCustomColor({"Gold", CustomColor::Model::Cmyk, {0, 0.2, 0.9, 0.1}, true, false});
  ArtId compound = Add(ArtKind::CompoundPath, Place::InsideTop, LayerGroup());
  ArtId front = Polygon({{0, 0}, {1, 0}, {1, 1}}, Place::InsideTop, compound);
  ArtId backmost = Polygon({{0, 0}, {2, 0}, {2, 2}}, Place::InsideBottom, compound);
  pexa::ScopedPathStyleSuite held(basic(), kAIPathStyleSuite, 13);
  AIPathStyle style{};
  style.fillPaint = 1;
  style.fill.color.kind = kCustomColor;
  // A custom colour is stored as its handle with a second value, here 0.25; memcmp below compares
  // the two together, byte for byte.
  style.fill.color.c.c = {CustomHandle(spot), 0.25};
  style.fill.overprint = 1;
  style.strokePaint = 1;
  style.stroke.color.kind = kFourColor;
  style.stroke.color.c.f = {0.1, 0.2, 0.3, 0.4};
  style.stroke.width = 2.5;
  style.stroke.dash.length = 3;
  style.stroke.dash.offset = 1;
  style.stroke.dash.array[0] = 4;
  style.stroke.dash.array[1] = 2;
  style.stroke.dash.array[2] = 1;
  style.stroke.cap = kAIRoundCap;
  style.stroke.join = kAIBevelJoin;
  style.stroke.miterLimit = 7;
  style.evenodd = 1;
  style.resolution = 800;
  for (ArtId target : {square, compound}) {
    SCOPED_TRACE(target == square ? "path" : "compound path");
    ASSERT_EQ(At<AIPathStyleSetPathStyleFn>(held, 24)(ArtHandle(target), &style, 0, 0), kNoErr);
    AIPathStyle read{};
    // Started at 9, a value the call is not expected to give, so that the later comparison with 1
    // proves both were written.
    ASBoolean first = 9, second = 9;
    ASSERT_EQ(At<AIPathStyleGetPathStyleFn>(held, 23)(ArtHandle(target), &read, &first, &second), kNoErr);
    EXPECT_EQ(memcmp(&read.fill.color.c.c, &style.fill.color.c.c, sizeof style.fill.color.c.c), 0);
    EXPECT_EQ(read.fill.color.kind, kCustomColor);
    EXPECT_EQ(read.stroke.color.c.f.black, 0.4);
    EXPECT_EQ(read.stroke.dash.length, 3);
    EXPECT_EQ(read.stroke.dash.array[2], 1);
    EXPECT_EQ(read.stroke.cap, kAIRoundCap);
    EXPECT_EQ(read.stroke.join, kAIBevelJoin);
    EXPECT_EQ(read.stroke.miterLimit, 7);
    EXPECT_EQ(read.stroke.width, 2.5);
    // The four flags were each written as 1, so they add up to 4.
    EXPECT_EQ(read.fill.overprint + read.fillPaint + read.strokePaint + read.evenodd, 4);
    EXPECT_EQ(read.resolution, 800);
    EXPECT_EQ(first, 1);  // the fill and the stroke were read from the art
    EXPECT_EQ(second, 1);
  }
  // The style was set on the compound path alone, and both of its child paths must have received
  // it.
  EXPECT_EQ(doc().art(front)->style(), doc().art(backmost)->style());
  // Two refusals: a colour kind of kGradient on a path, and a valid target type missing, as a
  // layer's group is not a path.
  style.fill.color.kind = kGradient;
  EXPECT_EQ(At<AIPathStyleSetPathStyleFn>(held, 24)(ArtHandle(square), &style, 0, 0), kBadParameterCode);
  EXPECT_EQ(At<AIPathStyleSetPathStyleFn>(held, 24)(ArtHandle(LayerGroup()), &style, 0, 0), kBadParameterCode);
}

// What the colour management takes in: each model in its own space, faded toward paper.
TEST_F(PropertiesTest, SampleAppearanceFadesEachModelTowardPaper) {
  pexa::ScopedSuite customs(basic(), kAICustomColorSuite, 8);
  const auto& cc = *customs.As<AICustomColorSuite>();
  // A colour, the space its appearance should be reported in, and the four components expected at
  // a tint of 0.5.
  struct Case {
    CustomColor color;
    int32_t space;
    std::array<float, 4> half;
  };
  const Case cases[] = {
      {{"Gold", CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true, false}, kAICMYKColorSpace, {0, 0.1f, 0.4f, 0.05f}},
      {{"Sky", CustomColor::Model::Rgb, {0.2, 0.6, 1, 0}, false, false}, kAIRGBColorSpace, {0.6f, 0.8f, 1, 0}},
      {{"Clay", CustomColor::Model::Lab, {40, 10, -20, 0}, true, false}, kAILabColorSpace, {70, 5, -10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color.name);
    AICustomColorHandle handle = CustomHandle(doc().AddCustomColor(c.color));
    int32_t space = -1;
    // Filled with 9 so that unused components must be written too: the fourth value of the RGB and
    // Lab cases has to come back as 0.
    AISampleComponent values[4] = {9, 9, 9, 9};
    // At half tint, paper is 0 for inks, 1 for RGB and (100, 0, 0) for Lab. Gold's 0.8 becomes
    // 0.4, Sky's 0.2 becomes 1 - 0.8 * 0.5 = 0.6, and Clay's lightness becomes 100 - 60 * 0.5 =
    // 70.
    ASSERT_EQ(cc.GetCustomColorSampleAppearance(handle, 0.5, &space, values), kNoErr);
    EXPECT_EQ(space, c.space);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(values[i], c.half[static_cast<size_t>(i)]) << i;
    // A tint above 1 is refused rather than clamped.
    EXPECT_EQ(cc.GetCustomColorSampleAppearance(handle, 1.5, &space, values), kBadParameterCode);
  }
}

// Walks through several small suites on one document. The square collects a spot fill, an opacity
// and a blending mode along the way, and the art style checks rely on them.
TEST_F(PropertiesTest, ColoursBlendingStylesIsolationAndDocumentSettings) {
  ArtId square = Square();
  CustomColorId gold = doc().AddCustomColor({"Gold", CustomColor::Model::Cmyk, {0, 0.2, 0.8, 0.1}, true, false});
  pexa::ScopedSuite customs(basic(), kAICustomColorSuite, 8);
  const auto& cc = *customs.As<AICustomColorSuite>();
  AICustomColor def{};
  ASSERT_EQ(cc.GetCustomColor(CustomHandle(gold), &def), kNoErr);
  EXPECT_EQ(def.kind, kCustomFourColor);
  EXPECT_EQ(def.values[2], 0.8);
  EXPECT_EQ(def.flag, kCustomSpotColor);
  // The caller makes the string, the suite fills it in, and the caller disposes of it.
  AIUnicodeStringHandle name = host().Service<UnicodeStrings>().Make("");
  ASSERT_EQ(cc.GetCustomColorName(CustomHandle(gold), name), kNoErr);
  EXPECT_EQ(Text(name), "Gold");
  host().Service<UnicodeStrings>().Dispose(name);
  int32_t space = -1;
  double values[4]{};
  ASSERT_EQ(cc.GetCustomColorAppearance(CustomHandle(gold), 0.5, &space, values), kNoErr);
  EXPECT_EQ(values[2], 0.4);
  // Set directly in the document so that the colour is in use when its deletion is tried.
  doc().art(square)->style().fill = Color::Custom(gold);
  EXPECT_EQ(cc.DeleteCustomColor(CustomHandle(gold)), kBadParameterCode);  // in use

  pexa::ScopedSuite blends(basic(), kAIBlendStyleSuite, 5);
  const auto& bs = *blends.As<AIBlendStyleSuite>();
  ASSERT_EQ(bs.SetOpacity(ArtHandle(square), 0.5), kNoErr);
  ASSERT_EQ(bs.SetBlendingMode(ArtHandle(square), kAIMultiplyBlendingMode), kNoErr);
  EXPECT_EQ(bs.GetOpacity(ArtHandle(square)), 0.5);
  EXPECT_EQ(bs.SetOpacity(ArtHandle(square), 1.5), kBadParameterCode);
  // A layer's group cannot be given a blending mode, but it can be asked for one and answers
  // normal.
  EXPECT_EQ(bs.SetBlendingMode(ArtHandle(LayerGroup()), 1), kBadParameterCode);
  EXPECT_EQ(bs.GetBlendingMode(ArtHandle(LayerGroup())), kAINormalBlendingMode);

  pexa::ScopedSuite styles(basic(), kAIArtStyleSuite, 8);
  const auto& as = *styles.As<AIArtStyleSuite>();
  AIArtStyleHandle a = nullptr, b = nullptr;
  int32_t kind = 0, features = 0;
  // Made after the square was changed and left as they are, so the two share one appearance that
  // differs from the square's.
  ArtId plain = Square(), twin = Square();
  ASSERT_EQ(as.GetArtStyle(ArtHandle(square), &a), kNoErr);
  ASSERT_EQ(as.GetArtStyleKind(a, &kind), kNoErr);
  // The opacity and blending mode set above are what make this style more than a plain fill and
  // stroke.
  EXPECT_EQ(kind, kAIComplexStyle);
  ASSERT_EQ(as.GetArtStyleFeatures(a, -1, &features), kNoErr);
  // Masked to the two bits of interest, so other features may be reported without failing the
  // test.
  EXPECT_EQ(features & (kArtStyleHasOpacity | kArtStyleHasBlend), kArtStyleHasOpacity | kArtStyleHasBlend);
  ASSERT_EQ(as.GetArtStyle(ArtHandle(plain), &a), kNoErr);
  ASSERT_EQ(as.GetArtStyle(ArtHandle(twin), &b), kNoErr);
  EXPECT_EQ(a, b);  // the same appearance, one handle
  EXPECT_EQ(as.IsStyleSimple(a), 1);

  pexa::ScopedSuite isolation(basic(), kAIIsolationModeSuite, 5);
  const auto& iso = *isolation.As<AIIsolationModeSuite>();
  ArtId group = Add(ArtKind::Group, Place::InsideTop, LayerGroup());
  EXPECT_EQ(iso.IsInIsolationMode(), 0);
  // Isolation needs art that can hold other art here: the path is refused and the mode stays off,
  // while the group is accepted.
  EXPECT_EQ(iso.EnterIsolationMode(ArtHandle(square), 0), kBadParameterCode);
  ASSERT_EQ(iso.EnterIsolationMode(ArtHandle(group), 1), kNoErr);
  EXPECT_EQ(iso.IsInIsolationMode(), 1);
  ASSERT_EQ(iso.ExitIsolationMode(), kNoErr);
  EXPECT_EQ(iso.IsInIsolationMode(), 0);

  // The scale is written in the document and read through the suite, while the units make the
  // whole trip through the suite.
  doc().settings().scale = 10;
  pexa::ScopedSuite documents(basic(), kAIDocumentSuite, 21);
  double scale = 0;
  int16_t units = -1;
  ASSERT_EQ(At<AIDocumentScaleFn>(documents, kAIDocumentScalePosition19)(&scale), kNoErr);
  EXPECT_EQ(scale, 10);
  ASSERT_EQ(At<AIDocumentSetUnitsFn>(documents, 6)(kMillimetersUnits), kNoErr);
  ASSERT_EQ(At<AIDocumentGetUnitsFn>(documents, 5)(&units), kNoErr);
  EXPECT_EQ(units, kMillimetersUnits);
  // A unit number the host does not know is refused.
  EXPECT_EQ(At<AIDocumentSetUnitsFn>(documents, 6)(9), kBadParameterCode);
}

}  // namespace
