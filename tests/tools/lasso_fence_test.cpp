// The lasso fence and the marquee region tests, as pure geometry.
#include "tools/marquee/lasso_fence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pexa {
namespace {

using Points = std::vector<Vec2>;
using Outline = std::vector<CubicBezierVec2>;

// Four corners in drawing order, without repeating the first: the fence closes itself from the
// last point to the first.
Points Square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A straight edge as a cubic, with each control point on its own end, so that straight and curved
// outlines go through the same code.
CubicBezierVec2 Line(Vec2 a, Vec2 b) { return {a, a, b, b}; }

// The four sides run end to end and return to the start, forming a closed outline.
Outline BoxOutline(double x0, double y0, double x1, double y1) {
  return {Line({x0, y0}, {x1, y0}), Line({x1, y0}, {x1, y1}), Line({x1, y1}, {x0, y1}), Line({x0, y1}, {x0, y0})};
}

LassoFence Fence(const Points& points) {
  LassoFence fence;
  fence.Build(points);
  return fence;
}

// The even-odd rule over every edge, without the tree.
bool BruteContains(const Points& poly, Vec2 p) {
  // Flipped at each edge crossed to the right of p, so an odd number of crossings means inside. In
  // Square(0, 0, 10, 10), the point (5, 5) has just the side at x = 10 to its right: one flip,
  // inside.
  bool inside = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i];
    const Vec2 b = poly[(i + 1) % poly.size()];
    // Comparing with > at both ends counts a vertex shared by two edges once, and it skips
    // horizontal edges, so b.y - a.y is never 0 in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

TEST(LassoFence, PointsInsideOnAndNearEdgesOfASquareAndAFigureEight) {
  // The figure eight crosses itself at (10, 5): its two lobes are inside.
  const Points eight = {{0, 0}, {20, 10}, {20, 0}, {0, 10}};
  // A square drawn twice round covers its middle twice: even-odd puts it outside.
  const Points twice = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The two eps cases bracket the tolerance: 0.5e-8 outside the edge still counts as inside, 1e-6
  // does not. At (10, 8) the figure eight has two edges to the right, at x = 16 and x = 20, so the
  // point is outside although it lies within the fence's bounding box.
  struct Case {
    const char* name;
    Points fence;
    Vec2 point;
    bool inside;
  } cases[] = {
      {"centre", Square(0, 0, 10, 10), {5, 5}, true},
      {"outside", Square(0, 0, 10, 10), {11, 5}, false},
      {"on an edge", Square(0, 0, 10, 10), {10, 5}, true},
      {"on a corner", Square(0, 0, 10, 10), {0, 0}, true},
      {"within eps outside", Square(0, 0, 10, 10), {10 + 0.5e-8, 5}, true},
      {"beyond eps outside", Square(0, 0, 10, 10), {10 + 1e-6, 5}, false},
      {"left lobe of an eight", eight, {3, 5}, true},
      {"right lobe of an eight", eight, {17, 5}, true},
      {"between the lobes of an eight", eight, {10, 8}, false},
      {"enclosed twice", twice, {5, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fence(c.fence).Contains(c.point), c.inside);
  }
}

TEST(LassoFence, UnusableFencesBuildNoTreeAndHitNothing) {
  // None of these encloses an area. The point (5, 5) asked for below lies on the line of the first
  // two, so without a tree even a point on the fence's own edge is not a hit.
  struct Case {
    const char* name;
    Points points;
  } cases[] = {
      {"two points", {{0, 0}, {10, 10}}},
      {"three collinear points", {{0, 0}, {5, 5}, {10, 10}}},
      {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LassoFence fence = Fence(c.points);
    EXPECT_FALSE(fence.HasTree());
    SegmentCache cache;
    EXPECT_FALSE(fence.RegionHits({1, 1, 2, 2}, BoxOutline(1, 1, 2, 2), cache, true, 0.15));
    EXPECT_FALSE(fence.Contains({5, 5}));
  }
}

TEST(LassoFence, NonFinitePointsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // One fence has a bad x and the other a bad y, so both coordinates must be checked; either one
  // must stop Build with an exception.
  for (const Points& points : {Points{{0, 0}, {nan, 1}, {1, 1}}, Points{{0, 0}, {1, inf}, {1, 0}}}) {
    LassoFence fence;
    try {
      fence.Build(points);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid lasso coordinates");
    }
  }
}

TEST(LassoFence, SegmentsEnclosedAndTouching) {
  // A U shape: the notch (4..6 wide, from y 4 up) is outside.
  const Points u = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
  const LassoFence fence = Fence(u);
  // Enclosed mode needs the whole segment inside. From (2, 8) to (8, 8) both ends lie in the arms
  // of the U, but x 4 to 6 crosses the notch, so testing the ends alone would be wrong. Running
  // along an edge counts as inside. Touching mode accepts one end inside or any crossing.
  struct Case {
    const char* name;
    Vec2 a, b;
    bool touching;
    bool hits;
  } cases[] = {
      {"inside the base", {1, 2}, {9, 2}, false, true},
      {"ends inside, leaves through the notch", {2, 8}, {8, 8}, false, false},
      {"along the bottom edge", {1, 0}, {9, 0}, false, true},
      {"one end outside", {5, 2}, {15, 2}, false, false},
      {"touching: one end inside", {5, 2}, {15, 2}, true, true},
      {"touching: both ends out, crossing", {-5, 2}, {15, 2}, true, true},
      {"touching: both ends out, missing", {-5, -2}, {15, -2}, true, false},
      {"touching: inside the notch", {4.5, 6}, {5.5, 6}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fence.SegmentHits(c.a, c.b, c.touching), c.hits);
  }
}

TEST(LassoFence, RegionsAreTestedByBoxFirstAndFlattenedOnlyWhenAnEdgeMeetsThem) {
  const LassoFence fence = Fence(Square(0, 0, 100, 100));
  struct Case {
    const char* name;
    clip::RectD bounds;
    bool touching;
    bool hits;
    bool flattened;
  } cases[] = {
      {"inside, enclosed", {10, 10, 20, 20}, false, true, false},
      {"inside, touching", {10, 10, 20, 20}, true, true, false},
      {"outside", {110, 10, 120, 20}, true, false, false},
      {"across the edge, enclosed", {90, 10, 110, 20}, false, false, false},
      {"across the edge, touching", {90, 10, 110, 20}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new cache for each case: `flattened` is the evidence that the outline was read, and a
    // reused one would carry over the answer of an earlier case.
    SegmentCache cache;
    const Outline outline = BoxOutline(c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    // A box that crosses the fence settles enclosed mode at once, as part of the region must be
    // outside. In touching mode the outline itself may still miss the fence, so it has to be
    // flattened.
    EXPECT_EQ(fence.RegionHits(c.bounds, outline, cache, c.touching, 0.15), c.hits);
    EXPECT_EQ(cache.flattened, c.flattened);
  }
}

TEST(LassoFence, CurvesAreFlattenedWithinTheToleranceAndTheDepthIsBounded) {
  SegmentCache cache;
  const CubicBezierVec2 arc{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  FlattenCubicForLasso(arc, 0.15, cache, 0);
  ASSERT_GT(cache.segments.size(), 4u);
  EXPECT_EQ(cache.segments.front().first, Vec2(0, 0));
  EXPECT_EQ(cache.segments.back().second, Vec2(10, 0));
  // Each piece must start exactly where the previous one ended; a gap would let a fence edge slip
  // through the curve unnoticed.
  for (size_t i = 1; i < cache.segments.size(); ++i) EXPECT_EQ(cache.segments[i].first, cache.segments[i - 1].second);

  SegmentCache point;
  FlattenCubicForLasso({{3, 3}, {3, 3}, {3, 3}, {3, 3}}, 0.15, point, 0);
  // A curve shrunk to a point still yields one segment, of zero length, so it can be tested like
  // any other.
  EXPECT_EQ(point.segments.size(), 1u);

  // A tolerance of 0 never becomes flat for a curve.
  SegmentCache deep;
  try {
    // Must end in an exception at the depth limit instead of recursing until the stack runs out.
    FlattenCubicForLasso(arc, 0, deep, 0);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Lasso curve subdivision limit exceeded");
  }
}

TEST(LassoFence, TheTreeAnswersAsEveryEdgeWouldOnRandomSelfCrossingLassos) {
  // The fixed seed makes each run use the same lassos, so a failure can be repeated.
  std::mt19937 random(47);
  std::uniform_real_distribution<double> coordinate(0, 100);
  for (int round = 0; round < 20; ++round) {
    Points points(200);
    for (Vec2& p : points) p = {coordinate(random), coordinate(random)};
    const LassoFence fence = Fence(points);
    ASSERT_TRUE(fence.HasTree());
    for (int i = 0; i < 200; ++i) {
      const Vec2 p{coordinate(random), coordinate(random)};
      // Points off the edges only: within eps of an edge both count as inside by design.
      bool nearEdge = false;
      for (size_t k = 0; k < points.size(); ++k) {
        // The band is wider than the fence's own eps, because the brute-force test has no
        // tolerance and would disagree with it there.
        if (DistanceToSegmentVec2(p, points[k], points[(k + 1) % points.size()]) <= 1e-6) nearEdge = true;
      }
      if (nearEdge) continue;
      ASSERT_EQ(fence.Contains(p), BruteContains(points, p)) << p.x << "," << p.y;
    }
  }
}

TEST(MarqueeRectangle, RegionHitsEnclosedAndTouching) {
  const clip::RectD rect{0, 0, 10, 10};
  const Outline arc = {{{12, 0}, {12, 6}, {20, 6}, {20, 0}}};  // bulges up, stays right of x = 12
  // The arc peaks at y = 0.75 * 6 = 4.5, and its box is passed in wider, from x = 8, so the box
  // overlaps the rectangle while the curve does not. In the last case the line keeps x + y = 20.5,
  // just past the corner's 20. The empty outline shows that a box wholly inside decides alone.
  struct Case {
    const char* name;
    clip::RectD bounds;
    Outline outline;
    bool touching;
    bool hits;
  } cases[] = {
      {"inside, enclosed", {1, 1, 9, 9}, BoxOutline(1, 1, 9, 9), false, true},
      {"on the edges, enclosed", {0, 0, 10, 10}, BoxOutline(0, 0, 10, 10), false, true},
      {"inside, touching, outline not read", {1, 1, 9, 9}, {}, true, true},
      {"across, enclosed", {5, 5, 15, 15}, BoxOutline(5, 5, 15, 15), false, false},
      {"across, touching", {5, 5, 15, 15}, BoxOutline(5, 5, 15, 15), true, true},
      {"box overlaps, outline does not", {8, 0, 20, 4.5}, arc, true, false},
      {"a straight edge through the rectangle", {-5, 5, 15, 5}, {Line({-5, 5}, {15, 5})}, true, true},
      {"a straight edge past a corner", {9, 9, 11.5, 11.5}, {Line({9, 11.5}, {11.5, 9})}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RectRegionHits(rect, c.bounds, c.outline, c.touching, 0.15), c.hits);
  }
}

}  // namespace
}  // namespace pexa
