#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "artwork/clip/clipper.h"
#include "clip_shapes.h"

namespace {

using clip::EndType;
using clip::JoinType;
using clip::PathsD;
using clip_test::Rect;
using clip_test::Reversed;
using clip_test::TotalArea;
using clip_test::VertexCount;

constexpr double kPi = 3.14159265358979323846;
const double kSquareCut = 4 * (std::sqrt(2.0) - 1) * (std::sqrt(2.0) - 1);

PathsD Inflate(const PathsD& paths, double delta, JoinType join, EndType end = EndType::Polygon,
               double miter_limit = 2.0, double arc_tolerance = 0.0) {
  return clip::InflatePaths(paths, delta, join, end, miter_limit, 6, arc_tolerance);
}

TEST(ClipOffset, SquareGrowsAndShrinksByJoin) {
  const PathsD square{Rect(0, 0, 10, 10)};
  struct Case {
    JoinType join;
    double grown;
  } cases[] = {
      {JoinType::Bevel, 142},
      {JoinType::Miter, 144},
      {JoinType::Square, 144 - kSquareCut},
  };
  // Square cuts land on irrational points, rounded to the 1e-6 grid.
  for (const Case& c : cases) {
    EXPECT_NEAR(TotalArea(Inflate(square, 1, c.join)), c.grown, 1e-5) << static_cast<int>(c.join);
    EXPECT_NEAR(TotalArea(Inflate(square, -1, c.join)), 64, 1e-6) << static_cast<int>(c.join);
  }
  EXPECT_NEAR(TotalArea(Inflate(square, -1, JoinType::Round)), 64, 1e-6);
  // Shrunk past nothing, the square vanishes.
  EXPECT_TRUE(Inflate(square, -6, JoinType::Miter).empty());
}

TEST(ClipOffset, RoundJoinsStayWithinTheArcTolerance) {
  const PathsD square{Rect(0, 0, 10, 10)};
  const double exact = 140 + kPi;
  for (double tolerance : {0.0, 0.001, 0.05}) {
    const double deficit = exact - TotalArea(Inflate(square, 1, JoinType::Round, EndType::Polygon, 2, tolerance));
    // Chords lie inside the arcs, at most the tolerance (1/500 of the offset by default) away,
    // along four quarter circles of total length 2*pi.
    const double bound = 2 * kPi * (tolerance > 0 ? tolerance : 0.002);
    EXPECT_GT(deficit, 0) << tolerance;
    EXPECT_LE(deficit, bound) << tolerance;
    // The tolerance is in artwork units: a coarse one shows in the area.
    if (tolerance == 0.05) {
      EXPECT_GT(deficit, tolerance);
    }
  }
}

TEST(ClipOffset, MiterLimitIsHonouredFromOne) {
  const PathsD square{Rect(0, 0, 10, 10)};
  // A right-angle miter is sqrt(2) offsets long.
  struct Case {
    double limit;
    double area;
  } cases[] = {{1.0, 144 - kSquareCut}, {1.2, 144 - kSquareCut}, {1.5, 144}, {2.0, 144}};
  for (const Case& c : cases)
    EXPECT_NEAR(TotalArea(Inflate(square, 1, JoinType::Miter, EndType::Polygon, c.limit)), c.area, 1e-5) << c.limit;
}

TEST(ClipOffset, RingsAndOrientation) {
  const PathsD ring{Rect(0, 0, 10, 10), Reversed(Rect(1, 1, 9, 9))};
  EXPECT_NEAR(TotalArea(Inflate(ring, 1, JoinType::Miter)), 144 - 36, 1e-6);
  // A ring drawn the other way round grows the same and keeps its orientation.
  EXPECT_NEAR(TotalArea(Inflate(PathsD{Reversed(ring[0]), Rect(1, 1, 9, 9)}, 1, JoinType::Miter)), -108, 1e-6);
  // Concave corners of an L grow back-tracked: area of the 1-offset L is exact with miters.
  const PathsD ell{{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}};
  EXPECT_NEAR(TotalArea(Inflate(ell, 1, JoinType::Miter)), 12 * 12 - 5 * 5, 1e-6);
  EXPECT_NEAR(TotalArea(Inflate(ell, -1, JoinType::Miter)), 8 * 3 + 3 * 5, 1e-6);
  // Points and lines have no orientation: a point lower than a clockwise square leaves the
  // square growing (the point itself vanishes under the reversed offset), and a lone line grows
  // by the size of the offset whatever its sign, its ends squared off as 180-degree joins.
  EXPECT_NEAR(TotalArea(Inflate(PathsD{Reversed(Rect(0, 0, 10, 10)), {{5, 20}}}, 1, JoinType::Miter)), -144, 1e-6);
  EXPECT_NEAR(TotalArea(Inflate(PathsD{{{0, 0}, {10, 0}}}, -1, JoinType::Miter)), 12 * 2, 1e-6);
}

TEST(ClipOffset, OpenPathsByEndType) {
  const PathsD line{{{0, 0}, {10, 0}}};
  struct Case {
    EndType end;
    double area;
  } cases[] = {
      {EndType::Butt, 20},
      {EndType::Square, 24},
      {EndType::Round, 20 + kPi},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TotalArea(Inflate(line, 1, JoinType::Miter, c.end)), c.area, c.end == EndType::Round ? 0.02 : 1e-6)
        << static_cast<int>(c.end);
  // An open square outline offset on both sides as if closed: 12x12 minus 8x8.
  const PathsD outline{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  EXPECT_NEAR(TotalArea(Inflate(outline, 1, JoinType::Miter, EndType::Joined)), 80, 1e-6);
  // An open L with a butt start and end and a mitred corner: two 11x2 arms sharing a 2x2 corner.
  const PathsD ell{{{0, 0}, {10, 0}, {10, 10}}};
  EXPECT_NEAR(TotalArea(Inflate(ell, 1, JoinType::Miter, EndType::Butt)), 11 * 2 + 11 * 2 - 4, 1e-6);
}

TEST(ClipOffset, ZeroDeltaAndRangeErrors) {
  const PathsD square{Reversed(Rect(0, 0, 10, 10))};
  EXPECT_EQ(Inflate(square, 0, JoinType::Round), square);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad_coordinate : {3e12, nan}) {
    const PathsD bad{{{0, 0}, {bad_coordinate, 0}, {0, 1}}};
    try {
      Inflate(bad, 1, JoinType::Miter);
      ADD_FAILURE() << bad_coordinate;
    } catch (const clip::Clipper2Exception& e) {
      EXPECT_STREQ(e.what(), clip::kRangeError);
    }
  }
  // The input fits, the grown result does not.
  EXPECT_THROW(Inflate(PathsD{Rect(0, 0, 2e12, 2e12)}, 1e12, JoinType::Miter), clip::Clipper2Exception);
  EXPECT_THROW(Inflate(square, nan, JoinType::Miter), clip::Clipper2Exception);
  EXPECT_THROW(clip::InflatePaths(square, 1, JoinType::Miter, EndType::Polygon, 2, 10), clip::Clipper2Exception);
}

TEST(ClipOffset, EmptyGroupsDoNotSetTheOrientation) {
  // The first group of polygons tells how the result is oriented; one without paths has nothing
  // to tell and must not hide the clockwise square after it.
  clip::ClipperOffset offsetter;
  offsetter.AddPaths({}, JoinType::Miter, EndType::Polygon);
  offsetter.AddPath({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, JoinType::Miter, EndType::Polygon);
  clip::Paths64 solution;
  offsetter.Execute(100.0, solution);
  EXPECT_EQ(offsetter.ErrorCode(), 0);
  EXPECT_NEAR(TotalArea(solution), -1200.0 * 1200, 1e-6);
}

TEST(ClipOffset, WidthPerVertexMatchesConstantOffset) {
  const clip::Path64 square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (JoinType join : {JoinType::Miter, JoinType::Round, JoinType::Bevel, JoinType::Square}) {
    clip::ClipperOffset constant;
    constant.AddPath(square, join, EndType::Polygon);
    clip::Paths64 expected;
    constant.Execute(50.0, expected);

    clip::ClipperOffset varying;
    varying.AddPath(square, join, EndType::Polygon);
    clip::Paths64 actual;
    varying.Execute([](const clip::Path64&, const clip::PathD&, size_t, size_t) { return 50.0; }, actual);
    EXPECT_EQ(varying.ErrorCode(), 0);
    EXPECT_NEAR(clip_test::TotalArea(actual), clip_test::TotalArea(expected), 1e-6) << static_cast<int>(join);
  }
}

TEST(ClipOffset, WidthVaryingAlongAnEdgeGivesATrapezoid) {
  // Half-widths 10 at the start and 30 at the end of a butt-capped line of length 1000.
  clip::ClipperOffset offsetter;
  offsetter.AddPath({{0, 0}, {1000, 0}}, JoinType::Miter, EndType::Butt);
  clip::Paths64 solution;
  offsetter.Execute(
      [](const clip::Path64&, const clip::PathD&, size_t curr, size_t) { return curr == 0 ? 10.0 : 30.0; }, solution);
  EXPECT_EQ(offsetter.ErrorCode(), 0);
  EXPECT_NEAR(clip_test::TotalArea(solution), 1000 * (10 + 30), 1e-6);

  // On a closed square, the two edges meeting at the one vertex of width 100 each grow a right
  // triangle of 1000 x 100, and the bevel there adds one of 100 x 100.
  clip::ClipperOffset closed;
  closed.AddPath({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, JoinType::Bevel, EndType::Polygon);
  closed.Execute([](const clip::Path64&, const clip::PathD&, size_t curr, size_t) { return curr == 1 ? 100.0 : 0.0; },
                 solution);
  EXPECT_NEAR(clip_test::TotalArea(solution), 1000.0 * 1000 + 2 * (1000.0 * 100 / 2) + 100.0 * 100 / 2, 1e-6);
}

TEST(ClipOffset, UnusableWidthsAreReportedByErrorCode) {
  for (double width : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e30}) {
    clip::ClipperOffset offsetter;
    offsetter.AddPath({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, JoinType::Round, EndType::Polygon);
    clip::Paths64 solution{{{1, 1}}};
    offsetter.Execute([width](const clip::Path64&, const clip::PathD&, size_t, size_t) { return width; }, solution);
    EXPECT_EQ(offsetter.ErrorCode(), clip::kRangeErrorCode) << width;
    EXPECT_TRUE(solution.empty());
  }
  clip::ClipperOffset out_of_range;
  out_of_range.AddPath({{0, 0}, {std::numeric_limits<int64_t>::max(), 0}, {0, 1}}, JoinType::Miter, EndType::Polygon);
  clip::Paths64 solution;
  out_of_range.Execute(10.0, solution);
  EXPECT_EQ(out_of_range.ErrorCode(), clip::kRangeErrorCode);
  EXPECT_TRUE(solution.empty());
}

// A star of `spikes` sharp points around (300, 300).
clip::PathD Star(int spikes) {
  clip::PathD star;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double a = kPi * i / spikes;
    const double r = i % 2 ? 200 : 280;
    star.emplace_back(300 + r * std::cos(a), 300 + r * std::sin(a));
  }
  return star;
}

TEST(ClipOffset, TinyArcTolerancesMakeBoundedSteps) {
  // The chord angle for a tolerance far below the offset rounds to zero; the step count stays
  // bounded per turn instead of dividing by it.
  const PathsD square{Rect(0, 0, 10, 10)};
  for (double tolerance : {1e-6, 1e-3}) {
    const PathsD grown = clip::InflatePaths(square, 1e12, JoinType::Round, EndType::Polygon, 2, 0, tolerance);
    ASSERT_EQ(grown.size(), 1u) << tolerance;
    EXPECT_LE(VertexCount(grown), 32768u + 8) << tolerance;
    EXPECT_NEAR(TotalArea(grown), kPi * 1e24, 1e-6 * kPi * 1e24) << tolerance;
  }
  // A tolerance of at most 1e-12 grid units means the default, 1/500 of the offset.
  EXPECT_EQ(clip::InflatePaths(square, 1e12, JoinType::Round, EndType::Polygon, 2, 0, 1e-13),
            clip::InflatePaths(square, 1e12, JoinType::Round, EndType::Polygon, 2, 0, 0));
  // At two decimals a 1e-9 tolerance is held to one step per two grid units.
  const PathsD star{Star(1000)};
  const PathsD grown = clip::InflatePaths(star, 1, JoinType::Round, EndType::Polygon, 2, 2, 1e-9);
  EXPECT_LT(VertexCount(grown), 1000u * 200);
  EXPECT_GT(TotalArea(grown), clip::Area(star[0]));
}

TEST(ClipOffset, NearReversalSquareCutsStayAtTheOffset) {
  // At the sharp vertex the edges nearly reverse; the cut's corner is held within the offset
  // of the cut's centre instead of running off along the nearly parallel offset lines.
  const PathsD sliver{{{194.60236406011504, 133.67380188628087},
                       {157.79508341845664, 1.2091042248684687},
                       {190.31671466984361, 134.79059821079457}}};
  for (JoinType join : {JoinType::Square, JoinType::Miter})
    EXPECT_NEAR(TotalArea(Inflate(sliver, -1, join)), -89.788449672, 1e-6) << static_cast<int>(join);
}

// The offset edges at the notch cross at (7.75, 12.625) on the unit grid: Clipper2 cuts its
// crossings toward zero, to (7, 12), where rounding would give (8, 13). Every join agrees.
TEST(ClipOffset, ConcaveCrossingsAreCutTowardZero) {
  const PathsD notched{{{0, 0}, {20, 0}, {20, 20}, {8, 10}, {0, 14}}};
  for (JoinType join : {JoinType::Square, JoinType::Bevel, JoinType::Round, JoinType::Miter}) {
    SCOPED_TRACE(static_cast<int>(join));
    const PathsD result = clip::InflatePaths(notched, 2.0, join, EndType::Polygon, 2.0, 0, 0);
    ASSERT_EQ(result.size(), 1u);
    bool cut = false, rounded = false;
    for (const clip::PointD& p : result[0]) {
      cut = cut || (p.x == 7 && p.y == 12);
      rounded = rounded || (p.x == 8 && p.y == 13);
    }
    EXPECT_TRUE(cut);
    EXPECT_FALSE(rounded);
  }
}

TEST(ClipOffset, OpenPathsCutConcaveJoinsOnBothSides) {
  // Bending left, the path's concave joins are on the side the outline comes back along;
  // bending right, on the side it goes out along. Either way the join is where the two offset
  // edges cross, (9, 2) or (9, -2), as Clipper2 gives it, not the miter point beside it.
  struct Case {
    double bend;
    clip::PointD crossing, beside;
  } cases[] = {{1, {9, 2}, {10, 2}}, {-1, {9, -2}, {10, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bend);
    const PathsD path{{{0, 0}, {10, 0}, {20, 3 * c.bend}, {30, 7 * c.bend}}};
    const PathsD result = clip::InflatePaths(path, 2.3, JoinType::Miter, EndType::Butt, 2.0, 0, 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NE(std::find(result[0].begin(), result[0].end(), c.crossing), result[0].end());
    EXPECT_EQ(std::find(result[0].begin(), result[0].end(), c.beside), result[0].end());
  }
}

TEST(ClipOffset, DenseOutlinesOffsetIntoOneRing) {
  // A regular 100,000-gon on the 1e-6 grid: rounding leaves many joins a hair concave whichever
  // way it is offset, where nearly parallel offset edges must still meet at their crossing.
  const int n = 100000;
  const double radius = 250, step = 2 * kPi / n;
  PathsD circle(1);
  for (int k = 0; k < n; ++k) circle[0].emplace_back(300 + radius * std::cos(k * step), 400 + radius * std::sin(k * step));
  const double apothem = radius * std::cos(step / 2), side = 2 * radius * std::sin(step / 2);
  const double area = n * radius * radius * std::sin(step) / 2;
  struct Case {
    double delta;
    JoinType join;
    double area;
  } cases[] = {
      {2, JoinType::Miter, n * (apothem + 2) * (apothem + 2) * std::tan(step / 2)},
      // One arc step per join is a bevel.
      {2, JoinType::Round, area + n * side * 2 + n * 2 * std::sin(step)},
      {-2, JoinType::Miter, n * (apothem - 2) * (apothem - 2) * std::tan(step / 2)},
      {-2, JoinType::Round, n * (apothem - 2) * (apothem - 2) * std::tan(step / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta << " " << static_cast<int>(c.join));
    const PathsD result = Inflate(circle, c.delta, c.join);
    EXPECT_EQ(result.size(), 1u);
    EXPECT_NEAR(TotalArea(result), c.area, 1e-7 * c.area);
  }
}

TEST(ClipOffset, DegenerateInputIsNotAFailure) {
  const PathsD point{{{1, 1}}};
  const PathsD segment{{{1, 1}, {3, 1}}};
  struct Case {
    const PathsD* paths;
    double delta;
    JoinType join;
    EndType end;
    double area;
  } cases[] = {
      // Below half a grid step nothing moves, and what has no area unites to nothing.
      {&point, 1e-7, JoinType::Round, EndType::Polygon, 0},
      {&point, 1e-7, JoinType::Square, EndType::Butt, 0},
      {&segment, 1e-7, JoinType::Round, EndType::Butt, 0},
      {&segment, 1e-7, JoinType::Miter, EndType::Joined, 0},
      // A point grows into a square (2 by 2) or a polygonal circle.
      {&point, 1, JoinType::Square, EndType::Polygon, 4},
      {&point, 1, JoinType::Miter, EndType::Butt, 4},
      {&segment, 1, JoinType::Square, EndType::Butt, 4},
      {&segment, 1, JoinType::Square, EndType::Square, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta << " " << static_cast<int>(c.join) << " " << static_cast<int>(c.end));
    const PathsD result = Inflate(*c.paths, c.delta, c.join, c.end);
    EXPECT_NEAR(TotalArea(result), c.area, 1e-9);
    EXPECT_EQ(result.empty(), c.area == 0);
  }
  EXPECT_NEAR(TotalArea(Inflate(point, 1, JoinType::Round)), kPi, 0.01);
  // A zero offset gives the input back at every precision, even where it would not fit.
  const PathsD far{Rect(0, 0, 3e12, 3e12)};
  for (int precision = -8; precision <= 8; ++precision)
    EXPECT_EQ(clip::InflatePaths(far, 0, JoinType::Round, EndType::Polygon, 2, precision), far) << precision;
}

}  // namespace
