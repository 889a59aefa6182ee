// Where the input of a boolean touches itself: found exactly, also among many long edges that
// share the grid's cells, and nothing where edges only cross. Whether paths are apart (no two
// edges meet but consecutive ones at their vertex), closed and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "artwork/clip/touching_edges.h"

namespace {

using clip::Path64;
using clip::Paths64;
using clip::Point64;
using clip::bridge::PolylinesApart;
using clip::bridge::RolesOfApartPaths;
using clip::bridge::Segment;
using clip::bridge::TouchingEdges;

// Each segment as a pair of its ends in order, so a set of segments compares whatever its order.
std::vector<std::vector<int64_t>> Sorted(const std::vector<Segment>& segments) {
  std::vector<std::vector<int64_t>> out;
  for (const Segment& s : segments) {
    const bool forward = s.a.x < s.b.x || (s.a.x == s.b.x && s.a.y < s.b.y);
    const Point64& p = forward ? s.a : s.b;
    const Point64& q = forward ? s.b : s.a;
    out.push_back({p.x, p.y, q.x, q.y});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ClipTouchingEdges, FindsSharedVerticesTouchesAndOverlapsOnly) {
  struct Case {
    const char* name;
    Paths64 a, b;
    std::vector<std::vector<int64_t>> expected;
  };
  const Path64 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Case> cases = {
      {"crossing only", {square}, {{{5, -5}, {16, 5}, {5, 15}}}, {}},
      {"one ring, closing point repeated", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}, {}, {}},
      {"shared vertex", {square}, {{{10, 10}, {20, 10}, {20, 20}}},
       {{0, 10, 10, 10}, {10, 0, 10, 10}, {10, 10, 20, 10}, {10, 10, 20, 20}}},
      {"vertex on an edge", {square}, {{{5, 10}, {8, 20}, {2, 20}}},
       {{0, 10, 10, 10}, {2, 20, 5, 10}, {5, 10, 8, 20}}},
      {"collinear overlap", {square}, {{{5, 0}, {15, 0}, {15, -5}}},
       {{0, 0, 10, 0}, {5, 0, 15, -5}, {5, 0, 15, 0}, {10, 0, 10, 10}}},
      {"spike back along its own edge", {{{0, 0}, {10, 0}, {4, 0}, {4, 8}}}, {},
       {{0, 0, 10, 0}, {4, 0, 4, 8}, {4, 0, 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sorted(TouchingEdges(c.a, c.b.empty() ? nullptr : &c.b)), c.expected);
  }
}

TEST(ClipTouchingEdges, OneTouchAmongThousandsOfLongCrossingEdges) {
  // Random chords across a large square fill many cells each; one vertex is then placed
  // exactly on a steep chord, away from the chord's own ends.
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int64_t> coordinate(0, 600'000'000);
  Path64 ring;
  for (int i = 0; i < 4000; ++i) ring.push_back({coordinate(random), coordinate(random)});
  EXPECT_TRUE(TouchingEdges({ring}, nullptr).empty());

  const Path64 steep{{100'000'001, 0}, {100'000'004, 600'000'000}, {100'000'000, 600'000'000}};
  const Point64 on_it{100'000'003, 400'000'000};
  Paths64 clips{steep, {on_it, {500'000'000, 500'000'001}, {500'000'000, 300'000'000}}};
  const std::vector<Segment> found = TouchingEdges({ring}, &clips);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(Sorted(found).front(), (std::vector<int64_t>{100'000'001, 0, 100'000'004, 600'000'000}));
}

TEST(ClipTouchingEdges, CopiesOfAPathTouchEachOtherOnce) {
  // Thousands of copies share every cell: each edge comes out once.
  const Path64 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Paths64 copies(3000, square);
  EXPECT_EQ(Sorted(TouchingEdges(copies, nullptr)),
            (std::vector<std::vector<int64_t>>{{0, 0, 0, 10}, {0, 0, 10, 0}, {0, 10, 10, 10}, {10, 0, 10, 10}}));
  EXPECT_TRUE(TouchingEdges({square}, nullptr).empty());
}

TEST(ClipTouchingEdges, PathsApartMeetNowhereButAtTheirOwnVertices) {
  struct Case {
    const char* name;
    Paths64 paths;
    bool apart;
  };
  const Path64 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Case> cases = {
      {"one square", {square}, true},
      {"a hole inside, the other way", {square, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}}, true},
      {"side by side", {square, {{11, 0}, {20, 0}, {20, 10}}}, true},
      {"crossing", {square, {{5, -5}, {16, 5}, {5, 15}}}, false},
      {"sharing a vertex", {square, {{10, 10}, {20, 10}, {20, 20}}}, false},
      {"a vertex on an edge", {square, {{5, 10}, {8, 20}, {2, 20}}}, false},
      {"along part of an edge", {square, {{5, 0}, {15, 0}, {15, -5}}}, false},
      {"a bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, false},
      {"through its own vertex", {{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}}, false},
      {"back along its own edge", {{{0, 0}, {10, 0}, {4, 0}, {4, 8}}}, false},
      {"up and down one vertical line", {{{0, 0}, {0, 10}, {0, 4}, {5, 2}}}, false},
      {"all on one line", {{{0, 0}, {5, 5}, {10, 10}}}, false},
      {"two points", {{{0, 0}, {5, 5}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RolesOfApartPaths(c.paths, nullptr, clip::ClipType::Union, clip::FillRule::NonZero).has_value(), c.apart);
    // The subject's paths against a clip that lies apart from them: the same answer.
    const Paths64 far{{{100, 100}, {110, 100}, {110, 110}}};
    EXPECT_EQ(RolesOfApartPaths(c.paths, &far, clip::ClipType::Union, clip::FillRule::NonZero).has_value(), c.apart);
  }

  // Open paths have no closing edge: a U is apart, and only meets itself when it closes.
  const std::vector<Case> open = {
      {"a U", {{{0, 10}, {0, 0}, {10, 0}, {10, 10}}}, true},
      {"a U closed", {{{0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}}, false},
      {"a zigzag", {{{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}}}, true},
      {"back along itself", {{{0, 0}, {10, 0}, {4, 0}}}, false},
      {"crossing itself", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, false},
      {"two apart", {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}}, true},
      {"one ending on the other", {{{0, 0}, {10, 0}}, {{5, 5}, {5, 0}}}, false},
  };
  for (const Case& c : open) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PolylinesApart(c.paths), c.apart);
  }
}

TEST(ClipTouchingEdges, ApartPathsBoundTheResultByTheirWindings) {
  // Nested squares, drawn either way, and one beside them: which bound the union and which
  // must be turned, under each rule.
  const auto square = [](int64_t lo, int64_t hi, bool ccw) {
    Path64 path{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    if (!ccw) std::reverse(path.begin(), path.end());
    return path;
  };
  const Paths64 paths{square(0, 100, true), square(10, 90, true), square(20, 80, false), square(200, 210, false)};
  struct Case {
    clip::FillRule rule;
    std::vector<std::pair<bool, bool>> roles;  // bounds, turned
  };
  const std::vector<Case> cases = {
      // Windings inside each: 1, 2, 1, -1.
      {clip::FillRule::NonZero, {{true, false}, {false, false}, {false, false}, {true, true}}},
      {clip::FillRule::EvenOdd, {{true, false}, {true, true}, {true, true}, {true, true}}},
      {clip::FillRule::Positive, {{true, false}, {false, false}, {false, false}, {false, false}}},
      {clip::FillRule::Negative, {{false, false}, {false, false}, {false, false}, {true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    const auto roles = RolesOfApartPaths(paths, nullptr, clip::ClipType::Union, c.rule);
    ASSERT_TRUE(roles);
    ASSERT_EQ(roles->size(), c.roles.size());
    for (size_t i = 0; i < roles->size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*roles)[i].bounds, c.roles[i].first);
      if ((*roles)[i].bounds) {
        EXPECT_EQ((*roles)[i].turned, c.roles[i].second);
      }
    }
  }
  // The inner square as a clip: inside the subject's outer ring it cuts a hole, or is all the
  // intersection.
  const Paths64 outer{paths[0]}, inner{paths[1]};
  const auto difference = RolesOfApartPaths(outer, &inner, clip::ClipType::Difference, clip::FillRule::NonZero);
  ASSERT_TRUE(difference);
  EXPECT_TRUE((*difference)[0].bounds && !(*difference)[0].turned);
  EXPECT_TRUE((*difference)[1].bounds && (*difference)[1].turned);
  const auto intersection = RolesOfApartPaths(outer, &inner, clip::ClipType::Intersection, clip::FillRule::NonZero);
  ASSERT_TRUE(intersection);
  EXPECT_FALSE((*intersection)[0].bounds);
  EXPECT_TRUE((*intersection)[1].bounds && !(*intersection)[1].turned);
}

}  // namespace
