// Tracing pixel grids back into closed outlines: a marching-squares tracer over a coverage
// grid, which finds where the grid crosses an iso level between pixel centres, links the
// crossings into loops, optionally pulls nearly straight vertices onto the exact bilinear iso
// line and simplifies each loop, and returns the loops as one even-odd union (islands and their
// holes as outer polygons and holes). The trap colour grids' alpha goes through the same tracer.
//
// Pixel space: x to the right, y down, pixel (x, y) covering [x, x + 1] x [y, y + 1] with its
// value at its centre; values outside the grid count as 0, so every loop closes within a
// one-pixel border around the grid.
//
// Failures throw a runtime error: "铺底覆盖像素尺寸无效" (grid size), "图像覆盖等值线异常" (a
// cell with an odd crossing count), "图像铺底轮廓没有闭合" (a crossing without exactly two
// neighbours, or met twice), "图像铺底轮廓过于复杂，请降低精度或分批生成" (past
// kMaxContourNodeIndex), and LinkContourNodes' "图像覆盖轮廓连接异常". Nothing is left behind.
#pragma once
#include <cstdint>
#include <vector>

#include "artwork/clip/types.h"
#include "artwork/geometry/contour_nodes.h"
#include "artwork/geometry/coverage_grid.h"
#include "prepress/trap/color_grid.h"

namespace pexa {

// Node indices run from 0 to this; a huge or noisy grid fails instead of exhausting memory.
inline constexpr uint64_t kMaxContourNodeIndex = 4000000;

// The crossings of one trace and the map from edge identifier to crossing. Cell (j, i), for
// j from -1 to width - 1 and i from -1 to height - 1, has the id c = (i + 1)(width + 2) + j + 1;
// its top edge is 2c, its left edge 2c + 1, its right edge the left edge of cell c + 1 and its
// bottom edge the top edge of cell c + width + 2. The map keeps only the edges of the two rows
// of cells in flight, which is all a row-by-row walk asks again for: an edge asked for after
// its row has passed gets a new node.
class ContourNodeTable {
 public:
  explicit ContourNodeTable(int32_t width);

  std::vector<ContourNode> nodes;

 private:
  friend uint64_t FindOrAddContourNode(ContourNodeTable& table, uint64_t edge, clip::PointD point);
  struct Slot {
    uint64_t edge = UINT64_MAX;  // none
    uint64_t node = 0;
  };
  std::vector<Slot> slots_;
};

// The node already stored for the edge, else a new one at `point` without links. Throws
// "图像铺底轮廓过于复杂，请降低精度或分批生成" instead of making a node past
// kMaxContourNodeIndex.
uint64_t FindOrAddContourNode(ContourNodeTable& table, uint64_t edge, clip::PointD point);

// Moves each nearly straight vertex (its edges turning by a cosine of at least 0.85) of a closed
// polygon onto the grid's bilinear iso line along the vertex normal, when the line lies within
// 0.2 pixel; corners and polygons of fewer than 5 points stay. Reads the unchanged polygon
// throughout.
void RefineContourVertices(clip::PathD& polygon, const CoverageGrid& grid, double level);

// The closed outlines of the cells valued above `level`, in pixel space; refined when asked
// and simplified with `tolerance` pixels (0: not simplified). A grid with nothing above the
// level gives an empty set.
clip::PathsD TraceCoverageContours(const CoverageGrid& grid, double level, bool refine, double tolerance);

// The outlines of the grid's alpha at half opacity (refined, simplified at 0.12 pixel), in
// artwork coordinates through the grid's bounds, as one non-zero union.
clip::PathsD TraceAlphaContours(const pexapro_trap::ColorGrid& grid);

}  // namespace pexa
