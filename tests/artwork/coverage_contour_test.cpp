/*
 * Exercises LinkContourNodes on one small vector of nodes, checking accepted links field by field
 * and refused ones through a helper. The steps build on each other, so their order matters: node 0
 * must hold two links and node 1 just one before the refusals are tried.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "artwork/geometry/contour_nodes.h"

namespace {

// The failure report stands inside the try, so it is reached only when the call did not throw.
// Comparing every node with the copy shows that a refused link leaves neither end half joined.
void ExpectBrokenLink(std::vector<pexa::ContourNode>& nodes, uint64_t a, uint64_t b) {
  const std::vector<pexa::ContourNode> before = nodes;
  try {
    pexa::LinkContourNodes(nodes, a, b);
    ADD_FAILURE() << a << "-" << b;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "图像覆盖轮廓连接异常");
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].linkCount, before[i].linkCount) << i;
    EXPECT_EQ(nodes[i].links[0], before[i].links[0]) << i;
    EXPECT_EQ(nodes[i].links[1], before[i].links[1]) << i;
  }
}

TEST(CoverageContourNodes, LinksBothWaysUpToTwo) {
  std::vector<pexa::ContourNode> nodes(4);
  pexa::LinkContourNodes(nodes, 0, 1);
  EXPECT_EQ(nodes[0].linkCount, 1);
  EXPECT_EQ(nodes[0].links[0], 1u);
  EXPECT_EQ(nodes[1].linkCount, 1);
  EXPECT_EQ(nodes[1].links[0], 0u);
  pexa::LinkContourNodes(nodes, 0, 2);
  EXPECT_EQ(nodes[0].linkCount, 2);
  EXPECT_EQ(nodes[0].links[1], 2u);
  EXPECT_EQ(nodes[2].links[0], 0u);

  ExpectBrokenLink(nodes, 0, 3);  // node 0 is full
  ExpectBrokenLink(nodes, 3, 0);
  ExpectBrokenLink(nodes, 1, 4);  // no node 4
  pexa::LinkContourNodes(nodes, 3, 3);  // a loop of one takes both links
  EXPECT_EQ(nodes[3].linkCount, 2);
  EXPECT_EQ(nodes[3].links[0], 3u);
  EXPECT_EQ(nodes[3].links[1], 3u);
  ExpectBrokenLink(nodes, 1, 1);  // one link left, a self-link needs two
}

}  // namespace
