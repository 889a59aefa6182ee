/*
 * Checks how a position on a closed polygon is walked, measured and compared with another point,
 * using a 10 by 10 square whose answers can be worked out by hand. A position is an edge index
 * plus a fraction along that edge, and edge 3 of the square leads back to vertex 0.
 */
#include "artwork/geometry/contour_walk.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using clip::PathD;
using clip::PointD;

const PathD kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

pexa::ContourPosition At(uint64_t edge, double t) { return {0, edge, t, 0}; }

TEST(CoverageContourWalk, PerimeterIncludesTheClosingEdge) {
  EXPECT_DOUBLE_EQ(pexa::ClosedPolylineLength(kSquare), 40);
  EXPECT_DOUBLE_EQ(pexa::ClosedPolylineLength({{0, 0}, {3, 0}, {3, 4}}), 12);
  EXPECT_DOUBLE_EQ(pexa::ClosedPolylineLength({{2, 2}}), 0);
  EXPECT_DOUBLE_EQ(pexa::ClosedPolylineLength({}), 0);
}

// From (5,0), 7 forward is 5 to the corner and 2 up, giving (10,2). A distance of 100 ends where
// it began: it is cut to one turn of 40, since a remainder of 20 would give (5,10). Zero and
// negative distances stay put.
TEST(CoverageContourWalk, WalksAroundTheSquare) {
  struct Case {
    uint64_t edge;
    double t, dist;
    int32_t dir;
    PointD expected;
  } cases[] = {
      {0, 0.5, 7, +1, {10, 2}},   {0, 0.5, 7, -1, {0, 2}},   {0, 0.5, 100, +1, {5, 0}},
      {0, 0.5, -3, +1, {5, 0}},   {0, 0.5, 0, -1, {5, 0}},   {3, 1.0, 2.5, +1, {2.5, 0}},
      {2, 0.0, 15, -1, {5, 0}},   {1, 0.25, 32.5, +1, {5, 0}},
  };
  for (const Case& c : cases) {
    const PointD p = pexa::WalkAlongClosedPolygon(kSquare, At(c.edge, c.t), c.dist, c.dir);
    EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.edge << " " << c.t << " " << c.dist << " " << c.dir;
    EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.edge << " " << c.t << " " << c.dist << " " << c.dir;
  }
}

TEST(CoverageContourWalk, TinyEdgesArePassedOverWhole) {
  // The answer never lies inside an edge of 4e-6 or less, nor off the contour: 1e-6 along
  // ends at the far end of the short edge.
  const PathD with_short_edge{{0, 0}, {3e-6, 0}, {3e-6, 10}, {0, 10}};
  const PointD p = pexa::WalkAlongClosedPolygon(with_short_edge, At(0, 0), 1e-6, +1);
  EXPECT_DOUBLE_EQ(p.x, 3e-6);
  EXPECT_DOUBLE_EQ(p.y, 0);
  // All edges tiny: after going once round (and one edge more) the last vertex reached.
  const PathD tiny{{0, 0}, {1e-6, 0}, {0, 1e-6}};
  // Starting on edge 0, the walk passes vertices 1, 2 and 0, then vertex 1 again over the extra
  // edge.
  const PointD q = pexa::WalkAlongClosedPolygon(tiny, At(0, 0.5), 1, +1);
  EXPECT_EQ(q, tiny[1]);
}

TEST(CoverageContourWalk, SideSignTellsWhichWayLeadsAway) {
  struct Case {
    uint64_t edge;
    double t;
    PointD p, q;
    int32_t sign;
  } cases[] = {
      {0, 0.5, {5, 0}, {0, 0}, +1},   {0, 0.5, {5, 0}, {10, 0}, -1},
      {1, 0.5, {10, 5}, {10, 10}, -1}, {1, 0.5, {10, 5}, {10, -3}, +1},
  };
  // The sign is the direction that leads from p away from q: with q = (0,0) behind (5,0) it is +1,
  // with q = (10,0) ahead it is -1.
  for (const Case& c : cases) EXPECT_EQ(pexa::ContourSideSign(kSquare, At(c.edge, c.t), c.p, c.q), c.sign) << c.q.x;
}

TEST(CoverageContourWalk, PositionsOutsideThePolygonAreRefused) {
  struct Case {
    PathD poly;
    uint64_t edge;
  } cases[] = {{{}, 0}, {kSquare, 4}, {kSquare, UINT64_MAX}};
  // Edge 4 is one past the last; UINT64_MAX would slip through a check that adds one first, as the
  // sum wraps to 0.
  for (const Case& c : cases) {
    for (bool side : {false, true}) {
      try {
        if (side)
          pexa::ContourSideSign(c.poly, At(c.edge, 0.5), {0, 0}, {1, 1});
        else
          pexa::WalkAlongClosedPolygon(c.poly, At(c.edge, 0.5), 1, +1);
        ADD_FAILURE() << c.edge;
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "轮廓位置无效");
      }
    }
  }
}

}  // namespace
