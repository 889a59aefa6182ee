#include "artwork/clip/touching_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace clip::bridge {
namespace {

using Wide = __int128;
using WidePoint = Point<Wide>;


std::vector<Path64> Rings(const Paths64& a, const Paths64* b) {
  std::vector<Path64> rings;
  for (const Paths64* paths : {&a, b}) {
    if (!paths) continue;
    for (const Path64& path : *paths) {
      Path64 ring;
      for (const Point64& p : path)
        if (ring.empty() || ring.back() != p) ring.push_back(p);
      while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
      if (ring.size() > 1) rings.push_back(std::move(ring));
    }
  }
  return rings;
}

bool OnSegment(const Point64& p, const Segment& e) {
  if (p.x < std::min(e.a.x, e.b.x) || p.x > std::max(e.a.x, e.b.x)) return false;
  if (p.y < std::min(e.a.y, e.b.y) || p.y > std::max(e.a.y, e.b.y)) return false;
  const WidePoint a(e.a);
  return (WidePoint(e.b) - a).Cross(WidePoint(p) - a) == 0;
}

}  // namespace

// The segments in the cells of a uniform grid that they cross (conservatively), so that a
// point is tested against the few segments of its own cells. Cells are about twice the
// segments' mean length, and only those crossed are kept: a dense outline, which fills a thin
// band of its bounds, has a few segments per cell.
class SegmentGrid {
 public:
  explicit SegmentGrid(const std::vector<Segment>& edges) : edges_(edges) {
    lo_x_ = hi_x_ = edges[0].a.x;
    lo_y_ = hi_y_ = edges[0].a.y;
    double extent = 0;
    for (const Segment& e : edges) {
      for (const Point64& p : {e.a, e.b}) {
        lo_x_ = std::min(lo_x_, p.x), hi_x_ = std::max(hi_x_, p.x);
        lo_y_ = std::min(lo_y_, p.y), hi_y_ = std::max(hi_y_, p.y);
      }
      const PointD d = PointD(e.b) - PointD(e.a);
      extent += std::max(std::fabs(d.x), std::fabs(d.y));
    }
    const double n = static_cast<double>(edges.size());
    const double span = static_cast<double>(std::max(static_cast<Wide>(hi_x_) - lo_x_, static_cast<Wide>(hi_y_) - lo_y_)) + 1;
    // At most 2^31 cells a side, so that a cell's key fits in 64 bits.
    const double finest = std::ceil(span / 2147483648.0);
    Size(std::max(finest, std::min(2 * extent / n, span / std::sqrt(n))));
    // Long edges crossing many cells: coarser, until each edge is in a few cells on average.
    const double budget = 8 * n + 4096;
    while (cell_ < static_cast<Wide>(span) && EstimatedEntries() > budget) Size(static_cast<double>(cell_) * 2);

    entries_.reserve(static_cast<size_t>(std::min(EstimatedEntries(), budget)));
    for (uint32_t i = 0; i < edges_.size(); ++i)
      ForEachCell(edges_[i], [&](uint64_t cell) { entries_.push_back({cell, i}); });
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.cell < b.cell || (a.cell == b.cell && a.edge < b.edge); });
  }

  // Calls `visit` with the index of each segment whose cells meet the square of `radius`
  // around the point (some more than once), until it answers true.
  template <typename Visit>
  bool Any(const Point64& p, int64_t radius, Visit visit) const {
    if (p.x + radius < lo_x_ || p.x - radius > hi_x_ || p.y + radius < lo_y_ || p.y - radius > hi_y_) return false;
    const uint64_t left = Column(std::max(lo_x_, p.x - radius)), right = Column(std::min(hi_x_, p.x + radius));
    const uint64_t top = Row(std::max(lo_y_, p.y - radius)), bottom = Row(std::min(hi_y_, p.y + radius));
    for (uint64_t row = top; row <= bottom; ++row)
      for (uint64_t column = left; column <= right; ++column) {
        const uint64_t cell = Key(column, row);
        auto it = std::lower_bound(entries_.begin(), entries_.end(), cell,
                                   [](const Entry& e, uint64_t key) { return e.cell < key; });
        for (; it != entries_.end() && it->cell == cell; ++it)
          if (visit(it->edge)) return true;
      }
    return false;
  }

 private:
  struct Entry {
    uint64_t cell;
    uint32_t edge;
  };

  void Size(double cell) { cell_ = std::max<Wide>(1, static_cast<Wide>(cell)); }
  static uint64_t Key(uint64_t column, uint64_t row) { return column << 32 | row; }
  uint64_t Column(int64_t x) const { return static_cast<uint64_t>((static_cast<Wide>(x) - lo_x_) / cell_); }
  uint64_t Row(int64_t y) const { return static_cast<uint64_t>((static_cast<Wide>(y) - lo_y_) / cell_); }
  uint64_t RowAt(double y, uint64_t lowest, uint64_t highest) const {
    if (!(y > static_cast<double>(lo_y_))) return lowest;
    if (!(y < static_cast<double>(hi_y_))) return highest;
    return std::clamp(Row(static_cast<int64_t>(y)), lowest, highest);
  }

  double EstimatedEntries() const {
    double sum = 0;
    for (const Segment& e : edges_) {
      const double columns = static_cast<double>(Column(std::max(e.a.x, e.b.x)) - Column(std::min(e.a.x, e.b.x)) + 1);
      const double rows = static_cast<double>(Row(std::max(e.a.y, e.b.y)) - Row(std::min(e.a.y, e.b.y)) + 1);
      sum += 2 * columns + rows;
    }
    return sum;
  }

  // Column by column, the rows the edge passes through there, widened by the error of
  // computing its height in doubles.
  template <typename Visit>
  void ForEachCell(const Segment& e, Visit visit) const {
    const Point64& l = e.a.x <= e.b.x ? e.a : e.b;
    const Point64& r = e.a.x <= e.b.x ? e.b : e.a;
    const uint64_t first = Column(l.x), last = Column(r.x);
    const uint64_t row_lo = Row(std::min(l.y, r.y)), row_hi = Row(std::max(l.y, r.y));
    const PointD d = PointD(r) - PointD(l);
    const double slope = l.x == r.x ? 0 : d.y / d.x;
    const double margin = 2 + 1e-12 * (std::fabs(static_cast<double>(l.y)) + std::fabs(static_cast<double>(r.y)) +
                                       std::fabs(static_cast<double>(l.x)) + std::fabs(static_cast<double>(r.x)));
    for (uint64_t column = first; column <= last; ++column) {
      uint64_t lo = row_lo, hi = row_hi;
      if (first != last) {
        const Wide left = static_cast<Wide>(lo_x_) + static_cast<Wide>(column) * cell_;
        const double x0 = static_cast<double>(std::max<Wide>(left, l.x));
        const double x1 = static_cast<double>(std::min<Wide>(left + cell_ - 1, r.x));
        const double y0 = static_cast<double>(l.y) + (x0 - static_cast<double>(l.x)) * slope;
        const double y1 = static_cast<double>(l.y) + (x1 - static_cast<double>(l.x)) * slope;
        lo = RowAt(std::min(y0, y1) - margin, row_lo, row_hi);
        hi = RowAt(std::max(y0, y1) + margin, row_lo, row_hi);
      }
      for (uint64_t row = lo; row <= hi; ++row) visit(Key(column, row));
    }
  }

  const std::vector<Segment>& edges_;
  int64_t lo_x_ = 0, hi_x_ = 0, lo_y_ = 0, hi_y_ = 0;
  Wide cell_ = 1;
  std::vector<Entry> entries_;
};

std::vector<Segment> TouchingEdges(const Paths64& a, const Paths64* b) {
  const std::vector<Path64> rings = Rings(a, b);
  std::vector<Segment> edges;
  std::vector<size_t> first;  // the index of each ring's first edge
  for (const Path64& ring : rings) {
    first.push_back(edges.size());
    for (size_t i = 0; i < ring.size(); ++i) edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
  }
  std::vector<bool> touching(edges.size(), false);
  if (edges.empty()) return {};
  const SegmentGrid grid(edges);
  for (size_t r = 0; r < rings.size(); ++r) {
    const size_t m = rings[r].size();
    for (size_t j = 0; j < m; ++j) {
      const Point64& p = rings[r][j];
      const size_t after = first[r] + j, before = first[r] + (j + m - 1) % m;
      grid.Any(p, 0, [&](uint32_t e) {
        if (e != after && e != before && OnSegment(p, edges[e])) touching[e] = touching[after] = touching[before] = true;
        return false;
      });
    }
  }
  std::vector<Segment> result;
  for (size_t e = 0; e < edges.size(); ++e)
    if (touching[e]) result.push_back(edges[e]);
  return result;
}

NearSegments::NearSegments(std::vector<Segment> segments) : segments_(std::move(segments)) {
  if (!segments_.empty()) grid_ = std::make_unique<SegmentGrid>(segments_);
}

NearSegments::~NearSegments() = default;

bool NearSegments::empty() const { return segments_.empty(); }

bool NearSegments::Near(const Point64& p) const {
  if (!grid_) return false;
  return grid_->Any(p, 2, [&](uint32_t i) {
    const Segment& s = segments_[i];
    const auto difference = [](int64_t u, int64_t v) { return static_cast<double>(static_cast<Wide>(u) - v); };
    const double dx = difference(s.b.x, s.a.x), dy = difference(s.b.y, s.a.y);
    const double px = difference(p.x, s.a.x), py = difference(p.y, s.a.y);
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey <= 2.25;
  });
}

}  // namespace clip::bridge
