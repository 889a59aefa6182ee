// The white background of an image: the tolerance on both pixel members, transparent pixels,
// the "all" and "edge" modes with their 4-connected fill on spans, and the size checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prepress/outline/white_background.h"
#include "tests/support/thrown_message.h"

namespace pexa {
namespace {

using pexa_test::ThrownMessage;
using pexapro_trap::GridPixel;

// The background is enabled for every test here, and the mode falls back to "all", so the
// tolerance cases judge a pixel by its own values and not by its place in the image.
ImageBackgroundParams Params(double tolerance, const char* mode = "all") {
  ImageBackgroundParams params;
  params.enabled = true;
  params.tolerance = tolerance;
  params.mode = mode;
  return params;
}

TEST(WhiteBackground, APixelIsBackgroundWhenItsInkIsWithinTheTolerance) {
  // Each case holds one pixel in both forms: ARGB bytes, and alpha followed by four inks. The ink
  // of an ARGB channel is 255 minus its value, so 204 becomes 51. The tolerance is a percentage of
  // 255 and includes its limit: 20 allows exactly 51, and 2 allows 5.1, which passes 5 and refuses
  // 6.
  struct Case {
    std::vector<uint8_t> argb;
    GridPixel acmyk;
    double tolerance;
    uint8_t marked;
  } cases[] = {
      {{255, 250, 250, 250}, {255, 5, 0, 0, 0}, 2, 255},  // ink 5 within 5.1
      {{255, 249, 255, 255}, {255, 6, 0, 0, 0}, 2, 0},    // ink 6 beyond it
      {{255, 255, 255, 249}, {255, 0, 0, 0, 6}, 2, 0},    // whichever channel
      {{255, 255, 255, 255}, {255, 0, 0, 0, 0}, 0, 255},  // paper white at no tolerance
      {{255, 255, 254, 255}, {255, 0, 1, 0, 0}, 0, 0},
      {{255, 204, 204, 204}, {255, 51, 51, 0, 51}, 20, 255},
      {{1, 255, 255, 255}, {1, 0, 0, 0, 0}, 2, 255},      // faint but not transparent
      {{0, 255, 255, 255}, {0, 0, 0, 0, 0}, 2, 0},        // transparent: never marked
      {{0, 0, 0, 0}, {0, 255, 255, 255, 255}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.argb));
    // Both overloads must give the same answer for the same pixel, so a change to one ink rule
    // that misses the other fails here.
    EXPECT_EQ(BuildWhiteBackgroundMask(c.argb, 1, 1, Params(c.tolerance)), std::vector<uint8_t>{c.marked});
    EXPECT_EQ(BuildWhiteBackgroundMask(std::vector<GridPixel>{c.acmyk}, 1, 1, Params(c.tolerance)),
              std::vector<uint8_t>{c.marked});
  }
}

// A picture drawn with one letter a pixel: '.' white, '#' dark, ' ' transparent; and the mask
// drawn likewise with 'x' for a marked pixel.
std::vector<uint8_t> Argb(const std::vector<std::string>& rows) {
  // Each pixel becomes four bytes, alpha first. The rows of a picture must be equally long,
  // because the callers take the width from the first row alone.
  std::vector<uint8_t> pixels;
  for (const std::string& row : rows)
    for (char c : row) {
      // The transparent pixel keeps white colour channels, so only its alpha tells it from paper.
      // The dark one has inks of 215, 165 and 235, far beyond the 5.1 that tolerance 2 allows.
      const std::vector<uint8_t> p = c == '.' ? std::vector<uint8_t>{255, 255, 255, 255}
                                     : c == '#' ? std::vector<uint8_t>{255, 40, 90, 20}
                                                : std::vector<uint8_t>{0, 255, 255, 255};
      pixels.insert(pixels.end(), p.begin(), p.end());
    }
  return pixels;
}

std::vector<std::string> Drawn(const std::vector<uint8_t>& mask, int32_t width) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < mask.size(); ++i) {
    // Index 0 opens the first row, so rows.back() exists before anything is appended. The width
    // must not be zero.
    if (i % static_cast<size_t>(width) == 0) rows.emplace_back();
    // A finished mask holds only 0 and 255. A '?' exposes any other value, such as the 2 that
    // FloodFillMask writes while it works.
    rows.back() += mask[i] == 255 ? 'x' : mask[i] == 0 ? '-' : '?';
  }
  return rows;
}

TEST(WhiteBackground, EdgeModeRemovesOnlyTheWhiteJoinedToTheBorder) {
  // The same picture is masked in both modes, so a difference between "all" and "edge" is exactly
  // the white that the border cannot reach. In the first picture that is the 2 x 2 patch at
  // columns 2 and 3, closed in by dark pixels.
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::string> all;
    std::vector<std::string> edge;
  } cases[] = {
      {"a border and an inner patch",
       {"........", ".######.", ".#..####", ".#..####", ".######.", "........"},
       {"xxxxxxxx", "x------x", "x-xx----", "x-xx----", "x------x", "xxxxxxxx"},
       {"xxxxxxxx", "x------x", "x-------", "x-------", "x------x", "xxxxxxxx"}},
      {"a transparent channel lets the fill through but is never marked",
       {"#######", "#..## .", "#...  #", "####.##"},
       {"-------", "-xx---x", "-xxx---", "----x--"},
       {"-------", "-xx---x", "-xxx---", "----x--"}},
      {"a diagonal step does not join",
       {"######", "#.####", "##.###", "###..#", "######"},
       {"------", "-x----", "--x---", "---xx-", "------"},
       {"------", "------", "------", "------", "------"}},
      {"a winding passage joins all the way in",
       {"#.#####", "#.#...#", "#...#.#", "#####.#", "#.....#", "#######"},
       {"-x-----", "-x-xxx-", "-xxx-x-", "-----x-", "-xxxxx-", "-------"},
       {"-x-----", "-x-xxx-", "-xxx-x-", "-----x-", "-xxxxx-", "-------"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t width = static_cast<int32_t>(c.picture[0].size());
    const int32_t height = static_cast<int32_t>(c.picture.size());
    const std::vector<uint8_t> pixels = Argb(c.picture);
    EXPECT_EQ(Drawn(BuildWhiteBackgroundMask(pixels, width, height, Params(2, "all")), width), c.all);
    EXPECT_EQ(Drawn(BuildWhiteBackgroundMask(pixels, width, height, Params(2, "edge")), width), c.edge);
  }
}

TEST(WhiteBackground, TheFillTakesTheWholeRunThroughItsStart) {
  std::vector<uint8_t> working = {1, 1, 0, 1, 1, 1, 0, 1,   // row 0
                                  1, 0, 1, 1, 1, 1, 1, 1};  // row 1
  std::vector<FillSpan> spans;
  // The start is x 4, y 0. The run grows left to 3 and right to 5, where zeros stop it, and its
  // pixels turn from 1 to 2. Row 1 stays as it was although it touches the run: one call fills one
  // row and records one span with both ends included.
  FloodFillMask(working, 8, spans, 4, 0);
  EXPECT_EQ(working, (std::vector<uint8_t>{1, 1, 0, 2, 2, 2, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1}));
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].y, 0);
  EXPECT_EQ(spans[0].x1, 3);
  EXPECT_EQ(spans[0].x2, 5);
  // A pixel already filled, or not background, starts nothing.
  FloodFillMask(working, 8, spans, 5, 0);
  FloodFillMask(working, 8, spans, 2, 0);
  EXPECT_EQ(spans.size(), 1u);
  // The zero at x 1 stops the run on the left and the end of the row stops it on the right, giving
  // 2 to 7.
  FloodFillMask(working, 8, spans, 2, 1);
  EXPECT_EQ(working, (std::vector<uint8_t>{1, 1, 0, 2, 2, 2, 0, 1, 1, 0, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(spans.back().x1, 2);
  EXPECT_EQ(spans.back().x2, 7);
}

TEST(WhiteBackground, PixelsThatDoNotFillTheImageAreRefused) {
  const std::string kSize = "图片白底采样尺寸无效";
  const ImageBackgroundParams params = Params(2, "edge");
  // An image of 2 x 3 needs 24 bytes. Too few (20) and one too many (25) are both refused, and so
  // is an empty image, although its zero bytes agree with 0 x 0.
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<uint8_t>(4 * 5), 2, 3, params); }), kSize);
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<uint8_t>(4 * 6 + 1), 2, 3, params); }), kSize);
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<uint8_t>{}, 0, 0, params); }), kSize);
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<GridPixel>(5), 2, 3, params); }), kSize);
  // The product of -2 and -3 is 6, which equals the pixel count, so comparing sizes alone would
  // let negative sides through.
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<GridPixel>(6), -2, -3, params); }), kSize);
  EXPECT_EQ(ThrownMessage([&] { (void)BuildWhiteBackgroundMask(std::vector<GridPixel>(6), 2, 3, params); }), "");
}

}  // namespace
}  // namespace pexa
