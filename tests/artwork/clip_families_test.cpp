// The adapter against Clipper2 on the families the trap, underbase and bleed runs meet
// (tests/fixtures/clip/clipper2-families.json): offsets of paths that overlap each other or
// themselves, booleans of random self-intersecting and overlapping paths, unions of paths with
// repeated vertices and doubled edges. Every union is also checked point by point against the
// fill of its input, so that the file's areas are not taken on trust. Ring counts are Clipper2's
// but for a listed few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "artwork/clip/clipper.h"
#include "clip_fixture.h"
#include "clip_shapes.h"
#include "winding_sweep.h"

namespace {

using clip::PathD;
using clip::PathsD;
using clip::PointD;
using clip_test::Fills;

// Winding of the closed paths around p, counter-clockwise (positive area) counting +1.
int WindingAt(const PathsD& paths, const PointD& p) {
  int winding = 0;
  for (const PathD& path : paths)
    for (size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
      const PointD &a = path[prev], &b = path[i];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
      if (a.y > p.y && b.y <= p.y && side < 0) --winding;
    }
  return winding;
}

double DistanceToEdges(const PathsD& paths, const PointD& p) {
  double best = INFINITY;
  for (const PathD& path : paths)
    for (size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
      const PointD &a = path[prev], &b = path[i];
      const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
      const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
  return best;
}

// Points of a 64 by 64 lattice over the input's bounds, shifted by irrational fractions so that
// none falls on a vertex, where the result must wind once where the input is filled and nowhere
// else. Points within a few grid steps of an input edge are passed over: the result's outline
// lies up to a step off there. Returns how many points disagree.
int SampledMismatches(const PathsD& subjects, const PathsD& clips, clip::FillRule rule, const PathsD& result,
                      double step) {
  PathsD input = subjects;
  input.insert(input.end(), clips.begin(), clips.end());
  const clip::RectD box = clip::GetBounds(input);
  constexpr int kSide = 64;
  int mismatches = 0;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const PointD p(box.left + box.Width() * (i + 0.5 + 0.3819660113 * ((j * 7) % 5 - 2) / 5) / kSide,
                     box.top + box.Height() * (j + 0.5 + 0.4142135624 * ((i * 3) % 5 - 2) / 5) / kSide);
      if (DistanceToEdges(input, p) < 8 * step) continue;
      const bool filled = Fills(rule, WindingAt(subjects, p)) || Fills(rule, WindingAt(clips, p));
      if (WindingAt(result, p) != (filled ? 1 : 0)) ++mismatches;
    }
  return mismatches;
}

// Vertices where a ring runs out along an edge and straight back (both neighbours the same
// point): spikes of no area, which Clipper2 never leaves.
int Spikes(const PathsD& rings) {
  int spikes = 0;
  for (const PathD& ring : rings)
    for (size_t i = 0, n = ring.size(); n >= 3 && i < n; ++i)
      if (ring[(i + n - 1) % n] == ring[(i + 1) % n]) ++spikes;
  return spikes;
}

// Cases whose rings Clipper2 arranges otherwise (the same area, another split into rings),
// where rings touch at points that more than two rings meet at, or where two operand edges cross
// at a touching point and which rings are one there depends on how the sweep joined them lower
// down. The offset's touching points lie in its cleaning union.
constexpr const char* kOtherRingSplit[] = {
    "off-overlap-self-1000-Round-d-5",    "bool-rand-09-union-EvenOdd",
    "bool-gridself-04-union-EvenOdd",     "bool-gridself-06-union-EvenOdd",
    "bool-gridself-06-union-NonZero",     "bool-gridself-11-union-EvenOdd",
    "bool-gridself-11-union-NonZero",     "bool-gridself-12-union-EvenOdd",
    "bool-gridself-15-union-EvenOdd",     "bool-gridself-15-union-NonZero",
    "bool-gridpair-01-union-EvenOdd",     "bool-gridpair-01-difference-EvenOdd",
    "bool-gridpair-04-union-EvenOdd",     "bool-gridpair-04-union-NonZero",
    "bool-gridpair-04-difference-EvenOdd", "bool-gridpair-04-difference-NonZero",
    "bool-gridpair-05-union-EvenOdd",     "bool-gridpair-06-union-EvenOdd",
    "bool-gridpair-06-union-NonZero",     "bool-gridpair-06-intersect-NonZero",
    "bool-gridpair-06-difference-NonZero", "bool-gridpair-08-intersect-NonZero",
    "bool-eo-pair-union-EvenOdd-p6",      "bool-eo-pair-union-EvenOdd-p2",
};

TEST(ClipFamilies, EveryCaseGivesClipper2sAreaAndRingsWithoutDegenerateOnes) {
  const std::optional<std::string> text =
      clip_test::ReadFile(std::string(PEXA_SOURCE_DIR) + "/tests/fixtures/clip/clipper2-families.json");
  ASSERT_TRUE(text);
  const pexa::JsonValue root = clip_test::ParseCases(*text);
  const pexa::JsonValue& cases = root.members.at("cases");
  ASSERT_EQ(cases.items.size(), static_cast<size_t>(root.members.at("caseCount").number));
  for (const pexa::JsonValue& c : cases.items) {
    SCOPED_TRACE(c.members.at("id").text);
    const PathsD result = clip_test::RunCase(c);
    for (const PathD& path : result) EXPECT_GE(path.size(), 3u);
    EXPECT_EQ(Spikes(result), 0);
    const int precision = clip_test::CasePrecision(c);
    const std::string op = c.members.at("op").text;
    const bool boolean = op != "inflate";
    const double expected = c.members.at("area").number;
    double tolerance = (precision <= 2 ? 1e-4 : 1e-6) * std::fabs(expected);
    // Clipper2 cuts the crossings it finds toward zero and the library rounds them: on a coarse
    // boolean grid each crossing may move the outline by a step.
    const double step = boolean ? 1 / clip::BooleanScaleForPrecision(precision) : std::pow(10.0, -precision);
    if (boolean && precision <= 3) tolerance = 1e-6 * std::fabs(expected) + step * clip_test::TotalPerimeter(result);
    EXPECT_NEAR(clip_test::TotalArea(result), expected, tolerance);
    const std::string& id = c.members.at("id").text;
    if (std::find(std::begin(kOtherRingSplit), std::end(kOtherRingSplit), id) == std::end(kOtherRingSplit)) {
      EXPECT_EQ(result.size(), static_cast<size_t>(c.members.at("paths").number));
    }
    if (op != "union") continue;
    const PathsD subjects = clip_test::ReadPaths(c.members.at("subjects"));
    const PathsD clips = clip_test::ReadPaths(c.members.at("clips"));
    EXPECT_EQ(SampledMismatches(subjects, clips, clip_test::CaseFillRule(c), result, step), 0);
  }
}

}  // namespace
