// The features of SVG that ordinary files use, one small file each: the document holds what the
// file says, and the rendered page has the colours librsvg draws at chosen points (rendered at
// test time from the same file, so the reference is a real SVG renderer's, not ours).
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "simhost/document/bounds.h"
#include "simhost/io/svg_color.h"
#include "simhost/io/svg_import.h"
#include "simhost/render/renderer.h"
#include "tests/simhost/svg_reference.h"
#include "tests/support/test_env.h"

namespace {

using namespace simhost;
using namespace pexa_test;
namespace fs = std::filesystem;

// The importer gives art the id of its SVG element as its name, which is how the fixtures find
// what they drew. Where several pieces share a name, as the copies made by use elements do, the
// first one found is returned; a name that is not there gives null.
const Art* Named(const Document& doc, const std::string& name) {
  auto ids = doc.FindByName(name);
  return ids.empty() ? nullptr : doc.art(ids[0]);
}

// The fill colour of a path (or of a compound path's backmost path).
Color FillOf(const Document& doc, const std::string& name) {
  // Art that is missing, has no style to paint with or is not filled gives Color::None, so a
  // comparison with a real colour fails with a message and no null pointer is followed.
  const Art* a = Named(doc, name);
  if (a == nullptr) return Color::None();
  const PathStyle* s = PaintStyle(doc, *a);
  return s && s->fillPaint ? s->fill : Color::None();
}

// Takes a colour's components as CSS lists them for its keywords and brings them to the model's
// range of 0 to 1: the 140 of darkorange becomes 140 / 255, about 0.549.
Color Rgb255(int r, int g, int b) { return Color::Rgb(r / 255.0, g / 255.0, b / 255.0); }

// One feature of SVG. The same text is imported for the check of the document and written to a
// file for librsvg, so both renderers start from identical input, and the points are read at the
// same coordinates in both pictures.
struct Fixture {
  const char* what;
  const char* svg;  // 100 x 100 user units
  std::function<void(const Document&)> holds;
  // Points are chosen on both sides of an edge or a boundary, so that a shape that is too large,
  // too small or in the wrong place changes at least one of them.
  std::vector<std::pair<int, int>> points;  // pixels compared with librsvg's
};

const Fixture kFixtures[] = {
    {"fill-opacity and stroke-opacity: the stroke covers half the fill, each at its own opacity",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <rect id="r" x="20" y="20" width="60" height="60" fill="red" fill-opacity="0.5"
             stroke="blue" stroke-width="16" stroke-opacity="0.5"/></svg>)svg",
     [](const Document& doc) {
       // One piece of art has one opacity for fill and stroke together, so differing needs are met
       // by a group of two pieces. Children run from front to back: the stroke comes first because
       // SVG paints it over the fill.
       const Art* r = Named(doc, "r");
       ASSERT_NE(r, nullptr);
       ASSERT_EQ(r->kind(), ArtKind::Group);
       ASSERT_EQ(r->children().size(), 2u);
       const Art* stroke = doc.art(r->children()[0]);
       const Art* fill = doc.art(r->children()[1]);
       EXPECT_TRUE(stroke->style().strokePaint && !stroke->style().fillPaint);
       EXPECT_TRUE(fill->style().fillPaint && !fill->style().strokePaint);
       // The left edge of the rectangle lies at x = 20 and the stroke is 16 wide, so it covers 12
       // to 28. The point at x = 24 therefore shows blue over red, the one at x = 15 blue alone,
       // the middle red alone and the corner at 5, 5 the bare page.
       EXPECT_EQ(stroke->opacity, 0.5);
       EXPECT_EQ(fill->opacity, 0.5);
     },
     {{50, 50}, {24, 50}, {15, 50}, {50, 15}, {5, 5}}},
    {"colours: rgba, #rgba, #rrggbbaa, hsl, currentColor and the keywords",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" color="darkorange">
       <rect id="rgba" x="0" y="0" width="50" height="30" fill="rgba(0, 0, 255, 0.5)"/>
       <rect id="short" x="50" y="0" width="50" height="30" fill="#f008"/>
       <rect id="long" x="0" y="30" width="50" height="30" fill="#00ff0080"/>
       <rect id="hsl" x="50" y="30" width="50" height="30" fill="hsl(120, 100%, 25%)"/>
       <rect id="current" x="0" y="60" width="50" height="40" fill="currentColor"/>
       <rect id="keyword" x="50" y="60" width="50" height="40" fill="CornflowerBlue"/></svg>)svg",
     [](const Document& doc) {
       EXPECT_EQ(FillOf(doc, "rgba"), Color::Rgb(0, 0, 1));
       // The alpha of a colour is not kept in the colour: it ends up as the opacity of the art,
       // while the fill stays a plain RGB value.
       EXPECT_EQ(Named(doc, "rgba")->opacity, 0.5);
       EXPECT_EQ(FillOf(doc, "short"), Color::Rgb(1, 0, 0));
       // In the short form each digit is doubled, so the last 8 of #f008 reads as 0x88, that is
       // 136 / 255 or about 0.533. The long form below gives its 0x80 directly, about 0.502.
       EXPECT_NEAR(Named(doc, "short")->opacity, 0x88 / 255.0, 1e-12);
       EXPECT_EQ(FillOf(doc, "long"), Color::Rgb(0, 1, 0));
       EXPECT_NEAR(Named(doc, "long")->opacity, 0x80 / 255.0, 1e-12);
       // With a lightness of 25% and full saturation the strongest component is 0.25 + 0.25 = 0.5
       // and the weakest 0, which at hue 120 gives half green.
       EXPECT_EQ(FillOf(doc, "hsl"), Color::Rgb(0, 0.5, 0));
       // The rectangle sets no color of its own, so currentColor takes the root's darkorange by
       // inheritance. The keyword after it is written in mixed case, which must not matter.
       EXPECT_EQ(FillOf(doc, "current"), Rgb255(255, 140, 0));
       EXPECT_EQ(FillOf(doc, "keyword"), Rgb255(100, 149, 237));
     },
     {{25, 15}, {75, 15}, {25, 45}, {75, 45}, {25, 80}, {75, 80}}},
    {"the root's presentation attributes and style pass to its content",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" fill="none" style="stroke:green;stroke-width:10">
       <rect id="r" x="20" y="20" width="60" height="60"/></svg>)svg",
     [](const Document& doc) {
       const Art* r = Named(doc, "r");
       ASSERT_NE(r, nullptr);
       // The rectangle carries no paint attributes at all. The missing fill comes from the root's
       // fill attribute and the stroke from the root's style, so both ways of styling the root
       // have to be inherited.
       EXPECT_FALSE(r->style().fillPaint);
       EXPECT_TRUE(r->style().strokePaint);
       EXPECT_EQ(r->style().stroke, Rgb255(0, 128, 0));
       EXPECT_EQ(r->style().strokeWidth, 10);
     },
     {{50, 50}, {20, 50}, {50, 78}}},
    {"<switch> draws its first child whose conditions hold",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><switch>
       <foreignObject requiredExtensions="http://ns.adobe.com/AdobeIllustrator/10.0/" width="100" height="100"/>
       <rect id="french" systemLanguage="fr" width="100" height="100" fill="red"/>
       <g id="drawn"><rect id="green" width="100" height="100" fill="green"/></g>
       <rect id="later" width="100" height="100" fill="blue"/></switch></svg>)svg",
     [](const Document& doc) {
       // The first child asks for an extension and the second for French, and neither condition
       // holds. The group has no conditions, so it is drawn, and the blue rectangle after it must
       // be left out although it has none either.
       EXPECT_NE(Named(doc, "green"), nullptr);
       EXPECT_EQ(Named(doc, "french"), nullptr);
       EXPECT_EQ(Named(doc, "later"), nullptr);
     },
     {{50, 50}}},
    {"style sheets: type, class, id and descendant selectors by specificity, then !important",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <style type="text/css"><![CDATA[
         rect { fill: red }
         .a { fill: blue }              /* a class beats a type */
         #b { fill: yellow }            /* an id beats a class */
         g.box rect { fill: purple }    /* a class and two types */
         .c { fill: lime !important }   /* beats the style attribute */
         svg > g > .d { fill: #00f }
       ]]></style>
       <rect id="typed" x="0" y="0" width="50" height="30"/>
       <rect id="classed" class="a" x="50" y="0" width="50" height="30"/>
       <rect id="b" class="a" x="0" y="30" width="50" height="30"/>
       <g class="box"><rect id="inside" x="50" y="30" width="50" height="30"/>
         <rect id="important" class="c" style="fill:black" x="0" y="60" width="50" height="40"/></g>
       <g><rect id="child" class="d" style="fill:teal" x="50" y="60" width="50" height="40"/></g></svg>)svg",
     [](const Document& doc) {
       EXPECT_EQ(FillOf(doc, "typed"), Color::Rgb(1, 0, 0));
       EXPECT_EQ(FillOf(doc, "classed"), Color::Rgb(0, 0, 1));
       // This rectangle also has class "a", so the type, class and id rules all match it, and the
       // id rule's yellow wins.
       EXPECT_EQ(FillOf(doc, "b"), Color::Rgb(1, 1, 0));
       EXPECT_EQ(FillOf(doc, "inside"), Rgb255(128, 0, 128));
       // The rectangle lies in the box group, where the purple rule outranks the plain class rule,
       // and its own style says black. Lime can show only if !important is weighed before both
       // specificity and the style attribute.
       EXPECT_EQ(FillOf(doc, "important"), Color::Rgb(0, 1, 0));
       EXPECT_EQ(FillOf(doc, "child"), Rgb255(0, 128, 128));  // the style attribute beats the sheet
     },
     {{25, 15}, {75, 15}, {25, 45}, {75, 45}, {25, 80}, {75, 80}}},
    {"<use> and <symbol> are expanded as copies with their transforms and viewports",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100">
       <defs><symbol id="dot" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="navy"/></symbol>
         <rect id="tile" width="20" height="20" fill="maroon"/></defs>
       <use id="big" xlink:href="#dot" x="10" y="10" width="40" height="40"/>
       <use id="moved" href="#tile" x="60" y="10" transform="rotate(10 70 20)"/>
       <use id="again" href="#tile" x="60" y="60"/></svg>)svg",
     [](const Document& doc) {
       const Art* big = Named(doc, "big");
       ASSERT_NE(big, nullptr);
       // The symbol's box of 10 by 10 is fitted into a viewport of 40 by 40, a scale of 4. The
       // circle's radius of 5 becomes 20 around 30, 30, so it reaches from 10 to 50 across.
       auto box = ArtBounds(doc, big->id());
       ASSERT_TRUE(box);
       EXPECT_NEAR(box->left, 10, 1e-9);
       EXPECT_NEAR(box->right, 50, 1e-9);
       // Heights in the document grow upwards while those in SVG grow downwards. The top of the
       // circle at 10 in the file is therefore 100 - 10 = 90 here.
       EXPECT_NEAR(box->MaxY(), 90, 1e-9);
       auto again = ArtBounds(doc, Named(doc, "again")->id());
       // The rectangle is given as left, top, right, bottom with heights upwards: the tile covers
       // 60 to 80 down the file's page, which is 40 to 20 from the bottom.
       EXPECT_EQ(*again, (Rect{60, 40, 80, 20}));
       EXPECT_EQ(doc.FindByName("tile").size(), 2u);  // one copy for each use; the definition draws nothing
     },
     {{30, 30}, {30, 12}, {70, 20}, {70, 70}, {90, 90}}},
    {"<clipPath> becomes a clip group, in user space and in the box's units",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <clipPath id="round"><circle cx="25" cy="25" r="20"/></clipPath>
       <clipPath id="half" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath>
       <rect id="clipped" width="50" height="50" fill="olive" clip-path="url(#round)"/>
       <rect id="boxed" x="50" y="50" width="40" height="40" fill="crimson" clip-path="url(#half)"/></svg>)svg",
     [](const Document& doc) {
       const Art* clipped = Named(doc, "clipped");
       ASSERT_NE(clipped, nullptr);
       // The id stays on the drawn rectangle, and the clip is a group put around it. That is why
       // the group is reached through the parent and not by name.
       const Art* group = doc.art(clipped->parent());
       ASSERT_TRUE(group->clipped);
       EXPECT_TRUE(doc.art(group->children()[0])->clip);
       EXPECT_TRUE(ClipsContents(doc, *group));
       auto shown = ArtBounds(doc, group->id());
       // The bounds of a clip group are those of what shows. The circle around 25 with radius 20
       // leaves 5 to 45 of a rectangle that itself runs from 0 to 50.
       EXPECT_NEAR(shown->left, 5, 1e-9);
       EXPECT_NEAR(shown->right, 45, 1e-9);
       auto half = ArtBounds(doc, Named(doc, "boxed")->parent());
       EXPECT_NEAR(half->left, 50, 1e-9);
       // In the units of the box a width of 0.5 is half of the clipped shape's 40, so the visible
       // part ends at 50 + 20 = 70. Of the two points on this shape, x = 60 is painted and x = 80
       // is not.
       EXPECT_NEAR(half->right, 70, 1e-9);
     },
     {{25, 25}, {2, 2}, {48, 25}, {60, 70}, {80, 70}}},
    {"<mask> becomes an opacity mask, its region and content units included",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="100" height="50">
         <rect width="50" height="100" fill="white"/><rect x="50" width="50" height="100" fill="#808080"/></mask>
       <mask id="box" maskContentUnits="objectBoundingBox"><circle cx="0.5" cy="0.5" r="0.25" fill="white"/></mask>
       <rect id="masked" width="100" height="100" fill="black" mask="url(#m)"/>
       <rect id="dotted" x="10" y="60" width="40" height="40" fill="blue" mask="url(#box)"/></svg>)svg",
     [](const Document& doc) {
       const Art* masked = Named(doc, "masked");
       ASSERT_NE(masked, nullptr);
       ASSERT_TRUE(masked->mask);
       // SVG hides whatever lies outside a mask's content, and the clipping flag has to be set for
       // the document's mask to do the same.
       EXPECT_TRUE(masked->mask->clipping);
       const Art* maskGroup = doc.art(masked->mask->art);
       // The mask's region becomes a clip group of its own inside the mask, which cuts the two 100
       // high rectangles down to the 50 the mask element allows.
       ASSERT_EQ(maskGroup->children().size(), 1u);
       const Art* region = doc.art(maskGroup->children()[0]);
       EXPECT_TRUE(region->clipped);
       EXPECT_EQ(region->children().size(), 3u);  // the region's rectangle and the two rectangles
       // The dot's radius of 0.25 is a share of the 40 wide box, so 10 around the centre at 30,
       // 80. The point at 15, 65 lies in the rectangle but outside the dot and stays unpainted.
       ASSERT_TRUE(Named(doc, "dotted")->mask);
     },
     {{25, 25}, {75, 25}, {25, 75}, {75, 75}, {30, 80}, {15, 65}}},
    {"<tspan>: each run with its own position and style",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <text id="t" x="5" y="45" font-family="DejaVu Sans" font-size="40" fill="red">&#x2588;<tspan
         fill="blue">&#x2588;</tspan><tspan x="5" y="95" fill="green" font-size="30">&#x2588;</tspan></text></svg>)svg",
     [](const Document& doc) {
       const Art* t = Named(doc, "t");
       ASSERT_NE(t, nullptr);
       ASSERT_EQ(t->kind(), ArtKind::Group);
       // The second run only changes the colour and goes on where the first ends, so the two share
       // one text frame. The third has its own x and y and must start a frame of its own, which
       // makes two frames and not three.
       ASSERT_EQ(t->children().size(), 2u);
       const Art* first = doc.art(t->children()[0]);
       const Art* second = doc.art(t->children()[1]);
       ASSERT_EQ(first->kind(), ArtKind::TextFrame);
       const Story& line = *doc.story(first->text().story);
       EXPECT_EQ(line.text, u"\u2588\u2588");
       // Within a shared frame the style belongs to the single character, which is how one line
       // can hold a red and a blue block.
       EXPECT_EQ(*line.chars[0].fillColor, Color::Rgb(1, 0, 0));
       EXPECT_EQ(*line.chars[1].fillColor, Color::Rgb(0, 0, 1));
       const Story& below = *doc.story(second->text().story);
       EXPECT_EQ(*below.chars[0].fontSize, 30);
       // The frame's origin is the start of the baseline. The run's y of 95 counts from the top,
       // so it comes out as 100 - 95 = 5 here.
       EXPECT_EQ(second->text().matrix.Apply({0, 0}), (Point{5, 5}));
     },
     {{17, 25}, {41, 25}, {13, 83}, {80, 25}}},
    {"<tspan>: dx and dy move on from where the text before ends, under the text's transform too; "
     "text-anchor centres",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <text id="t" x="5" y="45" font-family="DejaVu Sans" font-size="40" fill="red" transform="scale(0.5,1)">&#x2588;<tspan
         dx="10" fill="blue">&#x2588;</tspan><tspan dy="-10" fill="green">&#x2588;</tspan></text>
       <text id="mid" x="50" y="95" font-family="DejaVu Sans" font-size="20" text-anchor="middle">&#x2588;&#x2588;</text></svg>)svg",
     [](const Document& doc) {
       const Art* t = Named(doc, "t");
       ASSERT_NE(t, nullptr);
       // Each dx or dy moves the run away from where the text would go on by itself, so all three
       // runs need frames of their own. The text's scale of 0.5 across applies to the gap as well:
       // a dx of 10 is 5 on the page, while the dy of -10 stays a full 10 upwards.
       ASSERT_EQ(t->children().size(), 3u);
       const Art* mid = Named(doc, "mid");
       ASSERT_EQ(mid->kind(), ArtKind::TextFrame);
       // An anchor of "middle" is held as the paragraph's justification, with the value 2, and the
       // frame is not shifted by a measured width.
       EXPECT_EQ(doc.story(mid->text().story)->paras[0].justification, 2);
     },
     {{10, 30}, {25, 30}, {45, 30}, {60, 30}, {75, 20}, {75, 47}, {50, 88}, {30, 88}, {70, 88}}},
    {"a gradient in the box's units paints text across the whole text",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <defs><linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient></defs>
       <text id="t" x="10" y="60" font-family="DejaVu Sans" font-size="30" fill="url(#g)">&#x2588;&#x2588;&#x2588;&#x2588;</text></svg>)svg",
     [](const Document& doc) {
       const Art* t = Named(doc, "t");
       ASSERT_NE(t, nullptr);
       const Story& story = *doc.story(t->text().story);
       ASSERT_TRUE(story.chars[0].fillColor);
       // The document check only tells that a gradient was set. That it runs once over the four
       // blocks, and does not start again in each, shows in the five points spread along the line.
       EXPECT_EQ(story.chars[0].fillColor->kind, Color::Kind::Gradient);
     },
     {{14, 45}, {30, 45}, {48, 45}, {66, 45}, {80, 45}}},
    {"strokes under a non-uniform scale and a skew render as the file draws them",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
       <g transform="scale(4,1)"><line id="wide" x1="5" y1="10" x2="5" y2="90" stroke="black" stroke-width="5"/></g>
       <g transform="translate(50,0) skewX(30)"><rect id="skewed" x="0" y="20" width="20" height="60"
         fill="none" stroke="purple" stroke-width="6"/></g></svg>)svg",
     [](const Document& doc) {
       const Art* wide = Named(doc, "wide");
       ASSERT_NE(wide, nullptr);
       // A line fills nothing but is filled black; in front of it, the outline of the stroke,
       // filled: 20 wide on the page, not the mean scale's 10.
       ASSERT_EQ(wide->kind(), ArtKind::Group);
       // The children run from front to back, so the first is the stroke, turned into a filled
       // outline, and the black fill of the line lies behind it.
       const Art* outline = doc.art(wide->children()[0]);
       ASSERT_NE(PaintStyle(doc, *outline), nullptr);
       EXPECT_TRUE(PaintStyle(doc, *outline)->fillPaint);
       EXPECT_FALSE(PaintStyle(doc, *outline)->strokePaint);
       auto box = ArtBounds(doc, outline->id());
       EXPECT_NEAR(box->left, 10, 0.02);
       // The line lies at 5 * 4 = 20 and its stroke of 5 becomes 20 wide, hence 10 to 30. The
       // points at x = 12 and 28 would be blank if it were 10 wide, and those at 8 and 32 must be
       // blank. On the skewed rectangle the left edge at y = 50 lies near 50 + 50 * tan 30 = 78.9,
       // so x = 79 falls on the stroke and x = 75 just outside it.
       EXPECT_NEAR(box->right, 30, 0.02);
     },
     {{20, 50}, {12, 50}, {28, 50}, {8, 50}, {32, 50}, {62, 22}, {70, 20}, {79, 50}, {75, 50}, {85, 50}, {99, 50}}},
};

TEST(SvgFeatures, EachFeatureHoldsWhatTheFileSaysAndRendersAsLibrsvgDraws) {
  pexa_test::TestFolder folder;
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.what);
    std::vector<std::string> notes;
    auto doc = ImportSvg(f.svg, folder.path().string(), &notes);
    // A failed ASSERT inside the function returns from that function alone. The rendering below
    // still runs, so one feature can report both a wrong document and wrong pixels.
    f.holds(*doc);
    const fs::path file = folder.path() / "fixture.svg";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before librsvg opens it.
    std::ofstream(file) << f.svg;
    auto theirs = RenderWithLibrsvg(file, folder.path());
    Surface ours = RenderDocument(*doc);
    // Equal sizes have to be certain before pixels are read by coordinates. A mismatch ends the
    // whole test, the later features included.
    ASSERT_EQ(cairo_image_surface_get_width(ours.get()), cairo_image_surface_get_width(theirs.get()));
    ASSERT_EQ(cairo_image_surface_get_height(ours.get()), cairo_image_surface_get_height(theirs.get()));
    for (auto [x, y] : f.points) {
      // Both pictures are laid over white first, so unpainted ground compares alike whether a
      // renderer leaves it transparent or not.
      Rgb8 a = PixelOverWhite(ours.get(), x, y), b = PixelOverWhite(theirs.get(), x, y);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 3) << "at " << x << ", " << y << ": ours " << a[0] << " " << a[1] << " " << a[2]
                                  << ", librsvg's " << b[0] << " " << b[1] << " " << b[2];
    }
  }
}

TEST(SvgFeatures, ColoursOfEveryCssForm) {
  struct Case {
    const char* text;
    // No value means that the parser has to refuse the text; this differs from "transparent",
    // which is a colour with an alpha of 0.
    std::optional<SvgColor> want;
  } cases[] = {
      {"#fff", SvgColor{1, 1, 1, 1}},
      {"#FF000080", SvgColor{1, 0, 0, 128 / 255.0}},
      {"#0f08", SvgColor{0, 1, 0, 136 / 255.0}},
      {"rgb(255, 0, 0)", SvgColor{1, 0, 0, 1}},
      {"rgb(100%, 50%, 0%)", SvgColor{1, 0.5, 0, 1}},
      {"rgba(0,0,255,.25)", SvgColor{0, 0, 1, 0.25}},
      {"rgb(0 0 255 / 50%)", SvgColor{0, 0, 1, 0.5}},
      {"RGB(300, -5, 0)", SvgColor{1, 0, 0, 1}},  // clamped
      {"hsl(0, 100%, 50%)", SvgColor{1, 0, 0, 1}},
      {"hsla(240, 100%, 50%, 0.5)", SvgColor{0, 0, 1, 0.5}},
      {"hsl(0.5turn 100% 50%)", SvgColor{0, 1, 1, 1}},
      {"transparent", SvgColor{0, 0, 0, 0}},
      {"  LightGoldenRodYellow ", SvgColor{250 / 255.0, 250 / 255.0, 210 / 255.0, 1}},
      {"yellowgreen", SvgColor{154 / 255.0, 205 / 255.0, 50 / 255.0, 1}},
      {"#ff", std::nullopt},
      {"#ggg", std::nullopt},
      {"rgb(1,2)", std::nullopt},
      {"hsl(10, 20, 30)", std::nullopt},  // saturation and lightness are percentages
      {"notacolour", std::nullopt},
      {"rgb(nan, 0, 0)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = ParseSvgColor(c.text);
    // A refused text has no colour to look into, so agreement on whether there is one comes first,
    // and the loop then skips the cases where both sides have none.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    // The components come out of divisions and of the arithmetic for hues, so they are compared
    // within a tiny tolerance. Half a turn, for example, is 180 degrees and gives cyan: 0, 1, 1.
    EXPECT_NEAR(got->r, c.want->r, 1e-12);
    EXPECT_NEAR(got->g, c.want->g, 1e-12);
    EXPECT_NEAR(got->b, c.want->b, 1e-12);
    EXPECT_NEAR(got->alpha, c.want->alpha, 1e-12);
  }
}

TEST(SvgFeatures, WhatTheModelCannotHoldIsNotedOncePerKindWithItsCount) {
  std::vector<std::string> notes;
  auto doc = ImportSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
    <defs><filter id="blur"/><pattern id="dots" width="2" height="2"/></defs>
    <rect width="5" height="5" filter="url(#blur)"/><rect width="5" height="5" filter="url(#blur)"/>
    <rect width="5" height="5" fill="url(#dots) green"/><foreignObject/>
    <path d="M0,0 L5,5" marker-end="url(#arrow)" stroke="black"/></svg>)svg",
                       ".", &notes);
  // The whole list is compared, so its order and wording count too. The notes stand in
  // alphabetical order, not in that of the file, where the filters come before the foreignObject.
  // The two uses of the blur make one note with the count 2, and the definitions themselves add
  // none.
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "svg import: left out <foreignObject> elements: 1",
                       "svg import: left out filters: 2",
                       "svg import: left out markers: 1",
                       "svg import: left out patterns (painted with their fallback colour, else not at all): 1",
                   }));
  // The pattern's fallback colour paints.
  size_t green = 0;
  // Adding the comparison counts the art whose fill is CSS green, 0, 128, 0. The other rectangles
  // name no fill, so the one match is the rectangle whose pattern was dropped.
  doc->ForEachArt([&](const Art& a) { green += a.style().fill == Rgb255(0, 128, 0); });
  EXPECT_EQ(green, 1u);
}

}  // namespace
