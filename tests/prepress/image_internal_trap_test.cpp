// Traps inside one image: the region mask of an outline, which pixel spreads where and how far,
// the pixels that take no part, and the width, step and time limits. Inks come from the trap ink
// model through the simulated host, with its colour management where a case turns it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "prepress/trap/color_to_ink.h"
#include "prepress/trap/image_internal_trap.h"
#include "tests/support/suite_host_test.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexapro_trap::ColorGrid;
using pexapro_trap::GridPixel;

// Bytes run alpha, cyan, magenta, yellow, black. The blank pixel is opaque without ink, so it
// differs from GridPixel{}, whose alpha is 0 as well.
constexpr GridPixel kCyan{255, 255, 0, 0, 0};
constexpr GridPixel kMagenta{255, 0, 255, 0, 0};
constexpr GridPixel kBlack{255, 0, 0, 0, 255};
constexpr GridPixel kOpaqueBlank{255, 0, 0, 0, 0};

// A grid of 0.12-unit cells whose left half is `left` and right half `right`.
ColorGrid Split(GridPixel left, GridPixel right, int32_t width = 8, int32_t height = 2) {
  ColorGrid grid;
  grid.width = width;
  grid.height = height;
  // Left, top, right, bottom with y up, so row 0 is the upper one. The default 8 by 2 grid covers
  // 0.96 by 0.24 units and its colours meet at x = 0.48.
  grid.bounds = {0, 0.12 * height, 0.12 * width, 0};
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) grid.pixels.push_back(c < width / 2 ? left : right);
  return grid;
}

// Takes bottom before top, unlike the grid's bounds, and runs counterclockwise with y up. The
// direction matters in the region mask cases, where a reversed box cancels another.
clip::PathD Box(double left, double bottom, double right, double top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

clip::PathsD WholeOf(const ColorGrid& grid) {
  return {Box(grid.bounds.left, grid.bounds.bottom, grid.bounds.right, grid.bounds.top)};
}

// Each trap pixel as "(column,row)C,M,Y,K", in pixel order, after checking it is opaque.
std::string TrapPixels(const std::vector<GridPixel>& trap, int32_t width) {
  std::ostringstream out;
  for (size_t i = 0; i < trap.size(); ++i) {
    const GridPixel& p = trap[i];
    // Only an all-zero pixel counts as no trap. One with ink but no alpha is still listed, and the
    // check below fails for it.
    if (p == GridPixel{}) continue;
    EXPECT_EQ(p[0], 255) << i;
    out << "(" << i % static_cast<size_t>(width) << "," << i / static_cast<size_t>(width) << ")" << int{p[1]} << ","
        << int{p[2]} << "," << int{p[3]} << "," << int{p[4]} << " ";
  }
  return out.str();
}

// The mask as one string of 0s and 1s per row, rows separated by '/'.
std::string MaskRows(const std::vector<uint8_t>& mask, int32_t width) {
  std::string rows;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (i > 0 && i % static_cast<size_t>(width) == 0) rows += '/';
    // A value other than 0 and 255 shows as '?', so a partly covered pixel cannot pass for either.
    rows += mask[i] == 255 ? '1' : mask[i] == 0 ? '0' : '?';
  }
  return rows;
}

class ImageInternalTrapTest : public pexa_test::SuiteHostTest {
 protected:
  ImageInternalTrapTest() {
    // 0.18 units are one and a half cells, so a trap takes two columns: their centres lie 0.5 and
    // 1.5 cells from the boundary, the third 2.5. The threshold of 0.05 is 12.75 of 255, which
    // puts the limit between differences of 12 and 13.
    settings.distance = 0.18;
    settings.threshold = 0.05;
  }
  std::vector<GridPixel> Trap(const ColorGrid& grid, const clip::PathsD& outline, const TrapSettings& s,
                              const TrapDeadline* deadline = nullptr) {
    CraftSuites suites(basic());
    TrapCms cms(suites, s.cms);
    // Holds references to the suites, the colour management and the settings, so it must not
    // outlive this call.
    PixelInk ink = [&](const GridPixel& p) { return ColorToInk(suites, cms, s, SampleBytesToColor(p.data())); };
    return BuildImageInternalTrap(grid, outline, s, ink, deadline);
  }
  TrapSettings settings;
};

// In the expected pixels each plate has the larger value of the two sides: cyan 255 beside cyan
// 240 with magenta 13 gives 255,13. Between two inked pixels each side also needs a plate that
// exceeds the other's by more than the threshold, so cyan beside cyan with magenta yields nothing.
TEST_F(ImageInternalTrapTest, TheSpreadingPixelsColourIsStampedIntoHalfAnEllipseOnTheOtherSide) {
  const std::string magentaSide = "(4,0)255,255,0,0 (5,0)255,255,0,0 (4,1)255,255,0,0 (5,1)255,255,0,0 ";
  struct Case {
    const char* name;
    GridPixel left, right;
    // Runs once the grid and outline are built, so a case can alter one pixel or replace the full
    // outline. Null leaves everything as it is.
    std::function<void(TrapSettings&, ColorGrid&, clip::PathsD&)> change;
    std::string expected;
  } cases[] = {
      {"the less dense cyan spreads into magenta", kCyan, kMagenta, nullptr, magentaSide},
      {"reverse spreads magenta into cyan", kCyan, kMagenta, [](TrapSettings& s, ColorGrid&, clip::PathsD&) { s.reverse = true; },
       "(2,0)255,255,0,0 (3,0)255,255,0,0 (2,1)255,255,0,0 (3,1)255,255,0,0 "},
      {"horizontal 2 doubles the reach across", kCyan, kMagenta,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) { s.horizontal = 2; },
       "(4,0)255,255,0,0 (5,0)255,255,0,0 (6,0)255,255,0,0 (4,1)255,255,0,0 (5,1)255,255,0,0 (6,1)255,255,0,0 "},
      {"a pixel at alpha 200 is left alone", kCyan, kMagenta,
       [](TrapSettings&, ColorGrid& g, clip::PathsD&) { g.pixels[5][0] = 200; },
       "(4,0)255,255,0,0 (4,1)255,255,0,0 (5,1)255,255,0,0 "},
      {"an outline over the top row only keeps the traps there", kCyan, kMagenta,
       [](TrapSettings&, ColorGrid&, clip::PathsD& o) { o = {Box(0, 0.12, 0.96, 0.24)}; },
       "(4,0)255,255,0,0 (5,0)255,255,0,0 "},
      {"with the colour management the lighter cyan spreads", kCyan, kMagenta,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) { s.cms = true; }, magentaSide},
      {"with the colour management too small a difference traps nothing", kCyan, kMagenta,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) {
         s.cms = true;
         // The case before this one differs only in leaving minDeltaE alone, so it is this limit
         // that removes the trap.
         s.minDeltaE = 150;
       },
       ""},
      {"a dark ink's boundary takes the black distance", kBlack, kMagenta,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) { s.blackDistance = 0.36; },
       "(1,0)0,255,0,255 (2,0)0,255,0,255 (3,0)0,255,0,255 (1,1)0,255,0,255 (2,1)0,255,0,255 (3,1)0,255,0,255 "},
      {"cyan beside cyan with some magenta has no plate above it", kCyan, GridPixel{255, 255, 128, 0, 0}, nullptr, ""},
      {"a difference of 12 is within the threshold", kCyan, GridPixel{255, 240, 12, 0, 0}, nullptr, ""},
      {"a difference of 13 is beyond it", kCyan, GridPixel{255, 240, 13, 0, 0}, nullptr,
       "(4,0)255,13,0,0 (5,0)255,13,0,0 (4,1)255,13,0,0 (5,1)255,13,0,0 "},
      {"a blank opaque pixel takes no trap without toWhite", kCyan, kOpaqueBlank, nullptr, ""},
      {"with toWhite cyan spreads into the blank pixels", kCyan, kOpaqueBlank,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) { s.toWhite = true; },
       "(4,0)255,0,0,0 (5,0)255,0,0,0 (4,1)255,0,0,0 (5,1)255,0,0,0 "},
      {"with toWhite and reverse the ink still spreads into the blank", kOpaqueBlank, kCyan,
       [](TrapSettings& s, ColorGrid&, clip::PathsD&) {
         s.toWhite = true;
         // Reverse turns the direction between cyan and magenta, but a blank pixel has no ink to
         // spread, so columns 2 and 3, left of the boundary, still take the cyan.
         s.reverse = true;
       },
       "(2,0)255,0,0,0 (3,0)255,0,0,0 (2,1)255,0,0,0 (3,1)255,0,0,0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrapSettings s = settings;
    ColorGrid grid = Split(c.left, c.right);
    clip::PathsD outline = WholeOf(grid);
    if (c.change) c.change(s, grid, outline);
    EXPECT_EQ(TrapPixels(Trap(grid, outline, s), grid.width), c.expected);
  }
}

// Half a cell is 0.06 units. The three changes fall below it in different ways: 0.05 as the
// distance, 0.059 as the black distance, and 0.18 x 0.3 = 0.054 through the vertical factor.
TEST_F(ImageInternalTrapTest, ATrapWidthBelowHalfAPixelFailsBeforeAnyOtherWork) {
  ColorGrid grid = Split(kCyan, kMagenta);
  // The unary plus turns each lambda into a plain function pointer, since the list needs one
  // common type.
  for (auto change : {+[](TrapSettings& s) { s.distance = 0.05; }, +[](TrapSettings& s) { s.blackDistance = 0.059; },
                      +[](TrapSettings& s) { s.vertical = 0.3; }}) {
    TrapSettings s = settings;
    change(s);
    // Counts the ink lookups; a count of 0 shows that the width was refused before a single
    // pixel's ink was asked for.
    int asked = 0;
    PixelInk ink = [&asked](const GridPixel&) {
      ++asked;
      return pexapro_trap_geometry::Ink{};
    };
    EXPECT_EQ(ThrownMessage([&] { (void)BuildImageInternalTrap(grid, WholeOf(grid), s, ink, nullptr); }),
              "图片内部陷印距离过小，请增大距离或关闭内部色块");
    EXPECT_EQ(asked, 0);
  }
  TrapSettings exact = settings;
  exact.distance = 0.06;  // exactly half a cell passes
  EXPECT_EQ(ThrownMessage([&] { (void)Trap(grid, WholeOf(grid), exact); }), "");
}

TEST_F(ImageInternalTrapTest, TheDeadlineAndTheStepLimitStopTheWork) {
  ColorGrid grid = Split(kCyan, kMagenta);
  // The present moment as a deadline has been reached by the time the work looks at the clock.
  TrapDeadline reached = TrapClockNow();
  EXPECT_EQ(ThrownMessage([&] { (void)Trap(grid, WholeOf(grid), settings, &reached); }),
            "陷印计算耗时过长，已取消本次生成，请分区选择后重试");
  TrapDeadline later = TrapDeadlineFrom(TrapClockNow());
  EXPECT_EQ(ThrownMessage([&] { (void)Trap(grid, WholeOf(grid), settings, &later); }), "");

  // 100 columns by 10,001 rows, the last row magenta under cyan: each of the 100 pairs across
  // that row spreads down with a box of the whole grid, 100 x 10,001 examined pixels.
  ColorGrid board;
  board.width = 100;
  board.height = 10001;
  board.bounds = {0, 0.12 * board.height, 12, 0};
  board.pixels.assign(100 * 10000, kCyan);
  // resize fills only the elements it adds, so the 10,000 cyan rows stay and the one new row is
  // magenta.
  board.pixels.resize(100 * 10001, kMagenta);
  TrapSettings wide = settings;
  // 10,000 units exceed the board's height of about 1,200, so the reach is cut to the grid. Both
  // distances are set, so it does not matter which one a pair takes. Together the 100 pairs
  // examine 100 x 100 x 10,001 = 100,010,000 pixels.
  wide.distance = wide.blackDistance = 10000;
  EXPECT_EQ(ThrownMessage([&] { (void)Trap(board, WholeOf(board), wide); }),
            "图片内部色块过多，请分区选择或关闭内部陷印");
  // One row fewer stays within the limit, and the pairs' traps fill the last row.
  board.height = 10000;
  board.bounds.top = 0.12 * board.height;
  // Cuts one row more than the new height, so that the next line can append a magenta row. Cutting
  // straight to 10,000 rows would leave a board of cyan alone. The work is now 100 x 100 x 10,000
  // = 100,000,000 pixels, which still passes.
  board.pixels.resize(100 * 9999);
  board.pixels.resize(100 * 10000, kMagenta);
  std::vector<GridPixel> trap;
  EXPECT_EQ(ThrownMessage([&] { trap = Trap(board, WholeOf(board), wide); }), "");
  EXPECT_EQ(std::count(trap.begin(), trap.end(), GridPixel{255, 255, 255, 0, 0}), 100);
}

TEST_F(ImageInternalTrapTest, TheRegionMaskFillsPixelCentresByNonZeroWinding) {
  ColorGrid grid;
  grid.width = grid.height = 4;
  // Cells of one unit with centres at 0.5 to 3.5, row 0 at y = 3.5. The pixels stay empty, as
  // these cases need only the size and bounds.
  grid.bounds = {0, 4, 4, 0};
  // The edges run exactly through pixel centres. The expected rows take the centres on the left
  // and top edges and leave out those on the right and bottom.
  clip::PathD outer = Box(0.5, 0.5, 3.5, 3.5);
  // Holds one centre, (1.5, 1.5), which is column 1 of row 2. Reversed, the winding there is 1 - 1
  // = 0 and the pixel drops out; turning the same way it is 2, which is not zero, and the pixel
  // stays.
  clip::PathD inner = Box(1.2, 1.2, 1.8, 1.8);
  clip::PathD reversed(inner.rbegin(), inner.rend());
  struct Case {
    const char* name;
    clip::PathsD outline;
    std::string rows;
  } cases[] = {
      {"a square over centres 0.5 to 2.5", {outer}, "1110/1110/1110/0000"},
      {"a reversed inner square leaves a hole", {outer, reversed}, "1110/1110/1010/0000"},
      {"an inner square turning the same way adds to the winding", {outer, inner}, "1110/1110/1110/0000"},
      {"a triangle takes the centres inside it", {{{0, 4}, {4, 4}, {0, 0}}}, "1110/1100/1000/0000"},
      {"a path outside the grid", {Box(5, 5, 6, 6)}, "0000/0000/0000/0000"},
      {"nothing", {}, "0000/0000/0000/0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskRows(RasterizeRegionMask(grid, c.outline), grid.width), c.rows);
  }
}

}  // namespace
}  // namespace pexa
