/*
 * Pins down the conventions of the measuring functions: the sign of areas and cross products, and
 * what bounds do with empty paths and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "artwork/clip/clipper.h"
#include "clip_shapes.h"

namespace {

using clip::PathD;
using clip::PointD;
using clip_test::Rect;
using clip_test::Reversed;

TEST(ClipMeasures, AreaIsSignedByOrientation) {
  EXPECT_DOUBLE_EQ(clip::Area(Rect(0, 0, 10, 10)), 100);
  EXPECT_DOUBLE_EQ(clip::Area(Reversed(Rect(0, 0, 10, 10))), -100);
  // Odd vertex count and a triangle with base 4 and height 3.
  EXPECT_DOUBLE_EQ(clip::Area(PathD{{0, 0}, {4, 0}, {0, 3}}), 6);
  EXPECT_DOUBLE_EQ(clip::Area(PathD{{0, 0}, {4, 0}}), 0);
  EXPECT_DOUBLE_EQ(clip::Area(PathD{}), 0);
  // Integer paths follow the same sign rule: this square goes up first, so it is clockwise with y
  // up.
  EXPECT_DOUBLE_EQ(clip::Area(clip::Path64{{0, 0}, {0, 5}, {5, 5}, {5, 0}}), -25);
}

TEST(ClipMeasures, BoundsOfPointsAndEmptyPath) {
  EXPECT_EQ(clip::GetBounds(PathD{{3, -1}, {-2, 4}, {1, 7}}), clip::RectD(-2, -1, 3, 7));
  const clip::RectD empty = clip::GetBounds(PathD{});
  EXPECT_EQ(empty, clip::InvalidRectD);
  // The empty box is inside out, so the first point met replaces every side.
  EXPECT_EQ(empty.left, std::numeric_limits<double>::max());
  EXPECT_EQ(empty.bottom, std::numeric_limits<double>::lowest());
  EXPECT_LT(empty.Width(), 0);
  // The empty path adds nothing, while the single point still widens the box to x = -5 and y = 9.
  EXPECT_EQ(clip::GetBounds(clip::PathsD{{}, Rect(1, 2, 3, 4), {{-5, 9}}}), clip::RectD(-5, 2, 3, 9));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is skipped per coordinate, not per point: (nan, 1) still supplies the smallest y.
  EXPECT_EQ(clip::GetBounds(PathD{{nan, 1}, {2, nan}, {4, 5}}), clip::RectD(2, 1, 4, 5));
}

TEST(ClipMeasures, ProductsUseTheLibrarySign) {
  // The cross product is a.y * b.x - a.x * b.y, the negative of the textbook one: (1, 0) and (0,
  // 1) give -1.
  struct Case {
    PointD a, b;
    double dot, cross;
  } cases[] = {
      {{1, 0}, {0, 1}, 0, -1},
      {{0, 1}, {1, 0}, 0, 1},
      {{2, 3}, {4, 5}, 23, 3 * 4 - 5 * 2},
      {{1, 1}, {2, 2}, 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(clip::DotProduct(c.a, c.b), c.dot);
    EXPECT_DOUBLE_EQ(clip::CrossProduct(c.a, c.b), c.cross);
  }
}

}  // namespace
