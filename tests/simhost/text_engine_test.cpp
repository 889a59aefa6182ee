// The host's text engine through its suites: shaping as HarfBuzz shapes, threading between
// frames, per-character features read back as set, and counted handles.
#include <gtest/gtest.h>
#include <hb.h>

#include <cmath>
#include <string>
#include <vector>

#include "sdk/suites/ai_document.h"
#include "sdk/suites/aiate_paint.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_char_features.h"
#include "sdk/suites/ate_font.h"
#include "sdk/suites/ate_para_features.h"
#include "sdk/suites/ate_story.h"
#include "sdk/suites/ate_text_frame.h"
#include "sdk/suites/ate_text_lines_iterator.h"
#include "sdk/suites/ate_text_range.h"
#include "sdk/suites/ate_application_paint.h"
#include "simhost/suites/handles.h"
#include "simhost/suites/text_refs.h"
#include "tests/simhost/host_suites_fixture.h"
#include "tests/simhost/matched_font.h"

namespace {

class TextEngineTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    frames = Acquire<AITextFrameSuite>(kAITextFrameSuite, kAITextFrameSuiteVersion);
    ranges = Acquire<ATETextRangeSuite>(kATETextRangeSuite, kATETextRangeSuiteVersion);
    chars = Acquire<ATECharFeaturesSuite>(kATECharFeaturesSuite, kATECharFeaturesSuiteVersion);
    fonts = Acquire<ATEFontSuite>(kATEFontSuite, kATEFontSuiteVersion);
    stories = Acquire<ATEStorySuite>(kATEStorySuite, kATEStorySuiteVersion);
    ateFrames = Acquire<ATETextFrameSuite>(kATETextFrameSuite, kATETextFrameSuiteVersion);
    lines = Acquire<ATETextLinesIteratorSuite>(kATETextLinesIteratorSuite, kATETextLinesIteratorSuiteVersion);
    paint = Acquire<AIATEPaintSuite>(kAIATEPaintSuite, kAIATEPaintSuiteVersion);
  }

  AIArtHandle PointText(const std::u16string& text, AIRealPoint at = {100, 700}) {
    AIArtHandle frame = nullptr;
    EXPECT_EQ(frames->NewPointText(kPlaceAboveAll, nullptr, 0, at, &frame), kNoErr);
    Append(frame, text);
    return frame;
  }
  AIArtHandle Box(double left, double top, double right, double bottom) {
    simhost::Document& doc = host().CurrentDocument();
    simhost::ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    simhost::Art& p = *doc.art(id);
    for (simhost::Point c : {simhost::Point{left, top}, {right, top}, {right, bottom}, {left, bottom}})
      p.segments.push_back(simhost::Segment::Corner(c));
    p.closed = true;
    return simhost::ArtHandle(id);
  }
  void Append(AIArtHandle frame, const std::u16string& text) {
    ATETextRangeRef r = WholeRange(frame);
    ASSERT_EQ(ranges->InsertAfter(r, reinterpret_cast<const ATEUnicode*>(text.data()), static_cast<int32_t>(text.size())),
              kATENoError);
    ranges->Release(r);
  }
  ATETextRangeRef WholeRange(AIArtHandle frame) {
    ATETextRangeRef r = nullptr;
    EXPECT_EQ(frames->GetATETextRange(frame, &r), kNoErr);
    return r;
  }
  // Applies features made by `fill` to story positions [start, end) of the frame.
  template <class Fill>
  void Style(AIArtHandle frame, int32_t start, int32_t end, Fill fill) {
    ATETextRangeRef r = WholeRange(frame);
    ASSERT_EQ(ranges->SetRange(r, start, end), kATENoError);
    ATECharFeaturesRef f = nullptr;
    ASSERT_EQ(chars->Initialize(&f), kATENoError);
    fill(f);
    ASSERT_EQ(ranges->ReplaceOrAddLocalCharFeatures(r, f), kATENoError);
    chars->Release(f);
    ranges->Release(r);
  }
  void SetFont(ATECharFeaturesRef f, const char* name) {
    ATEFontRef font = nullptr;
    ASSERT_EQ(fonts->FindFont(name, &font), kATENoError);
    ASSERT_EQ(chars->SetFont(f, font), kATENoError);
    fonts->Release(font);
  }

  struct Run {
    ATEGlyphRunInfo info;
    std::vector<uint32_t> ids;
    std::vector<AIRealPoint> origins;
    std::vector<double> advances;
    std::string font;
  };
  // The glyph runs of each line of a frame.
  std::vector<std::vector<Run>> Lines(AIArtHandle frame) {
    ATETextFrameRef f = nullptr;
    EXPECT_EQ(frames->GetATETextFrame(frame, &f), kNoErr);
    ATETextLinesIteratorRef it = nullptr;
    EXPECT_EQ(ateFrames->GetTextLinesIterator(f, &it), kATENoError);
    std::vector<std::vector<Run>> out;
    for (ATEBool8 done = 0; lines->IsDone(it, &done) == kATENoError && !done; lines->Next(it)) {
      int32_t count = 0;
      EXPECT_EQ(lines->GetGlyphRunCount(it, &count), kATENoError);
      std::vector<Run> runs;
      for (int32_t i = 0; i < count; ++i) {
        Run r;
        EXPECT_EQ(lines->GetGlyphRun(it, i, &r.info), kATENoError);
        r.ids.resize(static_cast<size_t>(r.info.glyphCount));
        r.origins.resize(r.ids.size());
        r.advances.resize(r.ids.size());
        int32_t n = 0;
        EXPECT_EQ(lines->GetGlyphs(it, i, r.ids.data(), r.origins.data(), r.advances.data(), r.info.glyphCount, &n),
                  kATENoError);
        ATEFontRef font = nullptr;
        EXPECT_EQ(lines->GetGlyphRunFont(it, i, &font), kATENoError);
        char name[64];
        fonts->GetPostScriptName(font, name, sizeof name, nullptr);
        r.font = name;
        fonts->Release(font);
        runs.push_back(std::move(r));
      }
      out.push_back(std::move(runs));
    }
    lines->Release(it);
    ateFrames->Release(f);
    return out;
  }

  const AITextFrameSuite* frames;
  const ATETextRangeSuite* ranges;
  const ATECharFeaturesSuite* chars;
  const ATEFontSuite* fonts;
  const ATEStorySuite* stories;
  const ATETextFrameSuite* ateFrames;
  const ATETextLinesIteratorSuite* lines;
  const AIATEPaintSuite* paint;
};

// What HarfBuzz itself makes of the text in the font fontconfig finds for `family`.
struct Reference {
  std::vector<uint32_t> ids;
  std::vector<double> advances;      // points at `size`
  std::vector<hb_glyph_extents_t> extents;
  double scale = 0;                  // points per font unit
};

Reference ShapeWithHarfBuzz(const char* family, const std::u16string& text, double size) {
  const pexa_test::MatchedFont matched = pexa_test::MatchFont(family);
  hb_blob_t* blob = hb_blob_create_from_file(matched.file.c_str());
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(matched.index));
  hb_font_t* font = hb_font_create(face);
  unsigned upem = hb_face_get_upem(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  Reference ref;
  ref.scale = size / upem;
  for (unsigned i = 0; i < count; ++i) {
    ref.ids.push_back(info[i].codepoint);
    ref.advances.push_back(pos[i].x_advance * ref.scale);
    hb_glyph_extents_t e{};
    hb_font_get_glyph_extents(font, info[i].codepoint, &e);
    ref.extents.push_back(e);
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return ref;
}

TEST_F(TextEngineTest, GlyphsAdvancesAndBoundsAreHarfBuzzsInEachRunsFont) {
  AIArtHandle frame = PointText(u"Hello 你好");
  Style(frame, 0, 6, [&](ATECharFeaturesRef f) {
    SetFont(f, "DejaVu Sans");
    chars->SetFontSize(f, 12);
  });
  Style(frame, 6, 8, [&](ATECharFeaturesRef f) {
    SetFont(f, "WenQuanYi Micro Hei");
    chars->SetFontSize(f, 12);
  });

  auto laid = Lines(frame);
  ASSERT_EQ(laid.size(), 1u);
  ASSERT_EQ(laid[0].size(), 2u);
  const struct {
    const char* family;
    std::u16string text;
    int32_t start;
  } expected[] = {{"DejaVu Sans", u"Hello ", 0}, {"WenQuanYi Micro Hei", u"你好", 6}};
  double x = 100;
  std::optional<simhost::Rect> ink;
  for (size_t r = 0; r < 2; ++r) {
    SCOPED_TRACE(expected[r].family);
    const Run& run = laid[0][r];
    Reference ref = ShapeWithHarfBuzz(expected[r].family, expected[r].text, 12);
    EXPECT_EQ(run.info.charStart, expected[r].start);
    EXPECT_EQ(run.info.charCount, static_cast<int32_t>(expected[r].text.size()));
    EXPECT_EQ(run.ids, ref.ids);
    ASSERT_EQ(run.advances.size(), ref.advances.size());
    for (size_t i = 0; i < ref.advances.size(); ++i) {
      EXPECT_NEAR(run.advances[i], ref.advances[i], 1e-9);
      EXPECT_NEAR(run.origins[i].h, x, 1e-9);
      EXPECT_NEAR(run.origins[i].v, 700, 1e-9);
      const hb_glyph_extents_t& e = ref.extents[i];
      if (e.width != 0)
        simhost::Unite(ink, {x + e.x_bearing * ref.scale, 700 + e.y_bearing * ref.scale,
                             x + (e.x_bearing + e.width) * ref.scale, 700 + (e.y_bearing + e.height) * ref.scale});
      x += ref.advances[i];
    }
  }
  EXPECT_EQ(laid[0][0].font, "DejaVuSans");
  EXPECT_EQ(laid[0][1].font, "WenQuanYiMicroHei");

  // The engine measures the curves themselves, HarfBuzz the font's boxes of their points: the
  // two agree to well under a hundredth of an em.
  ATETextRangeRef whole = WholeRange(frame);
  AIRealRect bounds{};
  ASSERT_EQ(ranges->GetInkBounds(whole, &bounds), kATENoError);
  ranges->Release(whole);
  ASSERT_TRUE(ink);
  EXPECT_NEAR(bounds.left, ink->left, 0.1);
  EXPECT_NEAR(bounds.right, ink->right, 0.1);
  EXPECT_NEAR(bounds.top, ink->top, 0.1);
  EXPECT_NEAR(bounds.bottom, ink->bottom, 0.1);
}

TEST_F(TextEngineTest, CharactersAFontLacksFallBackAndAMissingFontIsLogged) {
  AIArtHandle frame = PointText(u"Hi 你");
  Style(frame, 0, 4, [&](ATECharFeaturesRef f) { SetFont(f, "No Such Font Pro"); });
  auto laid = Lines(frame);
  ASSERT_EQ(laid.size(), 1u);
  ASSERT_EQ(laid[0].size(), 2u);
  EXPECT_EQ(laid[0][0].font, "DejaVuSans");
  EXPECT_EQ(laid[0][1].font, "WenQuanYiMicroHei");
  EXPECT_EQ(host().HostLog(),
            std::vector<std::string>{"font \"No Such Font Pro\" is not available; using \"DejaVuSans\""});
}

TEST_F(TextEngineTest, AThreadedStoryFlowsOnIntoItsNextFrameAndBackWhenThatGoes) {
  AIArtHandle first = nullptr, second = nullptr;
  ASSERT_EQ(frames->NewInPathText(kPlaceAboveAll, nullptr, 0, Box(100, 700, 160, 670), nullptr, 0, &first), kNoErr);
  ASSERT_EQ(frames->NewInPathText(kPlaceAboveAll, nullptr, 0, Box(100, 600, 300, 400), first, 1, &second), kNoErr);
  Append(first, u"one two three four five six seven eight");

  ATETextFrameRef a = nullptr;
  ASSERT_EQ(frames->GetATETextFrame(first, &a), kNoErr);
  ATEStoryRef story = nullptr;
  ASSERT_EQ(ateFrames->GetStory(a, &story), kATENoError);
  int32_t count = 0;
  EXPECT_EQ(stories->GetFrameCount(story, &count), kATENoError);
  EXPECT_EQ(count, 2);
  ATETextRangeRef inFirst = nullptr;
  ASSERT_EQ(ateFrames->GetTextRange(a, &inFirst), kATENoError);
  int32_t end = 0;
  ranges->GetEnd(inFirst, &end);
  // A 60-point box two lines high holds the first words; the rest is in the second frame.
  EXPECT_GT(end, 0);
  EXPECT_LT(end, 39);
  AIArtHandle next = nullptr;
  EXPECT_EQ(frames->GetNextFrame(first, &next), kNoErr);
  EXPECT_EQ(next, second);
  auto secondLines = Lines(second);
  ASSERT_EQ(secondLines.size(), 1u);
  EXPECT_EQ(secondLines[0][0].info.charStart, end);
  EXPECT_EQ(secondLines[0].back().info.charStart + secondLines[0].back().info.charCount, 39);
  ASBoolean fits = 0;
  EXPECT_EQ(frames->IsFitting(first, &fits), kNoErr);
  EXPECT_TRUE(fits);
  auto firstLines = Lines(first);
  EXPECT_EQ(firstLines.size(), 2u);
  for (const auto& line : firstLines) {
    // Every glyph but a line's last (the space it breaks after, which hangs) ends inside the box.
    const Run& run = line.back();
    size_t n = run.origins.size();
    ASSERT_GE(n, 2u);
    EXPECT_LE(run.origins[n - 2].h + run.advances[n - 2], 160 + 1e-9);
  }

  // Without the second frame the story overflows its only frame.
  ASSERT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(second)));
  EXPECT_EQ(stories->GetFrameCount(story, &count), kATENoError);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(frames->IsFitting(first, &fits), kNoErr);
  EXPECT_FALSE(fits);
  ranges->Release(inFirst);
  stories->Release(story);
  ateFrames->Release(a);
}

TEST_F(TextEngineTest, CharacterFeaturesReadBackAsSetAndMoveTheGlyphs) {
  AIArtHandle frame = PointText(u"abcd");
  AIColor red{};
  red.kind = kThreeColor;
  red.c.rgb = {1, 0, 0};
  ATEApplicationPaintRef redPaint = nullptr;
  ASSERT_EQ(paint->CreateATEApplicationPaint(&red, &redPaint), kNoErr);
  Style(frame, 2, 4, [&](ATECharFeaturesRef f) {
    chars->SetFontSize(f, 24);
    chars->SetTracking(f, 100);
    chars->SetBaselineShift(f, 3);
    chars->SetHorizontalScale(f, 2);
    chars->SetStrokeColor(f, redPaint);
    chars->SetStroke(f, 1);
    chars->SetStrokeOverprint(f, 1);
    chars->SetLineWidth(f, 0.5);
  });

  ATETextRangeRef r = WholeRange(frame);
  auto readAt = [&](int32_t start, int32_t end, bool local) {
    ranges->SetRange(r, start, end);
    ATECharFeaturesRef f = nullptr;
    EXPECT_EQ(local ? ranges->GetUniqueLocalCharFeatures(r, &f) : ranges->GetUniqueCharFeatures(r, &f), kATENoError);
    return f;
  };
  ATECharFeaturesRef styled = readAt(2, 4, true);
  ATEBool8 assigned = 0;
  double size = 0, shift = 0, scale = 0, width = 0;
  int32_t tracking = 0;
  ATEBool8 overprint = 0, stroke = 0;
  ATEApplicationPaintRef strokePaint = nullptr;
  EXPECT_EQ(chars->GetFontSize(styled, &assigned, &size), kATENoError);
  EXPECT_TRUE(assigned);
  EXPECT_EQ(size, 24);
  chars->GetTracking(styled, &assigned, &tracking);
  EXPECT_EQ(tracking, 100);
  chars->GetBaselineShift(styled, &assigned, &shift);
  EXPECT_EQ(shift, 3);
  chars->GetHorizontalScale(styled, &assigned, &scale);
  EXPECT_EQ(scale, 2);
  chars->GetStroke(styled, &assigned, &stroke);
  EXPECT_TRUE(stroke);
  chars->GetStrokeOverprint(styled, &assigned, &overprint);
  EXPECT_TRUE(assigned && overprint);
  chars->GetLineWidth(styled, &assigned, &width);
  EXPECT_EQ(width, 0.5);
  ASSERT_EQ(chars->GetStrokeColor(styled, &assigned, &strokePaint), kATENoError);
  AIColor back{};
  ASSERT_EQ(paint->GetAIColor(strokePaint, &back), kNoErr);
  EXPECT_EQ(back.kind, kThreeColor);
  EXPECT_EQ(back.c.rgb.red, 1);
  EXPECT_EQ(back.c.rgb.green, 0);
  // Over the whole text the size differs, so it is not assigned; the fill is everyone's default.
  ATECharFeaturesRef whole = readAt(0, 4, false);
  chars->GetFontSize(whole, &assigned, &size);
  EXPECT_FALSE(assigned);
  ATEBool8 fill = 0;
  chars->GetFill(whole, &assigned, &fill);
  EXPECT_TRUE(assigned && fill);
  ATECharFeaturesRef plainLocal = readAt(0, 2, true);
  chars->GetFontSize(plainLocal, &assigned, &size);
  EXPECT_FALSE(assigned);

  // The glyphs follow: 24 pt twice as wide, 2.4 pt of tracking, 3 pt up.
  auto laid = Lines(frame);
  ASSERT_EQ(laid.size(), 1u);
  ASSERT_EQ(laid[0].size(), 2u);
  const Run& plain = laid[0][0];
  const Run& big = laid[0][1];
  Reference c = ShapeWithHarfBuzz("DejaVu Sans", u"cd", 24);
  EXPECT_NEAR(big.advances[0], c.advances[0] * 2 + 2.4, 1e-9);
  EXPECT_NEAR(big.origins[0].v, 703, 1e-9);
  EXPECT_NEAR(big.origins[0].h, plain.origins[1].h + plain.advances[1], 1e-9);
  EXPECT_NEAR(big.info.fontSize, 24, 0);
  EXPECT_EQ(big.info.horizontalScale, 2);

  for (auto ref : {styled, whole, plainLocal}) chars->Release(ref);
  const ATEApplicationPaintSuite* paints =
      Acquire<ATEApplicationPaintSuite>(kATEApplicationPaintSuite, kATEApplicationPaintSuiteVersion);
  paints->Release(strokePaint);
  paints->Release(redPaint);
  ranges->Release(r);
}

TEST_F(TextEngineTest, EditsThroughARangeAndReleasedHandlesAreRefused) {
  AIArtHandle frame = PointText(u"Hello");
  ATETextRangeRef r = WholeRange(frame);
  ASSERT_EQ(ranges->SetRange(r, 1, 3), kATENoError);
  EXPECT_EQ(ranges->SetRange(r, 2, 9), kATEOutOfRange);
  ASSERT_EQ(ranges->Remove(r), kATENoError);
  const std::u16string x = u"XYZ";
  ASSERT_EQ(ranges->InsertAfter(r, reinterpret_cast<const ATEUnicode*>(x.data()), 3), kATENoError);
  int32_t size = 0;
  ranges->GetSize(r, &size);
  EXPECT_EQ(size, 3);  // the range covers what it inserted
  ATETextRangeRef all = WholeRange(frame);
  ATEUnicode buffer[16] = {};
  int32_t count = 0;
  ASSERT_EQ(ranges->GetContents(all, buffer, 4, &count), kATENoError);
  EXPECT_EQ(count, 4);  // at most the capacity
  ASSERT_EQ(ranges->GetContents(all, buffer, 16, &count), kATENoError);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), static_cast<size_t>(count)), u"HXYZlo");

  ATETextRangeRef clone = nullptr;
  ASSERT_EQ(ranges->Clone(all, &clone), kATENoError);
  ASSERT_EQ(ranges->Release(clone), kATENoError);
  EXPECT_EQ(ranges->GetSize(clone, &size), kATEBadParameter);
  EXPECT_EQ(ranges->Release(clone), kATEBadParameter);
  // A range handle given to the frame suite is refused, not read as a frame.
  ATETextFrameRef wrong = reinterpret_cast<ATETextFrameRef>(all);
  ATEStoryRef story = nullptr;
  EXPECT_EQ(ateFrames->GetStory(wrong, &story), kATEBadParameter);
  // Selecting text puts the host into text editing; deselecting it all ends it.
  const auto* document = Acquire<AIDocumentSuite>(kAIDocumentSuite, 16);
  auto editing = [&] {
    ASBoolean on = 9;
    EXPECT_EQ(reinterpret_cast<AIDocumentGetFlagFn>(document->GetTextEditingState)(&on), kNoErr);
    return on;
  };
  EXPECT_EQ(editing(), 0);
  ASSERT_EQ(ranges->Select(r, 0), kATENoError);
  EXPECT_EQ(editing(), 1);
  ASSERT_EQ(ranges->DeSelect(all), kATENoError);
  EXPECT_EQ(editing(), 0);
  ranges->Release(all);
  ranges->Release(r);
  // A range whose story went with its frame reads nothing, and its selection ends the editing.
  ATETextRangeRef orphan = WholeRange(frame);
  ASSERT_EQ(ranges->Select(orphan, 0), kATENoError);
  EXPECT_EQ(editing(), 1);
  ASSERT_TRUE(host().CurrentDocument().Delete(simhost::ArtIdOf(frame)));
  EXPECT_EQ(ranges->GetSize(orphan, &size), kATEBadParameter);
  EXPECT_EQ(editing(), 0);
  ranges->Release(orphan);
}

TEST_F(TextEngineTest, PathTextRunsAlongItsPathAndParagraphsTakeTheirJustification) {
  // Up a vertical path: every glyph on the line x = 50, each one further up by its advance.
  simhost::Document& doc = host().CurrentDocument();
  simhost::ArtId line = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
  doc.art(line)->segments = {simhost::Segment::Corner({50, 0}), simhost::Segment::Corner({50, 30})};
  AIArtHandle onPath = nullptr;
  ASSERT_EQ(frames->NewOnPathText(kPlaceAboveAll, nullptr, 0, simhost::ArtHandle(line), 0.5, nullptr, 0, &onPath), kNoErr);
  EXPECT_EQ(host().CurrentDocument().art(line), nullptr);  // the frame took the path
  Append(onPath, u"iiiiiiiiii");
  auto along = Lines(onPath);
  ASSERT_EQ(along.size(), 1u);
  const Run& run = along[0][0];
  ASSERT_GE(run.origins.size(), 2u);
  EXPECT_NEAR(run.origins[0].h, 50, 1e-9);
  EXPECT_NEAR(run.origins[0].v, 15, 1e-9);  // half way along
  EXPECT_NEAR(run.origins[1].v, 15 + run.advances[0], 1e-9);
  // What runs past the path's end is left over.
  double room = 15;
  size_t fit = 0;
  for (double a = 0; fit < 10 && a + run.advances[0] <= room + 1e-9; a += run.advances[0]) ++fit;
  EXPECT_EQ(run.origins.size(), fit);
  ASBoolean fits = 1;
  EXPECT_EQ(frames->IsFitting(onPath, &fits), kNoErr);
  EXPECT_FALSE(fits);

  // Area text: a centred paragraph sits in the middle of its box, a right-aligned one at its end.
  AIArtHandle area = nullptr;
  ASSERT_EQ(frames->NewInPathText(kPlaceAboveAll, nullptr, 0, Box(0, 700, 200, 600), nullptr, 0, &area), kNoErr);
  Append(area, u"ab\rab");
  const auto* paras = Acquire<ATEParaFeaturesSuite>(kATEParaFeaturesSuite, kATEParaFeaturesSuiteVersion);
  for (auto [start, justification] : {std::pair{0, kATECenterJustify}, std::pair{3, kATERightJustify}}) {
    ATETextRangeRef r = WholeRange(area);
    ranges->SetRange(r, start, start + 1);
    ATEParaFeaturesRef f = nullptr;
    paras->Initialize(&f);
    ASSERT_EQ(paras->SetJustification(f, justification), kATENoError);
    ASSERT_EQ(ranges->ReplaceOrAddLocalParaFeatures(r, f), kATENoError);
    paras->Release(f);
    ranges->Release(r);
  }
  auto laid = Lines(area);
  ASSERT_EQ(laid.size(), 2u);
  double width = laid[1][0].advances[0] + laid[1][0].advances[1];
  EXPECT_NEAR(laid[0][0].origins[0].h, (200 - width) / 2, 1e-9);
  EXPECT_NEAR(laid[1][0].origins[0].h, 200 - width, 1e-9);
  EXPECT_LT(laid[1][0].origins[0].v, laid[0][0].origins[0].v);  // the second paragraph below
}

}  // namespace
