// The nodes of the coverage contour graph: one per crossing of the iso level with a cell edge,
// each joined to its two neighbours along the contour.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/clip/types.h"

namespace pexa {

struct ContourNode {
  clip::PointD point;          // where the contour crosses the cell edge
  uint64_t links[2] = {0, 0};  // the nodes joined to this one
  int32_t linkCount = 0;       // how many of links are used
  bool used = false;           // set by the tracer while it walks the finished graph
};

// Joins nodes a and b. A well-formed iso-contour has exactly two links per node, so a third
// link (or an index outside the nodes) means the traced graph is broken: throws
// "图像覆盖轮廓连接异常" and changes nothing.
void LinkContourNodes(std::vector<ContourNode>& nodes, uint64_t a, uint64_t b);

}  // namespace pexa
