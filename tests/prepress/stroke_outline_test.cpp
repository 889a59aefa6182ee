// Stroke outlines: the dash walk (odd patterns doubled, the offset, dots of zero-length dashes,
// a dash across a closed path's start, a closed path one dash covers whole, the density limit)
// and the stroke regions the engine builds over the simulated host, held against Cairo's own
// stroking of the same paths.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/contour_walk.h"
#include "prepress/outline/stroke_outline.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "tests/prepress/outline_engine_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using simhost::ArtHandle;
using simhost::ArtId;
using simhost::Point;

// The sum is signed: an outer edge counts positive and a hole, wound the other way, negative. The
// ring round a 100-unit square at width 2 is thus 102² - 98² = 10404 - 9604 = 800.
double TotalArea(const clip::PathsD& region) { return clip::Area(region); }

const clip::PathD kLine{{0, 0}, {10, 0}};
// The start is not repeated at the end; the closed flag passed beside it supplies the edge from
// (0, 100) back to the origin, for a way round of 400.
const clip::PathD kSquare{{0, 0}, {100, 0}, {100, 100}, {0, 100}};

// Each row compares the walked pieces point by point, order included, so a split, merged or
// reversed dash fails even where it would paint the same.
TEST(DashWalk, PiecesFollowThePatternFromItsOffset) {
  struct Case {
    const char* name;
    clip::PathD line;
    bool closed;
    std::vector<double> dash;
    // How far into the pattern the path starts, wrapped to the pattern's length. With {2, 2}, an
    // offset of 9 is 1, leaving one unit of the first dash; -1 is 3, one unit before the gap ends,
    // so the first dash runs from 1 to 3.
    double offset;
    // Whether a zero-length dash yields a one-point piece. Only a cap gives such a dash any area,
    // so with butt caps it is dropped.
    bool dots;
    // In walking order, except that a dash across a closed path's start comes first, whole: on the
    // square its part from 390 to 400 is put before its part from 0 to 10.
    clip::PathsD pieces;
  } cases[] = {
      {"one length doubles to on and off", kLine, false, {3}, 0, false, {{{0, 0}, {3, 0}}, {{6, 0}, {9, 0}}}},
      {"three lengths double to six", kLine, false, {3, 1, 1}, 0, false,
       {{{0, 0}, {3, 0}}, {{4, 0}, {5, 0}}, {{8, 0}, {9, 0}}}},
      {"zero-length dashes are dots with a cap", kLine, false, {0, 4}, 0, true, {{{0, 0}}, {{4, 0}}, {{8, 0}}}},
      {"and nothing with a butt cap", kLine, false, {0, 4}, 0, false, {}},
      {"a dot due at the very end", {{0, 0}, {8, 0}}, false, {0, 4}, 0, true, {{{0, 0}}, {{4, 0}}, {{8, 0}}}},
      {"a negative offset starts inside the gap", kLine, false, {2, 2}, -1, false,
       {{{1, 0}, {3, 0}}, {{5, 0}, {7, 0}}, {{9, 0}, {10, 0}}}},
      {"an offset past the pattern wraps", kLine, false, {2, 2}, 9, false,
       {{{0, 0}, {1, 0}}, {{3, 0}, {5, 0}}, {{7, 0}, {9, 0}}}},
      {"a dash runs on round a corner", {{0, 0}, {2, 0}, {2, 5}}, false, {4, 10}, 0, false, {{{0, 0}, {2, 0}, {2, 2}}}},
      {"a dash across a closed path's start is one piece", kSquare, true, {20, 20}, 10, false,
       {{{0, 10}, {0, 0}, {10, 0}},
        {{30, 0}, {50, 0}},
        {{70, 0}, {90, 0}},
        {{100, 10}, {100, 30}},
        {{100, 50}, {100, 70}},
        {{100, 90}, {100, 100}, {90, 100}},
        {{70, 100}, {50, 100}},
        {{30, 100}, {10, 100}},
        {{0, 90}, {0, 70}},
        {{0, 50}, {0, 30}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DashedStroke dashed = WalkDashes(c.line, c.closed, c.dash, c.offset, c.dots);
    EXPECT_FALSE(dashed.ring);
    // Fatal, as the loop below indexes both lists by the expected size.
    ASSERT_EQ(dashed.pieces.size(), c.pieces.size());
    for (size_t k = 0; k < c.pieces.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(dashed.pieces[k].size(), c.pieces[k].size());
      for (size_t j = 0; j < c.pieces[k].size(); ++j) {
        EXPECT_NEAR(dashed.pieces[k][j].x, c.pieces[k][j].x, 1e-9);
        EXPECT_NEAR(dashed.pieces[k][j].y, c.pieces[k][j].y, 1e-9);
      }
    }
  }
}

// The way round is 400. Offsets 0 and 100 leave 1000 and 900 of the dash, and 600 leaves exactly
// 400, the shortest that still closes.
TEST(DashWalk, AClosedPathItsFirstDashCoversWholeIsARing) {
  // From the start, from inside the dash, and a dash that ends exactly where the path does.
  for (double offset : {0.0, 100.0, 600.0}) {
    SCOPED_TRACE(offset);
    const DashedStroke dashed = WalkDashes(kSquare, true, std::vector<double>{1000, 10}, offset, false);
    EXPECT_TRUE(dashed.ring);
    ASSERT_EQ(dashed.pieces.size(), 1u);
    // Exact equality: a ring is the path's own points, with no start point repeated and no extra
    // vertex where the walk began.
    EXPECT_EQ(dashed.pieces[0], kSquare);
  }
  // Starting in the gap, or with the dash ending before the path does, is no ring.
  EXPECT_FALSE(WalkDashes(kSquare, true, std::vector<double>{1000, 10}, -3, false).ring);
  // One unit short: the dash ends at 399 and the gap takes the rest.
  EXPECT_FALSE(WalkDashes(kSquare, true, std::vector<double>{399, 10}, 0, false).ring);
  // An open path is never one.
  EXPECT_FALSE(WalkDashes(kLine, false, std::vector<double>{1000, 10}, 0, false).ring);
}

// The limit counts dashes walked, not pieces returned: with dots off, {0, 1} yields none, yet its
// dashes at 0, 1, 2 and so on are counted. A line of 1999999 has exactly two million, the most
// that passes.
TEST(DashWalk, BrokenAndOverDensePatternsAreRefused) {
  struct Case {
    std::vector<double> dash;
    clip::PathD line;
    std::string message;
  } cases[] = {
      {{0, 0}, kLine, "虚线的线段和间隔不能全为零"},
      {{0}, kLine, "虚线的线段和间隔不能全为零"},
      {{1e-9, 1e-9}, kLine, "虚线的线段和间隔不能全为零"},
      {{2, -1}, kLine, "虚线长度无效"},
      {{2, NAN}, kLine, "虚线长度无效"},
      {{INFINITY, 1}, kLine, "虚线长度无效"},
      // Ten million dashes along the line; and two million and one, invisible or not.
      {{0.5, 0.5}, {{0, 0}, {10000000, 0}}, "描边虚线过密，请先扩展描边后再生成"},
      {{0, 1}, {{0, 0}, {2000000, 0}}, "描边虚线过密，请先扩展描边后再生成"},
      {{0, 1}, {{0, 0}, {1999999, 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dash));
    EXPECT_EQ(ThrownMessage([&] { (void)WalkDashes(c.line, false, c.dash, 0, false); }), c.message);
  }
}

// A style as the host would hand it over, zeroed first so that unused dash entries are 0. An empty
// dash list gives length 0, a solid stroke.
AIStrokeStyle Stroke(double width, int32_t cap, int32_t join, double miterLimit = 4, std::vector<double> dash = {},
                     double offset = 0) {
  AIStrokeStyle style{};
  style.width = width;
  style.cap = cap;
  style.join = join;
  style.miterLimit = miterLimit;
  style.dash.length = static_cast<int16_t>(dash.size());
  style.dash.offset = offset;
  // The copy stops at the array's capacity, while the length above keeps the list's full count.
  for (size_t k = 0; k < dash.size() && k < kMaxDashComponents; ++k) style.dash.array[k] = dash[k];
  return style;
}

class StrokeOutlineTest : public pexa_test::OutlineEngineHostTest {
 protected:
  // Depth is the nesting level the outline starts from; a test can set it near the limit without
  // building that many groups.
  clip::PathsD Outline(ArtId art, const AIStrokeStyle& style, int depth = 0) {
    return engine().OutlineStroke(ArtHandle(art), style, depth);
  }
  // The corners of kSquare as a path in the document, so the areas and dash positions worked out
  // for the one hold for the other.
  ArtId Square(ArtId target = ArtId::None) {
    return AddPolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, target);
  }
};

// Areas are worked out by hand at half width 1. A bevel takes half a unit square off each outer
// corner, a round join 1 - π/4. The length {3} paints 0 to 3 and 6 to 9 of the line, 6 units by 2,
// so 12. A dash bent round a mitred corner keeps its 40, as the overlap inside the bend equals the
// tip outside it.
TEST_F(StrokeOutlineTest, SolidStrokesAreRingsAndCappedBands) {
  const ArtId square = Square();
  const ArtId line = AddPolyline({{0, 0}, {10, 0}}, false);
  const double kRound = M_PI;  // two half discs of radius 1
  // Clipper squares a corner off at the limit, a unit from the vertex, instead of bevelling it.
  const double kSquaredOff = (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1);
  struct Case {
    const char* name;
    ArtId art;
    AIStrokeStyle style;
    double area;
    // This only widens the tolerance, since chords lose area in proportion to the arcs drawn: four
    // quarter-circle joins make 1, three dots make 3.
    double circles = 0;  // round caps and joins, in unit circles
  } cases[] = {
      {"a closed square, miter join", square, Stroke(2, kAIButtCap, kAIMiterJoin), 800},
      {"the caps of a closed path do not show", square, Stroke(2, kAIRoundCap, kAIMiterJoin), 800},
      {"a bevel join cuts the outer corners", square, Stroke(2, kAIButtCap, kAIBevelJoin), 800 - 4 * 0.5},
      {"a round join rounds them", square, Stroke(2, kAIButtCap, kAIRoundJoin), 800 - 4 * (1 - M_PI / 4), 1},
      {"a miter limit of 1 squares the corners off", square, Stroke(2, kAIButtCap, kAIMiterJoin, 1),
       800 - 4 * kSquaredOff},
      {"an open line with butt caps", line, Stroke(2, kAIButtCap, kAIMiterJoin), 20},
      {"with round caps", line, Stroke(2, kAIRoundCap, kAIMiterJoin), 20 + kRound, 1},
      {"with projecting caps", line, Stroke(2, kAIProjectingCap, kAIMiterJoin), 24},
      {"one dash length doubles", line, Stroke(2, kAIButtCap, kAIMiterJoin, 4, {3}), 12},
      {"zero-length dashes with round caps are dots", line, Stroke(2, kAIRoundCap, kAIMiterJoin, 4, {0, 4}),
       3 * kRound, 3},
      {"and with projecting caps squares", line, Stroke(2, kAIProjectingCap, kAIMiterJoin, 4, {0, 4}), 3 * 4},
      {"and nothing with butt caps", line, Stroke(2, kAIButtCap, kAIMiterJoin, 4, {0, 4}), 0},
      // Eight straight dashes and two round corners, 40 each: the one across the start is joined.
      {"a dash across the start is joined", square, Stroke(2, kAIButtCap, kAIMiterJoin, 4, {20, 20}, 10), 400},
      {"a closed path one dash covers is a ring", square, Stroke(2, kAIButtCap, kAIMiterJoin, 4, {1000, 10}), 800},
      {"no width, no region", square, Stroke(0, kAIButtCap, kAIMiterJoin), 0},
      {"a negative width neither", line, Stroke(-2, kAIButtCap, kAIMiterJoin), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const clip::PathsD region = Outline(c.art, c.style);
    // Arcs are chords within the engine's tolerance: a unit circle loses about 0.035.
    EXPECT_NEAR(TotalArea(region), c.area, 0.04 * c.circles + 1e-5);
    // Picks the rows whose region is the plain mitred ring; the joins that cut corners have a
    // smaller area and miss the exact comparison.
    if (c.art == square && c.area == 800) {
      EXPECT_EQ(region.size(), 2u);  // the outer edge and the hole
      EXPECT_EQ(clip::GetBounds(region), clip::RectD(-1, -1, 101, 101));
    }
  }
}

// The group's line crosses the compound path's square but belongs to another container, so each
// outline must hold its own children only: 800 + 10 * 2 for the compound path, 100 * 2 for the
// group.
TEST_F(StrokeOutlineTest, ContainersAreOutlinedChildByChild) {
  const ArtId compound = doc().NewArt(simhost::ArtKind::CompoundPath, simhost::Place::InsideBottom, ArtId::None);
  Square(compound);
  AddPolyline({{200, 0}, {210, 0}}, false, compound);
  const ArtId group = doc().NewArt(simhost::ArtKind::Group, simhost::Place::InsideBottom, ArtId::None);
  AddPolyline({{0, 50}, {100, 50}}, false, group);  // across the square's hole
  AddPolyline({{5}}, false, group);                 // one anchor: nothing
  const AIStrokeStyle style = Stroke(2, kAIButtCap, kAIMiterJoin);
  EXPECT_NEAR(TotalArea(Outline(compound, style)), 800 + 20, 1e-3);
  EXPECT_NEAR(TotalArea(Outline(group, style)), 200, 1e-3);
}

// Depth 70 is the first refused; 69 still outlines a plain path.
TEST_F(StrokeOutlineTest, TheDepthLimitDashCountAndHostFailuresStopTheOutline) {
  const ArtId square = Square();
  const AIStrokeStyle solid = Stroke(2, kAIButtCap, kAIMiterJoin);
  EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, solid, 70); }), "描边轮廓层级过深");
  EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, solid, 69); }), "");
  // The count is overwritten after six valid lengths are filled in, so the count alone is at
  // fault, first as 7 and then as -1.
  AIStrokeStyle seven = Stroke(2, kAIButtCap, kAIMiterJoin, 4, {1, 1, 1, 1, 1, 1});
  seven.dash.length = 7;
  EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, seven); }), "虚线长度无效");
  seven.dash.length = -1;
  EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, seven); }), "虚线长度无效");
  EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, Stroke(2, kAIButtCap, kAIMiterJoin, 4, {0, 0})); }),
            "虚线的线段和间隔不能全为零");
  // Each row breaks one host function by suite, version and slot, and expects the message of the
  // step that called it. The solid style keeps the dash checks from throwing first.
  WithEachBroken(
      {
          {kAIArtSuite, 19, 6, "读取描边路径类型 (SDK 1346458189)"},
          {kAIPathSuite, 12, 6, "读取描边闭合状态 (SDK 1346458189)"},
          {kAIPathSuite, 12, 0, "读取铺底曲线数量 (SDK 1346458189)"},
      },
      false, [&](const pexa_test::BrokenFunction& c) {
        EXPECT_EQ(ThrownMessage([&] { (void)Outline(square, solid); }), c.message);
      });
}

// Pixels of the region (non-zero) and of Cairo's stroke of the same path, at 8 pixels a unit,
// without antialiasing; the count of pixels where they differ.
class CairoOracle {
 public:
  static constexpr double kScale = 8;
  static constexpr int kSize = 960;  // 120 units

  // Both surfaces have the same format and size, so one stride serves both buffers. They come from
  // Fill and StrokeOf with ownership and are released here, after the last read of their data.
  static size_t Differences(const simhost::Art& path, const AIStrokeStyle& style, const clip::PathsD& region) {
    cairo_surface_t* ours = Fill(region);
    cairo_surface_t* theirs = StrokeOf(path, style);
    // Cairo may still hold pending drawing; its pixels may be read directly only after a flush.
    cairo_surface_flush(ours);
    cairo_surface_flush(theirs);
    const int stride = cairo_image_surface_get_stride(ours);
    const unsigned char* a = cairo_image_surface_get_data(ours);
    const unsigned char* b = cairo_image_surface_get_data(theirs);
    size_t differ = 0;
    // An A8 pixel is one byte of coverage, and without antialiasing it is either nothing or full,
    // so comparing against zero loses nothing.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) differ += (a[y * stride + x] != 0) != (b[y * stride + x] != 0);
    cairo_surface_destroy(ours);
    cairo_surface_destroy(theirs);
    return differ;
  }

 private:
  // Artwork (-10..110, y up) onto the surface.
  static cairo_t* Begin(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The translation comes before the scale and so is in pixels. A point lands at (80 + 8x, 880 -
    // 8y): artwork (-10, 110) is the top left pixel corner and (110, -10) the bottom right one at
    // (960, 960).
    cairo_translate(cr, 10 * kScale, 110 * kScale);
    cairo_scale(cr, kScale, -kScale);
    return cr;
  }
  static cairo_surface_t* Fill(const clip::PathsD& region) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = Begin(surface);
    // The rings gather in one path and are filled together; filled one at a time, a hole would be
    // painted over instead of cancelling its outer edge.
    for (const clip::PathD& ring : region) {
      for (size_t k = 0; k < ring.size(); ++k) {
        if (k == 0) cairo_move_to(cr, ring[k].x, ring[k].y);
        else cairo_line_to(cr, ring[k].x, ring[k].y);
      }
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // This releases the context only; the surface lives on for the caller to destroy.
    cairo_destroy(cr);
    return surface;
  }
  static cairo_surface_t* StrokeOf(const simhost::Art& path, const AIStrokeStyle& style) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = Begin(surface);
    const auto& s = path.segments;
    cairo_move_to(cr, s[0].p.x, s[0].p.y);
    // A closed path has as many curves as anchors, an open one fewer by one: four anchors give 4
    // or 3. The modulo below brings the closed path's last curve back to the first anchor.
    const size_t pieces = path.closed ? s.size() : s.size() - 1;
    for (size_t k = 0; k < pieces; ++k) {
      const simhost::Segment& from = s[k];
      const simhost::Segment& to = s[(k + 1) % s.size()];
      cairo_curve_to(cr, from.out.x, from.out.y, to.in.x, to.in.y, to.p.x, to.p.y);
    }
    // The last curve already ends at the start, but without closing Cairo would put two caps there
    // instead of a join.
    if (path.closed) cairo_close_path(cr);
    // Widths and dash lengths are in artwork units; the context's scale turns a width of 6 into 48
    // pixels.
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap == kAIRoundCap ? CAIRO_LINE_CAP_ROUND
                           : style.cap == kAIProjectingCap ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == kAIRoundJoin ? CAIRO_LINE_JOIN_ROUND
                            : style.join == kAIBevelJoin ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
    // Past the limit Cairo bevels and Clipper squares off, so the two would differ there. The
    // sharpest mitred corner tested, the zigzag's at (60, 60), is about 63 degrees and needs a
    // limit of only 1.9.
    cairo_set_miter_limit(cr, style.miterLimit);
    // Cairo also goes round an odd pattern twice with on and off swapped, so {3, 2, 1} is passed
    // undoubled.
    if (style.dash.length > 0) cairo_set_dash(cr, style.dash.array, style.dash.length, style.dash.offset);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return surface;
  }
};

// A solid stroke has two edges of about 8 pixels per unit of length, some 16 in all, so the bound
// lets roughly one edge pixel in 16 fall on the other side. All paths stay inside the surface with
// their stroke width, or clipping would hide differences.
TEST_F(StrokeOutlineTest, RegionsMatchCairosOwnStrokeWithinAPixelPerUnitOfLength) {
  const ArtId zigzag = AddPolyline({{10, 10}, {60, 10}, {60, 60}, {20, 40}}, false);
  const ArtId square = AddPolyline({{10, 10}, {90, 10}, {90, 90}, {10, 90}}, true);
  // A circle of radius 30 about (50, 50) in four cubics.
  const ArtId circle = AddPolyline({{80, 50}, {50, 80}, {20, 50}, {50, 20}}, true);
  {
    auto& s = doc().art(circle)->segments;
    // The usual handle length for a quarter circle as one cubic, here about 16.57.
    const double k = 30 * 0.5522847498;
    // The direction of travel at each anchor, counter-clockwise from (80, 50). Its handles become
    // (80, 33.43) coming in and (80, 66.57) going out.
    const Point tangent[] = {{0, k}, {-k, 0}, {0, -k}, {k, 0}};
    for (size_t i = 0; i < 4; ++i) {
      s[i].in = {s[i].p.x - tangent[i].x, s[i].p.y - tangent[i].y};
      s[i].out = {s[i].p.x + tangent[i].x, s[i].p.y + tangent[i].y};
      s[i].corner = false;
    }
  }
  const ArtId line = AddPolyline({{5, 100}, {105, 100}}, false);
  // The square's way round is 320, so a dash of 400 entered at 30 still has 370 left and covers it
  // whole.
  struct Case {
    const char* name;
    ArtId art;
    AIStrokeStyle style;
  } cases[] = {
      {"zigzag, butt and miter", zigzag, Stroke(6, kAIButtCap, kAIMiterJoin, 4)},
      {"zigzag, round", zigzag, Stroke(6, kAIRoundCap, kAIRoundJoin)},
      {"zigzag, projecting and bevel", zigzag, Stroke(6, kAIProjectingCap, kAIBevelJoin)},
      {"zigzag, dashed through its corners", zigzag, Stroke(4, kAIButtCap, kAIMiterJoin, 4, {12, 6}, 3)},
      {"square, miter", square, Stroke(4, kAIButtCap, kAIMiterJoin, 4)},
      {"square, dashed across its start", square, Stroke(4, kAIButtCap, kAIMiterJoin, 4, {12, 6}, 3)},
      {"square, round dots", square, Stroke(4, kAIRoundCap, kAIRoundJoin, 4, {0, 8})},
      {"square, one dash round it", square, Stroke(4, kAIButtCap, kAIMiterJoin, 4, {400, 10}, 30)},
      {"circle, round", circle, Stroke(3, kAIRoundCap, kAIRoundJoin)},
      {"circle, four dash lengths", circle, Stroke(3, kAIRoundCap, kAIRoundJoin, 4, {10, 5, 2, 5}, 7)},
      {"line, three lengths, projecting caps", line, Stroke(2, kAIProjectingCap, kAIMiterJoin, 4, {3, 2, 1}, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const clip::PathsD region = Outline(c.art, c.style);
    const simhost::Art& art = *doc().art(c.art);
    const clip::PathD polyline = engine().ReadPathPolygon(ArtHandle(c.art), art.closed);
    // The length comes from the flattened path, so the circle counts its arc, about 188, not its
    // four chords. A closed path includes its closing edge; an open one is summed in the loop
    // below, which does not run for a closed one.
    double length = art.closed ? ClosedPolylineLength(polyline) : 0;
    for (size_t k = 1; !art.closed && k < polyline.size(); ++k) length += (polyline[k] - polyline[k - 1]).Length();
    const size_t differ = CairoOracle::Differences(art, c.style, region);
    // The whole path's length is the allowance even for dashed strokes, gaps included.
    EXPECT_LT(static_cast<double>(differ), length) << differ << " pixels differ along " << length << " units";
  }
}

}  // namespace
}  // namespace pexa
