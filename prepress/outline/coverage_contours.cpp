/*
 * Traces the boundary between covered and uncovered pixels as closed polygons, using marching
 * squares. TraceCoverageContours surrounds the grid with a ring of zero pixels, visits each cell
 * of four pixel centres row by row, puts a node where a cell edge crosses the level and links the
 * nodes within the cell. It then follows the links into rings, which may be refined and simplified
 * before they are united. Neighbouring cells meet only through shared edge identifiers, and the
 * node table depends on the row order. TraceAlphaContours runs this on the first channel of a
 * colour grid and maps the result to artwork coordinates.
 */
#include "prepress/outline/coverage_contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/flatten_simplify_smooth.h"
#include "artwork/geometry/polygon_ops.h"
#include "core/errors.h"

namespace pexa {
namespace {

constexpr const char* kTooComplex = "图像铺底轮廓过于复杂，请降低精度或分批生成";
constexpr const char* kNotClosed = "图像铺底轮廓没有闭合";
constexpr const char* kBadCell = "图像覆盖等值线异常";

// Halfway between 0 and 255; no whole pixel value equals it, so a crossing never falls exactly on
// a pixel centre.
constexpr double kAlphaLevel = 127.5;
constexpr double kAlphaTolerance = 0.12;

// Refinement: the straightness a vertex needs, the search along its normal and how far it may move.
constexpr double kStraightCosine = 0.85;
constexpr double kDegenerate = 1e-8;
constexpr int kSearchIntervals = 20;
constexpr double kSearchStep = 0.0625;
// Twenty steps of 0.0625 from here reach +0.625, so the search is symmetric about the base point.
constexpr double kSearchStart = -0.625;
// Ten halvings narrow an interval of 0.0625 to about 0.00006 pixel.
constexpr int kBisections = 10;
// The square of 0.2 pixel.
constexpr double kMaxMoveSquared = 0.04;

// Whether each pixel of row `row` (-1 to height) lies above the level, with an outside pixel (of
// value 0) on either end: entry x + 1 is pixel x.
void InsideRow(const CoverageGrid& grid, int32_t row, double level, std::vector<uint8_t>& inside) {
  // The two end entries keep this value, and a row outside the grid consists of nothing else.
  std::fill(inside.begin(), inside.end(), 0 > level ? 1 : 0);
  if (row < 0 || row >= grid.height) return;
  const uint8_t* values = grid.values.data() + static_cast<size_t>(row) * static_cast<size_t>(grid.width);
  for (int32_t x = 0; x < grid.width; ++x) inside[static_cast<size_t>(x) + 1] = values[x] > level ? 1 : 0;
}

}  // namespace

ContourNodeTable::ContourNodeTable(int32_t width)
    // A row-by-row walk asks for an edge again before it asks for any identifier 2 (width + 2)
    // + 1 above it, so no two live edges share a slot.
    : slots_(2 * (static_cast<size_t>(width) + 2) + 4) {}

// A slot remembers only the last edge stored in it; nodes themselves are never removed. Callers
// get an index rather than a reference, because adding nodes may move the vector.
uint64_t FindOrAddContourNode(ContourNodeTable& table, uint64_t edge, clip::PointD point) {
  ContourNodeTable::Slot& slot = table.slots_[edge % table.slots_.size()];
  if (slot.edge == edge) return slot.node;
  const uint64_t index = table.nodes.size();
  if (index > kMaxContourNodeIndex) throw std::runtime_error(kTooComplex);
  ContourNode& node = table.nodes.emplace_back();
  node.point = point;
  slot = {edge, index};
  return index;
}

// Moves vertices on fairly straight stretches to where the interpolated coverage meets the level.
// Corners and vertices without a crossing nearby stay put.
void RefineContourVertices(clip::PathD& polygon, const CoverageGrid& grid, double level) {
  const size_t n = polygon.size();
  if (n < 5) return;
  // Neighbours are read from this copy, so the result does not depend on which vertex moved first.
  const clip::PathD original = polygon;
  for (size_t k = 0; k < n; ++k) {
    const clip::PointD a = original[(k + n - 1) % n];
    const clip::PointD p = original[k];
    const clip::PointD b = original[(k + 1) % n];
    const clip::PointD d1 = p - a;
    const clip::PointD d2 = b - p;
    const double l1 = d1.Length();
    const double l2 = d2.Length();
    // A cosine below 0.85, a turn of more than about 32 degrees, marks a real corner that must not
    // be rounded.
    if (l1 < kDegenerate || l2 < kDegenerate || d1.Dot(d2) / (l1 * l2) < kStraightCosine) continue;
    clip::PointD normal(-(d1.y / l1 + d2.y / l2), d1.x / l1 + d2.x / l2);
    const double length = normal.Length();
    if (length < kDegenerate) continue;
    normal = normal / length;
    // Pulls the start of the search a little towards the neighbours, which evens out pixel steps:
    // for (0, 0), (1, 0.2), (2, 0) it is (1, 0.16).
    const clip::PointD base = 0.1 * a + 0.8 * p + 0.1 * b;
    auto f = [&](double s) {
      const clip::PointD q = base + normal * s;
      return grid.SampleBilinear(q.x, q.y) - level;
    };
    std::optional<double> root;
    for (int j = 0; j < kSearchIntervals; ++j) {
      double lo = j * kSearchStep + kSearchStart;
      double hi = lo + kSearchStep;
      double flo = f(lo);
      // The same sign at both ends means no crossing was seen in this interval.
      if (flo * f(hi) > 0) continue;
      for (int step = 0; step < kBisections; ++step) {
        const double mid = (lo + hi) / 2;
        const double fmid = f(mid);
        // Keeps the half in which the sign still changes.
        if (flo * fmid <= 0) {
          hi = mid;
        } else {
          lo = mid;
          flo = fmid;
        }
      }
      const double s = (lo + hi) / 2;
      // Where the line crosses the level more than once, the crossing nearest the base wins.
      if (!root || std::fabs(s) < std::fabs(*root)) root = s;
    }
    if (!root) continue;
    const clip::PointD moved = base + normal * *root;
    if (PointDistanceSquared(moved, p) <= kMaxMoveSquared) polygon[k] = moved;
  }
}

clip::PathsD TraceCoverageContours(const CoverageGrid& grid, double level, bool refine, double tolerance) {
  RequireOrThrow(grid.width > 0 && grid.height > 0 &&
                     grid.values.size() == static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height),
                 "铺底覆盖像素尺寸无效");
  bool any = false;
  for (uint8_t v : grid.values)
    if (v > level) {
      any = true;
      break;
    }
  // Without a pixel above the level there is no boundary and the walk is skipped.
  if (!any) return {};

  const int32_t width = grid.width;
  const uint64_t stride = static_cast<uint64_t>(width) + 2;
  ContourNodeTable table(width);
  std::vector<uint8_t> upper(stride), lower(stride);
  // Prepares row -1, which the first swap turns into the upper row.
  InsideRow(grid, -1, level, lower);
  for (int32_t i = -1; i < grid.height; ++i) {
    upper.swap(lower);
    InsideRow(grid, i + 1, level, lower);
    for (int32_t j = -1; j < width; ++j) {
      const size_t x = static_cast<size_t>(j) + 1;
      const int mask = upper[x] | upper[x + 1] << 1 | lower[x + 1] << 2 | lower[x] << 3;
      // All four corners lie on one side, so nothing crosses this cell.
      if (mask == 0 || mask == 15) continue;
      // Corners 0 to 3: top-left, top-right, bottom-right, bottom-left pixel centres.
      const std::array<double, 4> q = {grid.At(j, i), grid.At(j + 1, i), grid.At(j + 1, i + 1), grid.At(j, i + 1)};
      const std::array<clip::PointD, 4> corner = {clip::PointD(j + 0.5, i + 0.5), clip::PointD(j + 1.5, i + 0.5),
                                                  clip::PointD(j + 1.5, i + 1.5), clip::PointD(j + 0.5, i + 1.5)};
      const uint64_t c = static_cast<uint64_t>(i + 1) * stride + x;
      // Edge k joins corner k and corner k + 1: top, right, bottom, left.
      const std::array<uint64_t, 4> edge = {2 * c, 2 * (c + 1) + 1, 2 * (c + stride), 2 * c + 1};
      std::array<uint64_t, 4> crossed{};
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        if (((mask >> k) & 1) == ((mask >> next) & 1)) continue;
        // Linear interpolation: from 100 to 200 at level 127.5, t is 0.275. The divisor cannot be
        // zero, since the two corners lie on different sides of the level.
        const double t = (level - q[k]) / (q[next] - q[k]);
        crossed[count++] = FindOrAddContourNode(table, edge[k], corner[k] + (corner[next] - corner[k]) * t);
      }
      if (count == 2) {
        LinkContourNodes(table.nodes, crossed[0], crossed[1]);
      } else if (count == 4) {
        // The saddle's centre decides which inside corners join; at d = 0 they stay apart.
        const double d = (q[0] - level) * (q[2] - level) - (q[1] - level) * (q[3] - level);
        // At level 100, corners 180, 90, 180, 90 give d = 80 * 80 - 10 * 10 = 6300, so the low
        // corners 1 and 3 are cut off and the high ones join.
        if (d > 0 || (d == 0 && mask == 10)) {
          LinkContourNodes(table.nodes, crossed[0], crossed[1]);
          LinkContourNodes(table.nodes, crossed[2], crossed[3]);
        } else {
          LinkContourNodes(table.nodes, crossed[0], crossed[3]);
          LinkContourNodes(table.nodes, crossed[1], crossed[2]);
        }
      } else {
        throw std::runtime_error(kBadCell);
      }
    }
  }

  std::vector<ContourNode>& nodes = table.nodes;
  clip::PathsD polygons;
  constexpr uint64_t kNone = std::numeric_limits<uint64_t>::max();
  for (uint64_t start = 0; start < nodes.size(); ++start) {
    if (nodes[start].used) continue;
    clip::PathD polygon;
    uint64_t previous = kNone;
    uint64_t current = start;
    do {
      ContourNode& node = nodes[current];
      // A ring needs exactly two links at each node, and meeting a used node before the start
      // means the links do not close.
      if (node.linkCount != 2 || node.used) throw std::runtime_error(kNotClosed);
      node.used = true;
      polygon.push_back(node.point);
      // Leaves by the link it did not arrive through; at the start, where nothing came before, it
      // takes the first.
      const uint64_t next = node.links[0] == previous ? node.links[1] : node.links[0];
      previous = current;
      current = next;
    } while (current != start);
    if (polygon.size() <= 2) continue;
    // Refinement goes first because it relies on closely spaced neighbours, which simplification
    // removes.
    if (refine) RefineContourVertices(polygon, grid, level);
    if (tolerance > 0) polygon = SimplifyClosedPolygon(polygon, tolerance);
    polygons.push_back(std::move(polygon));
  }
  // The rings carry no agreed direction, so even-odd is what turns a ring inside another into a
  // hole.
  return clip::Union(polygons, clip::FillRule::EvenOdd, kClipperPrecision);
}

clip::PathsD TraceAlphaContours(const pexapro_trap::ColorGrid& grid) {
  CoverageGrid alpha;
  alpha.width = grid.width;
  alpha.height = grid.height;
  alpha.values.reserve(grid.pixels.size());
  for (const pexapro_trap::GridPixel& p : grid.pixels) alpha.values.push_back(p[0]);
  // Tracing happens in pixel units, so the tolerance is 0.12 pixel whatever the artwork size. A
  // grid without width or height is refused here, before the divisions below.
  clip::PathsD contours = TraceCoverageContours(alpha, kAlphaLevel, true, kAlphaTolerance);
  const double sx = (grid.bounds.right - grid.bounds.left) / grid.width;
  const double sy = (grid.bounds.top - grid.bounds.bottom) / grid.height;
  for (clip::PathD& contour : contours)
    for (clip::PointD& p : contour) p = {grid.bounds.left + p.x * sx, grid.bounds.top - p.y * sy};
  return UnionPaths(contours);
}

}  // namespace pexa
