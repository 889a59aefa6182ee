#include "prepress/outline/region_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using clip::PathD;
using clip::PathsD;
using pexa::RegionPair;

PathD Rect(double l, double t, double r, double b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

RegionPair Opaque(const PathD& ring) { return {{ring}, {ring}}; }
RegionPair KnockoutOnly(const PathD& ring) { return {{}, {ring}}; }

double NetArea(const PathsD& paths) {
  double area = 0;
  for (const PathD& p : paths) area += clip::Area(p);
  return std::fabs(area);
}

// Filler squares far below the rest, enough to move the earlier rings from the scanned list
// into the box trees (and to merge trees) before the next step looks them up.
void AddFillers(std::vector<RegionPair>& pairs, int count, double row) {
  for (int i = 0; i < count; ++i) pairs.push_back(Opaque(Rect(i * 20.0, row, i * 20.0 + 10, row + 10)));
}

struct Case {
  std::string name;
  std::vector<RegionPair> pairs;
  std::vector<clip::PointD> cleared;  // points the last knockout must leave unpainted
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    // A's ring is replaced by its union with C, whose box reaches far beyond A's own; D meets
    // only the grown part. An index still holding A's box would leave D's cut undone.
    Case c{"box grown by a union", {}, {{52, 5}}};
    c.pairs.push_back(Opaque(Rect(0, 0, 10, 10)));
    AddFillers(c.pairs, 70, 1000);
    c.pairs.push_back(Opaque(Rect(5, 0, 60, 10)));
    AddFillers(c.pairs, 70, 2000);
    c.pairs.push_back(KnockoutOnly(Rect(50, 2, 55, 8)));
    cases.push_back(c);
  }
  {
    // The same with the cut only touching the grown box at its right edge, and a ring far to
    // the right that the union never reaches.
    Case c{"edge of a grown box", {}, {{70, 5}}};
    c.pairs.push_back(Opaque(Rect(0, 0, 10, 10)));
    c.pairs.push_back(Opaque(Rect(200, 0, 210, 10)));
    AddFillers(c.pairs, 40, 1000);
    c.pairs.push_back(Opaque(Rect(5, 0, 60, 10)));
    c.pairs.push_back(Opaque(Rect(55, 0, 75, 10)));
    AddFillers(c.pairs, 40, 2000);
    c.pairs.push_back(KnockoutOnly(Rect(65, 0, 80, 10)));
    cases.push_back(c);
  }
  {
    // A pair without any box of its own between the others, then a cut over many old rings.
    Case c{"empty pair, wide cut", {}, {{15, 1005}, {415, 1005}}};
    AddFillers(c.pairs, 50, 1000);
    c.pairs.push_back({{PathD{}}, {PathD{}}});
    AddFillers(c.pairs, 10, 0);
    c.pairs.push_back(KnockoutOnly(Rect(0, 1002, 500, 1008)));
    cases.push_back(c);
  }
  return cases;
}

// Stacking by boxes is the plain fold under the non-zero rule: same area, same points covered.
TEST(RegionStack, PaintsWhatThePlainFoldPaints) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    pexa::RegionStack stack;
    RegionPair folded;
    for (const RegionPair& p : c.pairs) {
      stack.Push(p);
      folded = pexa::ComposeRegionPair(folded, p);
    }
    const RegionPair stacked = stack.Take();
    EXPECT_NEAR(NetArea(stacked.paint), NetArea(folded.paint), 1e-6);
    EXPECT_NEAR(NetArea(stacked.knockout), NetArea(folded.knockout), 1e-6);
    for (double x = -2.5; x < 1500; x += 5)
      for (double y : {1.5, 5.0, 1005.0, 2005.0})
        ASSERT_EQ(pexa::PathsContainPoint(stacked.paint, {x, y}), pexa::PathsContainPoint(folded.paint, {x, y}))
            << x << ", " << y;
    for (const clip::PointD& p : c.cleared)
      EXPECT_FALSE(pexa::PathsContainPoint(stacked.paint, p)) << p.x << ", " << p.y;
  }
}

}  // namespace
