#include "artwork/geometry/contour_nodes.h"

#include "core/errors.h"

namespace pexa {

void LinkContourNodes(std::vector<ContourNode>& nodes, uint64_t a, uint64_t b) {
  const char* kBroken = "图像覆盖轮廓连接异常";
  RequireOrThrow(a < nodes.size() && b < nodes.size(), kBroken);
  ContourNode& first = nodes[a];
  ContourNode& second = nodes[b];
  // A node linked to itself takes both of its links at once.
  const int32_t needed = a == b ? 1 : 2;
  RequireOrThrow(first.linkCount < needed && second.linkCount < 2, kBroken);
  first.links[first.linkCount++] = b;
  second.links[second.linkCount++] = a;
}

}  // namespace pexa
