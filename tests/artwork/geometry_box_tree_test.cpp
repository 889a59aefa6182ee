/*
 * Compares a spatial index over rectangles with a plain linear scan, and checks how the index
 * splits its boxes. A tree takes over a vector of boxes, keeps an order of their indices, and
 * gives its nodes half-open ranges of that order. Random data covers agreement with the scan,
 * while small hand-made sets pin down the split position, the split axis, touching edges and boxes
 * that are left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "artwork/geometry/box_tree.h"

namespace {
using clip::RectD;
using pexa::BoxTree;
using pexa::BoxTreeNode;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference answer. The two side comparisons drop inverted boxes and, because comparisons with
// NaN are false, NaN ones too. Hits come out in ascending index order, so an equality check
// against Query also fixes the order of its result.
std::vector<uint64_t> BruteForce(const std::vector<RectD>& boxes, const RectD& q) {
  std::vector<uint64_t> hits;
  for (uint64_t i = 0; i < boxes.size(); ++i) {
    const RectD& b = boxes[i];
    if (b.right >= b.left && b.bottom >= b.top && pexa::BoxesOverlap(b, q)) hits.push_back(i);
  }
  return hits;
}

// Checks the tree's shape: pre-order, leaves of at most 8, ranges that tile, every valid box once.
void ExpectWellFormed(const BoxTree& tree) {
  const auto& nodes = tree.nodes();
  std::vector<int> seen(tree.boxes().size(), 0);
  for (uint64_t n = 0; n < nodes.size(); ++n) {
    const BoxTreeNode& node = nodes[n];
    ASSERT_LT(node.first, node.last);
    if (node.left == UINT64_MAX) {
      ASSERT_EQ(node.right, UINT64_MAX);
      ASSERT_LE(node.last - node.first, pexa::kBoxTreeLeafSize);
      for (uint64_t i = node.first; i < node.last; ++i) {
        ++seen[tree.order()[i]];
        ASSERT_TRUE(pexa::BoxContainsBox(node.bounds, tree.boxes()[tree.order()[i]]));
      }
      continue;
    }
    // In pre-order the left child directly follows its parent. The two child ranges must meet
    // without a gap and together cover the parent's range.
    ASSERT_EQ(node.left, n + 1);
    ASSERT_GT(node.right, node.left);
    ASSERT_EQ(nodes[node.left].first, node.first);
    ASSERT_EQ(nodes[node.left].last, nodes[node.right].first);
    ASSERT_EQ(nodes[node.right].last, node.last);
  }
  for (uint64_t i = 0; i < seen.size(); ++i) {
    const RectD& b = tree.boxes()[i];
    ASSERT_EQ(seen[i], (b.right >= b.left && b.bottom >= b.top) ? 1 : 0) << i;
  }
}

TEST(BoxTree, AnswersExactlyWhatBruteForceFinds) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  std::uniform_real_distribution<double> size(0, 60);
  std::uniform_int_distribution<int> kind(0, 99);
  auto random_box = [&](double scale) {
    const double x = coord(rng), y = coord(rng);
    RectD b{x, y, x + size(rng) * scale, y + size(rng) * scale};
    // About one box in a hundred takes each special form, which gives roughly 20 of each among
    // 2000.
    switch (kind(rng)) {
      case 0: std::swap(b.left, b.right); break;     // inverted: never indexed
      case 1: b.top = kNaN; break;
      case 2: b = {-INFINITY, y, INFINITY, y + 1}; break;  // key -inf + inf is NaN
      case 3: b.right = b.left; break;               // degenerate but valid
      default: break;
    }
    return b;
  };
  std::vector<RectD> boxes;
  for (int i = 0; i < 2000; ++i) boxes.push_back(random_box(1));
  // Many boxes with one key, so the selection has long runs of ties.
  for (int i = 0; i < 50; ++i) boxes.push_back({100, 100, 110, 120});
  // The tree takes the vector by move, so the scan needs its own copy with the same indices.
  const std::vector<RectD> copy = boxes;
  const BoxTree tree(std::move(boxes));
  ExpectWellFormed(tree);
  for (int q = 0; q < 500; ++q) {
    // Queries can take the special forms too, so both sides must agree on inverted, NaN and
    // infinite ones. Every tenth query reaches up to 1200 units a side, the others up to 180.
    const RectD query = random_box(q % 10 == 0 ? 20 : 3);
    ASSERT_EQ(tree.Query(query), BruteForce(copy, query)) << q;
  }
  const RectD everything{-INFINITY, -INFINITY, INFINITY, INFINITY};
  EXPECT_EQ(tree.Query(everything), BruteForce(copy, everything));
  EXPECT_TRUE(tree.Query({kNaN, 0, 10, 10}).empty());
}

TEST(BoxTree, NineEqualKeysSplitAtTheMiddleIndexAndEightStayOneLeaf) {
  const std::vector<RectD> nine(9, RectD{0, 0, 10, 10});
  // Nine is one more than a leaf holds. The middle index is 9 / 2 = 4, so the left child gets four
  // boxes and the right one five, with equal keys ordered by index.
  const BoxTree split{std::vector<RectD>(nine)};
  ASSERT_EQ(split.nodes().size(), 3u);
  const auto& nodes = split.nodes();
  EXPECT_EQ(nodes[0].first, 0u);
  EXPECT_EQ(nodes[0].last, 9u);
  EXPECT_EQ(nodes[1].first, 0u);
  EXPECT_EQ(nodes[1].last, 4u);
  EXPECT_EQ(nodes[2].first, 4u);
  EXPECT_EQ(nodes[2].last, 9u);
  // Within a child the order is the selection's own; the sets are what the ordering fixes.
  std::vector<uint64_t> left(split.order().begin(), split.order().begin() + 4);
  std::vector<uint64_t> right(split.order().begin() + 4, split.order().end());
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  EXPECT_EQ(left, (std::vector<uint64_t>{0, 1, 2, 3}));
  EXPECT_EQ(right, (std::vector<uint64_t>{4, 5, 6, 7, 8}));

  const BoxTree leaf{std::vector<RectD>(8, RectD{0, 0, 10, 10})};
  ASSERT_EQ(leaf.nodes().size(), 1u);
  EXPECT_EQ(leaf.nodes()[0].left, UINT64_MAX);
  EXPECT_EQ(leaf.Query({5, 5, 5, 5}).size(), 8u);
}

TEST(BoxTree, SplitsAlongTheWiderSideByCentre) {
  // Wide row: centres along x decide; indices given out of order.
  std::vector<RectD> row;
  const double xs[] = {90, 10, 50, 70, 30, 0, 80, 20, 60, 40};
  for (double x : xs) row.push_back({x, 0, x + 5, 5});
  const BoxTree tree(std::move(row));
  const auto& nodes = tree.nodes();
  // Ten boxes split into two leaves of five. The left holds x 0 to 40 and ends at 45; the right
  // starts at 50.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_LE(nodes[1].bounds.right, nodes[2].bounds.left);  // left half holds the five smallest x
  EXPECT_EQ(nodes[1].bounds.left, 0);
  EXPECT_EQ(nodes[2].bounds.right, 95);
}

TEST(BoxTree, EdgesTouchAndInvalidBoxesNeverAnswer) {
  // Box 1 has left 5 beyond right 1, and box 3 has top 8 beyond bottom 6. Answers keep the
  // original positions, hence 0 and 2 rather than 0 and 1.
  const BoxTree tree({{0, 0, 10, 10}, {5, 5, 1, 20}, {20, 0, 30, 10}, {0, 8, 4, 6}});
  EXPECT_EQ(tree.Query({10, 10, 15, 15}), (std::vector<uint64_t>{0}));  // corner touch
  EXPECT_EQ(tree.Query({10, 0, 20, 1}), (std::vector<uint64_t>{0, 2}));   // two edge touches
  EXPECT_EQ(tree.Query({-1e300, -1e300, 1e300, 1e300}), (std::vector<uint64_t>{0, 2}));
  const BoxTree empty(std::vector<RectD>{});
  EXPECT_TRUE(empty.nodes().empty());
  EXPECT_TRUE(empty.Query({0, 0, 1, 1}).empty());
  const BoxTree invalid({{1, 0, 0, 1}, {0, kNaN, 1, 1}});
  EXPECT_TRUE(invalid.nodes().empty());
  EXPECT_TRUE(invalid.Query({-10, -10, 10, 10}).empty());
}

}  // namespace
