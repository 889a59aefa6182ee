// The host's own point and box: operators that give each coordinate its own result, and y read
// by which way it points.
#include <gtest/gtest.h>

#include <cmath>

#include "simhost/document/geometry.h"

namespace {
using namespace simhost;

TEST(DocumentGeometry, PointOperatorsActOnEachCoordinate) {
  const Point a{3, -4}, b{0.5, 2};
  struct Case { const char* what; Point got, want; } cases[] = {
      {"a - b", a - b, {2.5, -6}},   {"a + b", a + b, {3.5, -2}},  {"a * s", a * 2, {6, -8}},
      {"s * a", 2 * a, {6, -8}},     {"a / s", a / 4, {0.75, -1}}, {"-a", -a, {-3, 4}},
      {"a + v * t", a + b * 0.5, {3.25, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
  EXPECT_EQ(a.Dot(b), -6.5);
  const Point x{1, 0}, y{0, 1};
  EXPECT_EQ(x.Cross(y), 1);  // counter-clockwise in the page frame, y up
  EXPECT_EQ(y.Cross(x), -1);
  EXPECT_EQ(a.Length(), 5);
  const Point huge{3e200, 4e200}, nan{NAN, 0};
  EXPECT_DOUBLE_EQ(huge.Length(), 5e200);  // no overflow on the way
  EXPECT_FALSE(nan == nan);
}

TEST(DocumentGeometry, RectReadsYByDirection) {
  // Built from points: the largest y lands in top, whatever order the points come in.
  Rect r = Rect::At({4, 9});
  r.Include(Point{-2, 1});
  r.Include(Point{6, 5});
  EXPECT_EQ(r, (Rect{-2, 9, 6, 1}));
  EXPECT_EQ(r.MinY(), 1);
  EXPECT_EQ(r.MaxY(), 9);
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 8);
  const Rect grown = r.Outset(1);
  EXPECT_EQ(grown.MinY(), 0);
  EXPECT_EQ(grown.MaxY(), 10);
}

}  // namespace
