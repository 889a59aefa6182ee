#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "artwork/geometry/curve_proximity.h"

namespace {
using clip::PointD;
using pexa::CubicBezier;
using pexa::CurvesComeClose;

CubicBezier Straight(PointD a, PointD b) { return {a, a, b, b}; }

PointD At(const CubicBezier& c, double t) {
  return {pexa::CubicCoordinate(c.p0.x, c.c1.x, c.c2.x, c.p3.x, t),
          pexa::CubicCoordinate(c.p0.y, c.c1.y, c.c2.y, c.p3.y, t)};
}

double SampledDistance(const CubicBezier& a, const CubicBezier& b) {
  double best = INFINITY;
  for (int i = 0; i <= 400; ++i) {
    const PointD p = At(a, i / 400.0);
    for (int j = 0; j <= 400; ++j) best = std::min(best, pexa::PointDistance(p, At(b, j / 400.0)));
  }
  return best;
}

TEST(CurvesComeClose, SeparatesByBoxesThenByChordNormals) {
  const double tol = 1;
  const double offset = std::sqrt(2.0);  // moving both ends by (offset, -offset) shifts by 2 across
  struct Case {
    CubicBezier a, b;
    int32_t budget;
    bool close;
    int32_t budget_after;  // -1: anything
  } cases[] = {
      // Boxes grown by tol do not meet: false with the budget untouched.
      {Straight({0, 0}, {10, 0}), Straight({0, 3}, {10, 3}), 128, false, 128},
      // Parallel diagonals 2 tol apart: the grown boxes overlap but the chord normal separates.
      {Straight({0, 0}, {10, 10}), Straight({offset, -offset}, {10 + offset, 10 - offset}), 128,
       false, 128},
      // The same 0.5 tol apart: close.
      {Straight({0, 0}, {10, 10}),
       Straight({offset / 4, -offset / 4}, {10 + offset / 4, 10 - offset / 4}), 128, true, -1},
      // A budget of one passes at once once the cheap tests pass.
      {Straight({0, 0}, {10, 10}), Straight({0, 0}, {10, 10}), 1, true, 0},
      // Crossing curves.
      {{{0, 0}, {3, 8}, {7, 8}, {10, 0}}, {{0, 6}, {3, -2}, {7, -2}, {10, 6}}, 128, true, -1},
  };
  for (const Case& c : cases) {
    int32_t budget = c.budget;
    EXPECT_EQ(CurvesComeClose(c.a, c.b, tol, budget), c.close) << c.a.p0.x << " " << c.b.p0.y;
    if (c.budget_after >= 0) {
      EXPECT_EQ(budget, c.budget_after);
    }
  }
}

TEST(CurvesComeClose, IdenticalCurvesHalveUntilPiecesAreSmallOrTheBudgetIsSpent) {
  const CubicBezier arc{{0, 0}, {0, 50}, {50, 100}, {100, 100}};
  int32_t budget = 128;
  EXPECT_TRUE(CurvesComeClose(arc, arc, 0.5, budget));
  EXPECT_GT(budget, 0);  // halving got the pieces below the tolerance first
  int32_t small = 3;
  EXPECT_TRUE(CurvesComeClose(arc, arc, 1e-9, small));
  EXPECT_EQ(small, 0);
}

TEST(CurvesComeClose, NeverAnswersFarForCurvesThatComeClose) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(0, 40);
  int far_answers = 0;
  for (int n = 0; n < 300; ++n) {
    const CubicBezier a{{coord(rng), coord(rng)}, {coord(rng), coord(rng)},
                        {coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
    CubicBezier b = a;
    const double dx = coord(rng) - 20, dy = coord(rng) - 20;
    for (PointD* p : {&b.p0, &b.c1, &b.c2, &b.p3}) *p = {p->x * 0.7 + dx, p->y * 0.9 + dy};
    const double tol = 0.5 + n % 4;
    int32_t budget = 1 << 20;
    if (!CurvesComeClose(a, b, tol, budget)) {
      ++far_answers;
      ASSERT_GT(SampledDistance(a, b), tol) << n;
    }
  }
  EXPECT_GT(far_answers, 30);  // the property was exercised, not vacuous
}

TEST(CurvesComeClose, NaNAnswersFarWithoutSpendingTheBudget) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CubicBezier a = Straight({0, 0}, {10, 10});
  int32_t budget = 128;
  EXPECT_FALSE(CurvesComeClose(a, a, nan, budget));
  EXPECT_FALSE(CurvesComeClose(a, Straight({nan, nan}, {nan, nan}), 1, budget));
  EXPECT_EQ(budget, 128);
}

}  // namespace
