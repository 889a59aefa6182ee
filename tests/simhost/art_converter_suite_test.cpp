// Outlining through the Art Converter and Expand suites: stroke outlines with the area of their
// joins, caps and dashes, and glyph outlines with the area of the font's own curves.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sdk/suites/ai_art_converter.h"
#include "sdk/suites/ai_expand.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/ate_text_range.h"
#include "simhost/document/stroke_outline.h"
#include "simhost/suites/handles.h"
#include "tests/simhost/host_suites_fixture.h"
#include "tests/simhost/matched_font.h"

namespace {

using simhost::Art;
using simhost::ArtId;
using simhost::Point;

class ArtConverterTest : public pexa_test::HostSuitesTest {
 protected:
  void SetUp() override {
    converter = Acquire<AIArtConverterSuite>(kAIArtConverterSuite, kAIArtConverterSuiteVersion);
    expand = Acquire<AIExpandSuite>(kAIExpandSuite, kAIExpandSuiteVersion);
  }
  // Builds the path straight in the document model, so that only the outlining itself goes through
  // the suites. Corner segments give straight sides, which lets the expected areas be worked out
  // by hand.
  ArtId Path(std::vector<Point> points, bool closed, simhost::PathStyle style) {
    simhost::Document& doc = host().CurrentDocument();
    ArtId id = doc.NewArt(simhost::ArtKind::Path, simhost::Place::InsideTop);
    Art& p = *doc.art(id);
    for (Point c : points) p.segments.push_back(simhost::Segment::Corner(c));
    p.closed = closed;
    p.style() = style;
    return id;
  }
  // The filled area of an outline result: every path inside it, holes counting against.
  double FilledArea(ArtId id) {
    // The id must name live art of the current document. An unfilled path counts as nothing, and a
    // group adds up its children by recursion.
    const Art* a = host().CurrentDocument().art(id);
    if (a->kind() == simhost::ArtKind::Path) return a->style().Fills() ? simhost::PathArea(a->segments) : 0;
    double sum = 0;
    for (ArtId c : a->children()) {
      const Art* child = host().CurrentDocument().art(c);
      // The children's areas are signed, so a hole that runs against its outer contour subtracts
      // itself: a ring of 102 x 102 around 98 x 98 gives 10404 - 9604 = 800.
      if (a->kind() == simhost::ArtKind::CompoundPath) sum += simhost::PathArea(child->segments);
      else sum += FilledArea(c);
    }
    return sum;
  }

  const AIArtConverterSuite* converter = nullptr;
  const AIExpandSuite* expand = nullptr;

};

simhost::PathStyle Stroke(simhost::LineCap cap, simhost::LineJoin join, std::vector<double> dash = {}) {
  simhost::PathStyle s;
  // A width of 2 puts the edges of the outline 1 unit either side of the path, and the expected
  // areas rest on that. An empty dash list leaves the line solid.
  s.strokePaint = true;
  s.stroke = simhost::Color::Gray(1);
  s.strokeWidth = 2;
  s.cap = cap;
  s.join = join;
  s.dash.values = std::move(dash);
  return s;
}

TEST_F(ArtConverterTest, StrokeOutlinesCoverTheAreaTheirCapsJoinsAndDashesPaint) {
  using simhost::LineCap;
  using simhost::LineJoin;
  const std::vector<Point> line = {{0, 0}, {10, 0}};
  const std::vector<Point> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // The 10-unit line covers 10 x 2 = 20. Round caps add two half discs of radius 1, which is pi,
  // and projecting caps lengthen it to 12 x 2 = 24. Dashes of 3 paint 0 to 3 and 6 to 9. On the
  // square, a bevel cuts a triangle of 0.5 from each mitred corner, while a round join swaps each
  // 1 x 1 corner for a quarter disc: 800 - 4 + pi.
  const struct {
    const char* what;
    std::vector<Point> points;
    bool closed;
    simhost::PathStyle style;
    double area;
    double within = 1e-4;
  } cases[] = {
      {"butt caps", line, false, Stroke(LineCap::Butt, LineJoin::Miter), 20},
      {"round caps", line, false, Stroke(LineCap::Round, LineJoin::Miter), 20 + M_PI},
      {"projecting caps", line, false, Stroke(LineCap::Projecting, LineJoin::Miter), 24},
      {"dashes of 3 (3 on, 3 off)", line, false, Stroke(LineCap::Butt, LineJoin::Miter, {3}), 2 * 3 * 2},
      {"round dots of zero-length dashes at 0, 4 and 8", line, false, Stroke(LineCap::Round, LineJoin::Miter, {0, 4}),
       3 * M_PI},
      {"zero-length dashes with butt caps", line, false, Stroke(LineCap::Butt, LineJoin::Miter, {0, 4}), 0},
      {"miter joins", square, true, Stroke(LineCap::Butt, LineJoin::Miter), 102 * 102 - 98 * 98},
      {"bevel joins", square, true, Stroke(LineCap::Butt, LineJoin::Bevel), 800 - 4 * 0.5},
      // A whole round polygon at each corner: it reaches past the straight sides by its tolerance.
      {"round joins", square, true, Stroke(LineCap::Butt, LineJoin::Round), 796 + M_PI, 0.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIArtHandle art = simhost::ArtHandle(Path(c.points, c.closed, c.style));
    if (c.area == 0) {
      EXPECT_EQ(converter->OutlineStroke(&art), kBadParameterCode);  // nothing would be left
      continue;
    }
    // The handle is passed by address because the call puts the outline in the path's place;
    // afterwards art names the result, and that is what gets measured.
    ASSERT_EQ(converter->OutlineStroke(&art), kNoErr);
    EXPECT_NEAR(FilledArea(simhost::ArtIdOf(art)), c.area, c.within);
  }
}

TEST_F(ArtConverterTest, AFilledStrokedPathKeepsItsFillBesideTheStrokeOutline) {
  simhost::PathStyle style = Stroke(simhost::LineCap::Butt, simhost::LineJoin::Miter);
  style.fillPaint = true;
  style.fill = simhost::Color::Rgb(1, 0, 0);
  ArtId path = Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, style);
  AIArtHandle art = simhost::ArtHandle(path);
  // Expand takes the handle by value and cannot hand back a new one, so the result has to be
  // looked up through the layer.
  ASSERT_EQ(expand->Expand(art, kExpandStroke, 1), kNoErr);
  EXPECT_EQ(host().CurrentDocument().art(path), nullptr);
  // The group in the path's place: the stroke outline in front of the fill.
  const Art& layer = *host().CurrentDocument().art(host().CurrentDocument().layers()[0].group);
  ASSERT_EQ(layer.children().size(), 1u);
  const Art& group = *host().CurrentDocument().art(layer.children()[0]);
  ASSERT_EQ(group.children().size(), 2u);
  const Art& outline = *host().CurrentDocument().art(group.children()[0]);
  const Art& fill = *host().CurrentDocument().art(group.children()[1]);
  EXPECT_EQ(outline.kind(), simhost::ArtKind::CompoundPath);
  // The stroke reaches 1 unit to each side of the 10 x 10 square, leaving a ring between a 12 x 12
  // and an 8 x 8 square.
  EXPECT_NEAR(FilledArea(outline.id()), 12 * 12 - 8 * 8, 1e-4);
  EXPECT_EQ(fill.style().fill, simhost::Color::Rgb(1, 0, 0));
  // The fill must lose its stroke, or the stroke would be painted twice, once as a stroke and once
  // as its outline.
  EXPECT_FALSE(fill.style().strokePaint);
}

// The area of a glyph as FreeType holds its curves, in em.
double FreeTypeArea(const char* family, char32_t character) {
  const pexa_test::MatchedFont font = pexa_test::MatchFont(family);
  FT_Library ft;
  FT_Init_FreeType(&ft);
  FT_Face face;
  FT_New_Face(ft, font.file.c_str(), font.index, &face);
  // Unscaled loading keeps the coordinates in the font's own units, with no rounding to a pixel
  // size or hinting to disturb the area.
  FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
  struct Sum {
    // Twice the signed area, summed piece by piece along the contours as the integral of x dy - y
    // dx. Curves are integrated exactly and not flattened.
    double twice = 0;
    FT_Vector last{};
  } sum;
  auto cross = [](const FT_Vector& a, const FT_Vector& b) { return double(a.x) * b.y - double(a.y) * b.x; };
  FT_Outline_Funcs funcs{};
  // A move starts a contour and adds no area. Closing it needs no code here, since FreeType ends
  // each contour by drawing back to its start. Returning 0 lets the decomposition go on.
  funcs.move_to = [](const FT_Vector* to, void* u) { static_cast<Sum*>(u)->last = *to; return 0; };
  // The callbacks must convert to plain function pointers and so cannot capture; a static copy can
  // be used inside them without a capture.
  static decltype(cross) c = cross;
  funcs.line_to = [](const FT_Vector* to, void* u) {
    auto* s = static_cast<Sum*>(u);
    s->twice += c(s->last, *to);
    s->last = *to;
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* q, const FT_Vector* to, void* u) {
    auto* s = static_cast<Sum*>(u);
    // Exact for a quadratic curve. From (0,0) by way of (1,1) to (2,0) the sum is 2 x (-2) / 3 =
    // -4/3, an area of 2/3 once halved.
    s->twice += (2 * c(s->last, *q) + c(s->last, *to) + 2 * c(*q, *to)) / 3;
    s->last = *to;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* u) {
    auto* s = static_cast<Sum*>(u);
    // The cubic counterpart: from (0,0) with controls (0,1) and (1,1) to (1,0) it gives (-3 - 3 -
    // 6) / 10 = -1.2, an area of 0.6.
    s->twice += (6 * c(s->last, *a) + 3 * c(s->last, *b) + c(s->last, *to) + 3 * c(*a, *b) + 3 * c(*a, *to) +
                 6 * c(*b, *to)) / 10;
    s->last = *to;
    return 0;
  };
  // The outline belongs to the face's glyph slot, so it has to be read before the face is
  // released.
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &sum);
  double em = face->units_per_EM;
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return sum.twice / 2 / (em * em);
}

TEST_F(ArtConverterTest, GlyphOutlinesHaveTheAreaOfTheFontsOwnCurves) {
  const auto* frames = Acquire<AITextFrameSuite>(kAITextFrameSuite, kAITextFrameSuiteVersion);
  const auto* ranges = Acquire<ATETextRangeSuite>(kATETextRangeSuite, kATETextRangeSuiteVersion);
  // The character is held twice, as UTF-16 for the text range and as a code point for FreeType's
  // lookup. Each text must be a single UTF-16 unit, because InsertAfter is told to take 1.
  const struct {
    const char* family;
    std::u16string text;
    char32_t character;
  } cases[] = {{"DejaVu Sans", u"g", U'g'}, {"DejaVu Sans", u"@", U'@'}, {"WenQuanYi Micro Hei", u"好", U'好'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    AIArtHandle frame = nullptr;
    ASSERT_EQ(frames->NewPointText(kPlaceAboveAll, nullptr, 0, {100, 100}, &frame), kNoErr);
    ATETextRangeRef range = nullptr;
    ASSERT_EQ(frames->GetATETextRange(frame, &range), kNoErr);
    ASSERT_EQ(ranges->InsertAfter(range, reinterpret_cast<const ATEUnicode*>(c.text.data()), 1), kATENoError);
    ranges->Release(range);
    // The frame's handle is replaced by that of the group of outlines, so from here on frame no
    // longer names text.
    ASSERT_EQ(converter->ConvertTextToOutlines(&frame), kNoErr);
    const Art& group = *simhost::LiveArt(frame);
    ASSERT_EQ(group.children().size(), 1u);  // one glyph, one compound path
    // 12 points to the em, the default size.
    EXPECT_NEAR(FilledArea(group.children()[0]), FreeTypeArea(c.family, c.character) * 144, 1e-9);
  }
}

}  // namespace
