#include "artwork/clip/touching_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace clip::bridge {
namespace {

using Wide = __int128;
using WidePoint = Point<Wide>;

constexpr uint32_t kNone = UINT32_MAX;

size_t PowerOfTwoAtLeast(size_t n) {
  size_t size = 16;
  while (size < n) size *= 2;
  return size;
}

// Whether p lies on segment e, ends included.
bool OnSegment(const Point64& p, const Segment& e) {
  if (p.x < std::min(e.a.x, e.b.x) || p.x > std::max(e.a.x, e.b.x)) return false;
  if (p.y < std::min(e.a.y, e.b.y) || p.y > std::max(e.a.y, e.b.y)) return false;
  const WidePoint a(e.a);
  return (WidePoint(e.b) - a).Cross(WidePoint(p) - a) == 0;
}

// The rings of a and b, consecutive repeated vertices as one, flattened: vertex i is followed
// by next[i], and its outgoing edge has index i. Rings of fewer than two points are left out.
// Open paths have no edge from their last vertex (its next is kNone, as the first's prev).
struct FlatRings {
  std::vector<Point64> points;
  std::vector<uint32_t> next, prev;
  std::vector<uint32_t> starts;  // each ring's first vertex, then the end
  std::vector<uint32_t> source;  // each ring's path: a's, then b's after a.size()
  uint32_t first_of_b = 0;       // the first ring from b
  bool closed = true;

  FlatRings(const Paths64& a, const Paths64* b, bool closed_paths = true) : closed(closed_paths) {
    size_t total = 0;
    for (const Paths64* paths : {&a, b})
      if (paths)
        for (const Path64& path : *paths) total += path.size();
    points.reserve(total);
    next.reserve(total);
    uint32_t path_index = 0;
    for (const Paths64* paths : {&a, b}) {
      if (paths == b) first_of_b = static_cast<uint32_t>(starts.size());
      if (!paths) continue;
      for (const Path64& path : *paths) {
        const size_t first = points.size();
        ++path_index;
        for (const Point64& p : path)
          if (points.size() == first || points.back() != p) points.push_back(p);
        if (closed)
          while (points.size() > first + 1 && points.back() == points[first]) points.pop_back();
        if (points.size() < first + 2) {
          points.resize(first);
          continue;
        }
        starts.push_back(static_cast<uint32_t>(first));
        source.push_back(path_index - 1);
        for (size_t i = first; i < points.size(); ++i)
          next.push_back(i + 1 < points.size() ? static_cast<uint32_t>(i + 1) : closed ? static_cast<uint32_t>(first) : kNone);
      }
    }
    starts.push_back(static_cast<uint32_t>(points.size()));
    prev.assign(next.size(), kNone);
    for (uint32_t i = 0; i < next.size(); ++i)
      if (next[i] != kNone) prev[next[i]] = i;
  }

  // One past the ring's last edge.
  uint32_t EdgesEnd(uint32_t r) const { return closed ? starts[r + 1] : starts[r + 1] - 1; }
  uint32_t RingCount() const { return static_cast<uint32_t>(starts.size() - 1); }
  Segment EdgeAt(uint32_t i) const { return {points[i], points[next[i]]}; }
};

}  // namespace

// The segments in the cells of a uniform grid that they cross (conservatively), so that a
// point is tested against the few segments of its own cells. Cells are a power of two about
// twice the segments' mean length, and only those crossed are kept, in a table about as long
// as the list of entries that cells share (blocks of neighbouring cells, which a ring visits in
// turn, together, the blocks scattered): a dense outline, which fills a thin band of its
// bounds, has a few segments per cell. `Edges` gives
// size() and the segment of an index.
template <typename Edges>
class GridOf {
 public:
  explicit GridOf(const Edges& edges) : edges_(edges) {
    const size_t count = edges.size();
    lo_x_ = hi_x_ = edges[0].a.x;
    lo_y_ = hi_y_ = edges[0].a.y;
    double extent = 0;
    for (size_t i = 0; i < count; ++i) {
      const Segment e = edges[i];
      for (const Point64& p : {e.a, e.b}) {
        lo_x_ = std::min(lo_x_, p.x), hi_x_ = std::max(hi_x_, p.x);
        lo_y_ = std::min(lo_y_, p.y), hi_y_ = std::max(hi_y_, p.y);
      }
      const PointD d = PointD(e.b) - PointD(e.a);
      extent += std::max(std::fabs(d.x), std::fabs(d.y));
    }
    const double n = static_cast<double>(count);
    const double span = static_cast<double>(std::max(static_cast<Wide>(hi_x_) - lo_x_, static_cast<Wide>(hi_y_) - lo_y_)) + 1;
    // At most 2^31 cells a side, so that columns and rows interleave into 64 bits.
    const double finest = std::ceil(span / 2147483648.0);
    Size(std::max(finest, std::min(2 * extent / n, span / std::sqrt(n))));
    while (static_cast<double>(uint64_t{1} << shift_) < finest) ++shift_;
    // Long edges crossing many cells: coarser, until each edge is in a few cells on average.
    const double budget = 8 * n + 4096;
    double estimate = EstimatedEntries();
    while (static_cast<double>(uint64_t{1} << shift_) < span && estimate > budget) {
      ++shift_;
      estimate = EstimatedEntries();
    }

    // A counting sort of the entries by slot, in a table of about one slot per entry.
    mask_ = PowerOfTwoAtLeast(static_cast<size_t>(std::min(estimate, budget) / 2)) - 1;
    std::vector<uint32_t> slots, ends(count);  // each entry's slot; where each edge's entries end
    slots.reserve(static_cast<size_t>(std::min(estimate, budget)));
    for (size_t i = 0; i < count; ++i) {
      ForEachCell(edges_[i], [&](uint64_t column, uint64_t row) { slots.push_back(Slot(column, row)); });
      ends[i] = static_cast<uint32_t>(slots.size());
    }
    starts_.assign(mask_ + 2, 0);
    for (uint32_t slot : slots) ++starts_[slot + 1];
    for (size_t slot = 1; slot <= mask_ + 1; ++slot) {
      largest_slot_ = std::max<size_t>(largest_slot_, starts_[slot]);
      starts_[slot] += starts_[slot - 1];
    }
    // Placed through starts_ as a cursor, which then holds where each slot ends: moved up by one.
    edge_of_.resize(slots.size());
    for (uint32_t i = 0, k = 0; i < count; ++i)
      for (; k < ends[i]; ++k) edge_of_[starts_[slots[k]]++] = i;
    std::copy_backward(starts_.begin(), starts_.end() - 1, starts_.end());
    starts_[0] = 0;
  }

  // The most segments that share a slot.
  size_t LargestSlot() const { return largest_slot_; }

  // Calls `visit` with the index of each segment whose cells meet the square of `radius`
  // around the point (some more than once, and some farther away), until it answers true.
  template <typename Visit>
  bool Any(const Point64& p, int64_t radius, Visit visit) const {
    return AnyInBox({p.x - radius, p.y - radius}, {p.x + radius, p.y + radius}, visit);
  }

  // The same for the segments whose cells meet the box from lo to hi.
  template <typename Visit>
  bool AnyInBox(const Point64& lo, const Point64& hi, Visit visit) const {
    if (hi.x < lo_x_ || lo.x > hi_x_ || hi.y < lo_y_ || lo.y > hi_y_) return false;
    const uint64_t left = Column(std::max(lo_x_, lo.x)), right = Column(std::min(hi_x_, hi.x));
    const uint64_t top = Row(std::max(lo_y_, lo.y)), bottom = Row(std::min(hi_y_, hi.y));
    for (uint64_t row = top; row <= bottom; ++row)
      for (uint64_t column = left; column <= right; ++column) {
        const uint32_t slot = Slot(column, row);
        for (uint32_t k = starts_[slot], end = starts_[slot + 1]; k < end; ++k)
          if (visit(edge_of_[k])) return true;
      }
    return false;
  }

 private:
  void Size(double cell) {
    shift_ = 0;
    while (shift_ < 62 && static_cast<double>(uint64_t{2} << shift_) <= cell) ++shift_;
  }
  // Blocks of 16 by 16 cells keep their cells together; blocks are scattered by a hash.
  uint32_t Slot(uint64_t column, uint64_t row) const {
    uint64_t block = (column >> 4) * 0x9E3779B97F4A7C15ull ^ (row >> 4) * 0xC2B2AE3D27D4EB4Full;
    block ^= block >> 31;
    return static_cast<uint32_t>((block << 8 | (row & 15) << 4 | (column & 15)) & mask_);
  }
  // Coordinates are at least the lowest one here, so the difference fits unsigned.
  uint64_t Column(int64_t x) const { return (static_cast<uint64_t>(x) - static_cast<uint64_t>(lo_x_)) >> shift_; }
  uint64_t Row(int64_t y) const { return (static_cast<uint64_t>(y) - static_cast<uint64_t>(lo_y_)) >> shift_; }
  uint64_t RowAt(double y, uint64_t lowest, uint64_t highest) const {
    if (!(y > static_cast<double>(lo_y_))) return lowest;
    if (!(y < static_cast<double>(hi_y_))) return highest;
    return std::clamp(Row(std::clamp(static_cast<int64_t>(y), lo_y_, hi_y_)), lowest, highest);
  }

  double EstimatedEntries() const {
    double sum = 0;
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Segment e = edges_[i];
      const double columns = static_cast<double>(Column(std::max(e.a.x, e.b.x)) - Column(std::min(e.a.x, e.b.x)) + 1);
      const double rows = static_cast<double>(Row(std::max(e.a.y, e.b.y)) - Row(std::min(e.a.y, e.b.y)) + 1);
      sum += Boxes() ? columns * rows : 2 * columns + rows;
    }
    return sum;
  }

  // Column by column, the rows the edge passes through there, widened by the error of
  // computing its height in doubles.
  template <typename Visit>
  void ForEachCell(const Segment& e, Visit visit) const {
    if constexpr (Boxes()) {
      for (uint64_t column = Column(e.a.x), last = Column(e.b.x); column <= last; ++column)
        for (uint64_t row = Row(e.a.y), bottom = Row(e.b.y); row <= bottom; ++row) visit(column, row);
      return;
    }
    const Point64& l = e.a.x <= e.b.x ? e.a : e.b;
    const Point64& r = e.a.x <= e.b.x ? e.b : e.a;
    const uint64_t first = Column(l.x), last = Column(r.x);
    const uint64_t row_lo = Row(std::min(l.y, r.y)), row_hi = Row(std::max(l.y, r.y));
    if (first == last || row_lo == row_hi) {
      for (uint64_t column = first; column <= last; ++column)
        for (uint64_t row = row_lo; row <= row_hi; ++row) visit(column, row);
      return;
    }
    const PointD d = PointD(r) - PointD(l);
    const double slope = d.y / d.x;
    const double margin = 2 + 1e-12 * (std::fabs(static_cast<double>(l.y)) + std::fabs(static_cast<double>(r.y)) +
                                       std::fabs(static_cast<double>(l.x)) + std::fabs(static_cast<double>(r.x)));
    // Coordinates are within the permitted range (below 2^61), so a cell's left side fits.
    const int64_t cell = int64_t{1} << shift_;
    const double lx = static_cast<double>(l.x), ly = static_cast<double>(l.y);
    for (uint64_t column = first; column <= last; ++column) {
      const int64_t left = lo_x_ + static_cast<int64_t>(column << shift_);
      const double x0 = static_cast<double>(std::max(left, l.x));
      const double x1 = static_cast<double>(std::min(left + (cell - 1), r.x));
      const double y0 = ly + (x0 - lx) * slope;
      const double y1 = ly + (x1 - lx) * slope;
      const uint64_t lo = RowAt(std::min(y0, y1) - margin, row_lo, row_hi);
      const uint64_t hi = RowAt(std::max(y0, y1) + margin, row_lo, row_hi);
      for (uint64_t row = lo; row <= hi; ++row) visit(column, row);
    }
  }

  static constexpr bool Boxes() {
    if constexpr (requires { Edges::kBoxes; })
      return Edges::kBoxes;
    else
      return false;
  }

  const Edges& edges_;
  int64_t lo_x_ = 0, hi_x_ = 0, lo_y_ = 0, hi_y_ = 0;
  int shift_ = 0;  // cells are 2^shift_ units a side
  size_t mask_ = 0;
  size_t largest_slot_ = 0;
  std::vector<uint32_t> starts_;   // per slot, where its edges begin in edge_of_
  std::vector<uint32_t> edge_of_;
};

class SegmentGrid : public GridOf<std::vector<Segment>> {
 public:
  using GridOf::GridOf;
};

namespace {

// The edges of flattened rings by index, or only those chosen.
struct RingEdges {
  const FlatRings* rings;
  const std::vector<uint32_t>* chosen;  // null: all
  size_t size() const { return chosen ? chosen->size() : rings->points.size(); }
  Segment operator[](size_t s) const { return rings->EdgeAt(chosen ? (*chosen)[s] : static_cast<uint32_t>(s)); }
};

// Runs of consecutive edges of one ring along which x never turns back, at most this long.
constexpr uint32_t kChainEdges = 32;

struct Chain {
  uint32_t first, count;  // its edges, by index
  uint32_t ring;
  bool rising;  // x never falls along it (else never rises)
};

// The boxes of the chains, lowest corner first.
struct ChainBoxes {
  static constexpr bool kBoxes = true;
  std::vector<Segment> boxes;
  size_t size() const { return boxes.size(); }
  Segment operator[](size_t i) const { return boxes[i]; }
};

// Walks the run of edges from edge i (before `end`, its ring's last): its length, and whether
// x never falls along it. `visit` sees the end of each edge in it.
template <typename Visit>
uint32_t RunFrom(const FlatRings& rings, uint32_t i, uint32_t end, bool& rising, Visit visit) {
  const std::vector<Point64>& points = rings.points;
  uint32_t count = 0;
  int direction = 0;
  for (uint32_t e = i; e < end && count < kChainEdges; ++e) {
    const Point64& to = points[rings.next[e]];
    const int step = (to.x > points[e].x) - (to.x < points[e].x);
    if (step != 0 && direction != 0 && step != direction) break;
    if (step != 0) direction = step;
    ++count;
    visit(to);
  }
  rising = direction >= 0;
  return count;
}

// How many runs the rings fall into, without building them.
size_t RunCount(const FlatRings& rings) {
  size_t runs = 0;
  bool rising;
  for (uint32_t r = 0; r < rings.RingCount(); ++r)
    for (uint32_t i = rings.starts[r], end = rings.EdgesEnd(r); i < end; ++runs)
      i += RunFrom(rings, i, end, rising, [](const Point64&) {});
  return runs;
}

struct Chains {
  const FlatRings& rings;
  std::vector<Chain> chains;
  ChainBoxes boxes;

  explicit Chains(const FlatRings& flat) : rings(flat) {
    const std::vector<Point64>& points = rings.points;
    for (uint32_t r = 0; r < rings.RingCount(); ++r)
      for (uint32_t i = rings.starts[r], end = rings.EdgesEnd(r); i < end;) {
        Chain chain{i, 0, r, true};
        Point64 lo = points[i], hi = points[i];
        chain.count = RunFrom(rings, i, end, chain.rising, [&](const Point64& to) {
          lo = {std::min(lo.x, to.x), std::min(lo.y, to.y)};
          hi = {std::max(hi.x, to.x), std::max(hi.y, to.y)};
        });
        chains.push_back(chain);
        boxes.boxes.push_back({lo, hi});
        i += chain.count;
      }
  }

  // x at the chain's k-th vertex (0 to count), negated on a falling chain so that it rises.
  int64_t RisingX(const Chain& chain, uint32_t k) const {
    const int64_t x = rings.points[k < chain.count ? chain.first + k : rings.next[chain.first + chain.count - 1]].x;
    return chain.rising ? x : -x;
  }

  // The first of the chain's edges that ends at or past x (rising as RisingX).
  uint32_t FirstReaching(const Chain& chain, int64_t x) const {
    uint32_t lo = 0, hi = chain.count - 1;
    while (lo < hi) {
      const uint32_t mid = (lo + hi) / 2;
      if (RisingX(chain, mid + 1) >= x)
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }
};

// Marks the touching edges through runs of edges: a point is looked for in the runs whose
// boxes hold it, by a binary search on x within each. A dense outline has few runs per cell,
// and the table of cells is small. False, with nothing marked, when the cells are crowded
// (copies of a path, or many paths through one point).
// Runs of fewer edges than this on average are not worth their boxes.
constexpr size_t kShortChains = 4;

// Calls contact(i, e) for each vertex i that lies on edge e, e not one of its own, looked for
// in the runs whose boxes hold it by a binary search on x within each. A dense outline has few
// runs per cell, and the table of cells is small. False, having called nothing, when the runs
// are short or the cells crowded (copies of a path, or many paths through one point).
template <typename Contact>
bool ForEachContactAlongChains(const FlatRings& rings, Contact contact) {
  // Runs of a few edges only (outlines that zigzag, or many small pieces) are better looked at
  // one edge at a time: their boxes overlap as much and hold fewer edges. They are counted
  // before they are built.
  const size_t run_count = RunCount(rings);
  if (run_count == 0) return true;
  if (rings.points.size() < kShortChains * run_count) return false;
  const Chains runs(rings);
  const GridOf<ChainBoxes> grid(runs.boxes);
  if (grid.LargestSlot() > 64) return false;
  const std::vector<Point64>& points = rings.points;
  for (uint32_t i = 0; i < points.size(); ++i) {
    const Point64& p = points[i];
    const uint32_t after = i, before = rings.prev[i];
    grid.Any(p, 0, [&](uint32_t c) {
      const Segment& box = runs.boxes.boxes[c];
      if (p.x < box.a.x || p.x > box.b.x || p.y < box.a.y || p.y > box.b.y) return false;
      const Chain& chain = runs.chains[c];
      const int64_t px = chain.rising ? p.x : -p.x;
      // The first edge that ends at or past p's x, then those that start at or before it.
      for (uint32_t k = runs.FirstReaching(chain, px); k < chain.count && runs.RisingX(chain, k) <= px; ++k) {
        const uint32_t e = chain.first + k;
        if (e == after || e == before) continue;
        const Segment edge = rings.EdgeAt(e);
        if (p == edge.a || p == edge.b || OnSegment(p, edge)) contact(i, e);
      }
      return false;
    });
  }
  return true;
}

// The same through a grid of single edges, for crowded cells.
template <typename Contact>
void ForEachContactAlongEdges(const FlatRings& rings, Contact contact) {
  const RingEdges segments{&rings, nullptr};
  if (segments.size() == 0) return;
  const GridOf<RingEdges> grid(segments);
  for (uint32_t i = 0; i < rings.points.size(); ++i) {
    const Point64& p = rings.points[i];
    grid.Any(p, 0, [&](uint32_t e) {
      if (e == i || e == rings.prev[i]) return false;
      const Segment edge = rings.EdgeAt(e);
      if (p == edge.a || p == edge.b || OnSegment(p, edge)) contact(i, e);
      return false;
    });
  }
}

bool MarkAlongChains(const FlatRings& rings, std::vector<bool>& touching) {
  return ForEachContactAlongChains(rings, [&](uint32_t i, uint32_t e) { touching[e] = touching[i] = touching[rings.prev[i]] = true; });
}

// Marks the touching edges through a grid of single edges, with the copies of an edge (the same
// two ends) entered as one segment.
void MarkAlongEdges(const FlatRings& rings, std::vector<bool>& touching) {
  const uint32_t n = static_cast<uint32_t>(rings.points.size());
  std::vector<uint32_t> chosen;  // the first edge of each segment, when copies are merged
  std::vector<uint32_t> copies;  // the next edge with the same ends, per edge
  RingEdges segments{&rings, nullptr};
  std::optional<GridOf<RingEdges>> grid(std::in_place, segments);
  if (grid->LargestSlot() > 64) {
    struct Key {
      Point64 lo, hi;
      uint32_t edge;
    };
    std::vector<Key> keys(n);
    for (uint32_t i = 0; i < n; ++i) {
      const Segment e = rings.EdgeAt(i);
      const bool ordered = std::tie(e.a.x, e.a.y) < std::tie(e.b.x, e.b.y);
      keys[i] = {ordered ? e.a : e.b, ordered ? e.b : e.a, i};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& u, const Key& v) {
      return std::tie(u.lo.x, u.lo.y, u.hi.x, u.hi.y, u.edge) < std::tie(v.lo.x, v.lo.y, v.hi.x, v.hi.y, v.edge);
    });
    copies.assign(n, kNone);
    for (size_t k = 0; k < n; ++k) {
      if (k > 0 && keys[k].lo == keys[k - 1].lo && keys[k].hi == keys[k - 1].hi)
        copies[keys[k - 1].edge] = keys[k].edge;
      else
        chosen.push_back(keys[k].edge);
    }
    if (chosen.size() < n) {
      segments.chosen = &chosen;
      grid.emplace(segments);
    } else {
      chosen.clear();
      copies.clear();
    }
  }
  const auto first_edge = [&](uint32_t s) { return chosen.empty() ? s : chosen[s]; };
  const auto next_copy = [&](uint32_t e) { return copies.empty() ? kNone : copies[e]; };
  // Whether a segment's edges other than `after` and `before` (the edges at the point asking)
  // include one: at most two of its copies can be those.
  const auto other_copy = [&](uint32_t s, uint32_t after, uint32_t before) {
    uint32_t count = 0;
    for (uint32_t c = first_edge(s); c != kNone && count < 3; c = next_copy(c), ++count)
      if (c != after && c != before) return true;
    return false;
  };

  std::vector<bool> segment_marked(segments.size(), false);
  for (uint32_t i = 0; i < n; ++i) {
    const Point64& p = rings.points[i];
    const uint32_t after = i, before = rings.prev[i];
    grid->Any(p, 0, [&](uint32_t s) {
      const Segment e = segments[s];
      // The point's own edges touch nothing by ending there.
      if (p == e.a || p == e.b ? !other_copy(s, after, before) : !OnSegment(p, e)) return false;
      if (!segment_marked[s])
        for (uint32_t c = first_edge(s); c != kNone; c = next_copy(c)) touching[c] = true;
      segment_marked[s] = true;
      touching[after] = touching[before] = true;
      return false;
    });
  }
}

int Orientation(const Point64& a, const Point64& b, const Point64& c) {
  const WidePoint wa(a);
  const Wide v = (WidePoint(b) - wa).Cross(WidePoint(c) - wa);
  return (v > 0) - (v < 0);
}

bool InBox(const Point64& p, const Point64& a, const Point64& b) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether two closed segments have a point in common.
bool SegmentsMeet(const Segment& s, const Segment& t) {
  const int o1 = Orientation(s.a, s.b, t.a), o2 = Orientation(s.a, s.b, t.b);
  const int o3 = Orientation(t.a, t.b, s.a), o4 = Orientation(t.a, t.b, s.b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && InBox(t.a, s.a, s.b)) || (o2 == 0 && InBox(t.b, s.a, s.b)) || (o3 == 0 && InBox(s.a, t.a, t.b)) ||
         (o4 == 0 && InBox(s.b, t.a, t.b));
}

// Whether edge e and the edge after it run back along each other from their common vertex.
bool TurnsBack(const FlatRings& rings, uint32_t e) {
  const Point64& u = rings.points[e];
  const Point64& v = rings.points[rings.next[e]];
  const Point64& w = rings.points[rings.next[rings.next[e]]];
  if (Orientation(u, v, w) != 0) return false;
  return (WidePoint(u) - WidePoint(v)).Dot(WidePoint(w) - WidePoint(v)) > 0;
}

// Whether two edges meet anywhere but at the vertex where one follows the other.
bool EdgesMeet(const FlatRings& rings, uint32_t e, uint32_t f) {
  if (rings.next[e] == f && rings.next[f] == e) return true;  // a closed ring of two points
  if (rings.next[e] == f) return TurnsBack(rings, e);
  if (rings.next[f] == e) return TurnsBack(rings, f);
  return SegmentsMeet(rings.EdgeAt(e), rings.EdgeAt(f));
}

// Whether two chains meet (anywhere but between consecutive edges at their common vertex):
// their edges are walked together along the x both span.
bool ChainsMeet(const Chains& runs, const Chain& a, const Chain& b) {
  // Along a falling chain the edges run towards smaller x: its k-th edge from the left is
  // count - 1 - k.
  const auto edge = [](const Chain& c, uint32_t k) { return c.rising ? c.first + k : c.first + c.count - 1 - k; };
  const auto left_x = [&](const Chain& c, uint32_t k) {
    const int64_t x = runs.RisingX(c, c.rising ? k : c.count - k);
    return c.rising ? x : -x;
  };
  const auto right_x = [&](const Chain& c, uint32_t k) {
    const int64_t x = runs.RisingX(c, c.rising ? k + 1 : c.count - 1 - k);
    return c.rising ? x : -x;
  };
  uint32_t j0 = 0;
  for (uint32_t i = 0; i < a.count; ++i) {
    const int64_t lo = left_x(a, i), hi = right_x(a, i);
    while (j0 < b.count && right_x(b, j0) < lo) ++j0;
    for (uint32_t j = j0; j < b.count && left_x(b, j) <= hi; ++j)
      if (EdgesMeet(runs.rings, edge(a, i), edge(b, j))) return true;
  }
  return false;
}

// Whether any two edges meet but where one ends and the next begins.
bool RingsMeet(const FlatRings& rings, const Chains& runs) {
  // Within a chain only vertical edges share x: meeting there, they turn back.
  for (const Chain& c : runs.chains)
    for (uint32_t k = 0; k + 1 < c.count; ++k)
      if (TurnsBack(rings, c.first + k)) return true;
  for (const Chain& c : runs.chains)
    if (rings.closed && c.count == rings.starts[c.ring + 1] - rings.starts[c.ring] && TurnsBack(rings, c.first + c.count - 1))
      return true;
  if (runs.chains.empty()) return false;
  const GridOf<ChainBoxes> grid(runs.boxes);
  // Crowded cells: many paths pass one place. Taken as meeting: the caller then uses the library.
  if (grid.LargestSlot() > 64) return true;
  std::vector<uint32_t> seen(runs.chains.size(), kNone);
  for (uint32_t c = 0; c < runs.chains.size(); ++c) {
    const Segment& box = runs.boxes.boxes[c];
    const bool meet = grid.AnyInBox(box.a, box.b, [&](uint32_t d) {
      if (d <= c || seen[d] == c) return false;
      seen[d] = c;
      const Segment& other = runs.boxes.boxes[d];
      if (other.b.x < box.a.x || other.a.x > box.b.x || other.b.y < box.a.y || other.a.y > box.b.y) return false;
      return ChainsMeet(runs, runs.chains[c], runs.chains[d]);
    });
    if (meet) return true;
  }
  return false;
}

// Winding numbers of the rings at points off them, counted along an upward ray through chains
// in buckets over x.
class ChainColumns {
 public:
  explicit ChainColumns(const Chains& runs) : runs_(runs) {
    const std::vector<Segment>& boxes = runs.boxes.boxes;
    if (boxes.empty()) return;
    int64_t lo = boxes[0].a.x, hi = boxes[0].b.x;
    for (const Segment& b : boxes) lo = std::min(lo, b.a.x), hi = std::max(hi, b.b.x);
    lo_ = lo;
    const size_t wanted = std::clamp<size_t>(static_cast<size_t>(2 * std::sqrt(static_cast<double>(boxes.size()))), 1, 4096);
    width_ = std::max<Wide>(1, (static_cast<Wide>(hi) - lo) / static_cast<Wide>(wanted) + 1);
    buckets_.resize(static_cast<size_t>((static_cast<Wide>(hi) - lo) / width_) + 1);
    for (uint32_t c = 0; c < boxes.size(); ++c)
      for (size_t b = Bucket(boxes[c].a.x), last = Bucket(boxes[c].b.x); b <= last; ++b) buckets_[b].push_back(c);
  }

  // Windings of the rings of a and of b at p, leaving out ring `skip`; p lies on no other ring.
  // Each ring counts `weights[ring]` times (once when there are none).
  std::pair<int, int> WindingsAt(const Point64& p, uint32_t skip, const std::vector<int>& weights) const {
    std::pair<int, int> windings{0, 0};
    if (buckets_.empty() || p.x < lo_) return windings;
    const size_t b = Bucket(p.x);
    if (b >= buckets_.size()) return windings;
    const FlatRings& rings = runs_.rings;
    for (uint32_t c : buckets_[b]) {
      const Chain& chain = runs_.chains[c];
      const Segment& box = runs_.boxes.boxes[c];
      if (chain.ring == skip || p.x < box.a.x || p.x >= box.b.x || box.b.y <= p.y) continue;
      // The edge whose half-open stretch of x, [left, right), holds p.x.
      const int64_t px = chain.rising ? p.x : -p.x;
      uint32_t k = runs_.FirstReaching(chain, chain.rising ? px + 1 : px);
      const int64_t from = runs_.RisingX(chain, k), to = runs_.RisingX(chain, k + 1);
      if (chain.rising ? !(from <= px && px < to) : !(from < px && px <= to)) continue;
      const Segment e = rings.EdgeAt(chain.first + k);
      const bool rightward = e.a.x < e.b.x;
      const Point64& l = rightward ? e.a : e.b;
      const Point64& r = rightward ? e.b : e.a;
      if (Orientation(l, r, p) >= 0) continue;  // not below the edge
      // Above a point, a leftward edge adds one (the top of a counter-clockwise ring).
      const int weight = weights.empty() ? 1 : weights[chain.ring];
      (chain.ring >= rings.first_of_b ? windings.second : windings.first) += rightward ? -weight : weight;
    }
    return windings;
  }

 private:
  size_t Bucket(int64_t x) const { return static_cast<size_t>((static_cast<Wide>(x) - lo_) / width_); }

  const Chains& runs_;
  int64_t lo_ = 0;
  Wide width_ = 1;
  std::vector<std::vector<uint32_t>> buckets_;
};

// +1 for a counter-clockwise ring, -1 for a clockwise one, read at its lowest vertex (which a
// ring that meets nothing does not pass straight through).
int RingOrientation(const FlatRings& rings, uint32_t r) {
  uint32_t best = rings.starts[r];
  for (uint32_t i = best + 1; i < rings.starts[r + 1]; ++i) {
    const Point64 &p = rings.points[i], &q = rings.points[best];
    if (p.y < q.y || (p.y == q.y && p.x < q.x)) best = i;
  }
  return Orientation(rings.points[rings.prev[best]], rings.points[best], rings.points[rings.next[best]]);
}

bool Fills(FillRule rule, int winding) {
  switch (rule) {
    case FillRule::EvenOdd: return winding % 2 != 0;
    case FillRule::NonZero: return winding != 0;
    case FillRule::Positive: return winding > 0;
    case FillRule::Negative: return winding < 0;
  }
  return false;
}

bool Combined(ClipType type, bool subject, bool clip) {
  switch (type) {
    case ClipType::Intersection: return subject && clip;
    case ClipType::Union: return subject || clip;
    case ClipType::Difference: return subject && !clip;
  }
  return false;
}

}  // namespace

std::vector<Segment> TouchingEdges(const Paths64& a, const Paths64* b) {
  const FlatRings rings(a, b);
  const uint32_t n = static_cast<uint32_t>(rings.points.size());
  if (n == 0) return {};
  std::vector<bool> touching(n, false);
  if (!MarkAlongChains(rings, touching)) MarkAlongEdges(rings, touching);
  // Copies of a touching edge come out once.
  std::vector<Segment> result;
  for (uint32_t i = 0; i < n; ++i)
    if (touching[i]) result.push_back(rings.EdgeAt(i));
  if (result.size() > 1) {
    const auto key = [](const Segment& e) {
      const bool ordered = std::tie(e.a.x, e.a.y) < std::tie(e.b.x, e.b.y);
      const Point64 &lo = ordered ? e.a : e.b, &hi = ordered ? e.b : e.a;
      return std::tie(lo.x, lo.y, hi.x, hi.y);
    };
    std::sort(result.begin(), result.end(), [&](const Segment& u, const Segment& v) { return key(u) < key(v); });
    result.erase(std::unique(result.begin(), result.end(), [&](const Segment& u, const Segment& v) { return key(u) == key(v); }),
                 result.end());
  }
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

Touches PutTouchesIntoEdges(Paths64& rings) {
  const FlatRings flat(rings, nullptr);
  Touches touches;
  std::vector<std::pair<uint32_t, uint32_t>> inserts;  // edge, vertex lying inside it
  const auto contact = [&](uint32_t i, uint32_t e) {
    touches.any = true;
    const Segment edge = flat.EdgeAt(e);
    const Point64& p = flat.points[i];
    const Point64& after = flat.points[flat.next[i]];
    const Point64& before = flat.points[flat.prev[i]];
    if (p == edge.a || p == edge.b) {
      // An edge of the vertex's ring the other way round.
      if ((p == edge.b && edge.a == after) || (p == edge.a && edge.b == before)) touches.along = true;
      return;
    }
    inserts.emplace_back(e, i);
    // Once split there, the edge may run along one of the vertex's.
    if (Orientation(edge.a, edge.b, after) == 0 || Orientation(edge.a, edge.b, before) == 0) touches.along = true;
  };
  if (!ForEachContactAlongChains(flat, contact)) ForEachContactAlongEdges(flat, contact);
  if (!touches.any) return touches;
  // Along each edge by the distance from its start.
  const auto along = [&](const std::pair<uint32_t, uint32_t>& c) {
    const Segment edge = flat.EdgeAt(c.first);
    return (WidePoint(flat.points[c.second]) - WidePoint(edge.a)).Dot(WidePoint(edge.b) - WidePoint(edge.a));
  };
  std::sort(inserts.begin(), inserts.end(), [&](const auto& u, const auto& v) {
    return u.first != v.first ? u.first < v.first : along(u) < along(v);
  });
  // Only the rings with vertices to put in are built again.
  for (size_t k = 0; k < inserts.size();) {
    const uint32_t r = static_cast<uint32_t>(std::upper_bound(flat.starts.begin(), flat.starts.end(), inserts[k].first) - flat.starts.begin()) - 1;
    Path64 ring;
    ring.reserve(flat.starts[r + 1] - flat.starts[r] + 4);
    for (uint32_t i = flat.starts[r]; i < flat.starts[r + 1]; ++i) {
      ring.push_back(flat.points[i]);
      for (; k < inserts.size() && inserts[k].first == i; ++k)
        if (ring.back() != flat.points[inserts[k].second]) ring.push_back(flat.points[inserts[k].second]);
    }
    rings[flat.source[r]] = std::move(ring);
  }
  return touches;
}

void SplitWhereRingsTouchThemselves(Paths64& rings) {
  Paths64 result;
  result.reserve(rings.size());
  std::vector<uint32_t> order, group, stack, on_stack;
  for (Path64& ring : rings) {
    const uint32_t n = static_cast<uint32_t>(ring.size());
    // Each point the ring passes more than once gets a group.
    order.resize(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return std::tie(ring[a].x, ring[a].y) < std::tie(ring[b].x, ring[b].y);
    });
    group.assign(n, kNone);
    uint32_t groups = 0;
    for (uint32_t k = 1; k < n; ++k)
      if (ring[order[k]] == ring[order[k - 1]]) {
        if (group[order[k - 1]] == kNone) group[order[k - 1]] = groups++;
        group[order[k]] = group[order[k - 1]];
      }
    if (groups == 0) {
      result.push_back(std::move(ring));
      continue;
    }
    // Walking the ring, a point met again closes the loop since it was last met: that loop
    // is a ring of its own, and the walk goes on from the point.
    stack.clear();
    on_stack.assign(groups, kNone);
    const auto emit = [&](size_t from) {
      Path64& out = result.emplace_back();
      out.reserve(stack.size() - from);
      for (size_t k = from; k < stack.size(); ++k) out.push_back(ring[stack[k]]);
    };
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t g = group[i];
      if (g != kNone && on_stack[g] != kNone) {
        const uint32_t from = on_stack[g];
        emit(from);
        for (size_t k = from + 1; k < stack.size(); ++k)
          if (group[stack[k]] != kNone) on_stack[group[stack[k]]] = kNone;
        stack.resize(from + 1);
        continue;
      }
      if (g != kNone) on_stack[g] = static_cast<uint32_t>(stack.size());
      stack.push_back(i);
    }
    emit(0);
  }
  rings = std::move(result);
}

bool PolylinesApart(const Paths64& paths) {
  const FlatRings lines(paths, nullptr, false);
  return !RingsMeet(lines, Chains(lines));
}

namespace {

// The paths of a set that are copies of another (the same points in the same cyclic order, either
// way round) as their first: per path, how many times the first of its copies counts (those the
// same way round once, those the other way against), and 0 for the other copies. Empty when no
// path has a copy. A path through one of its points twice is nobody's copy.
std::vector<int> CopyWeights(const Paths64& paths) {
  struct Signature {
    size_t count;
    Point64 lowest;
    uint64_t sum;
    uint32_t path;
  };
  const auto cleaned = [](const Path64& path) {
    Path64 ring;
    for (const Point64& p : path)
      if (ring.empty() || ring.back() != p) ring.push_back(p);
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    return ring;
  };
  std::vector<Signature> signatures;
  signatures.reserve(paths.size());
  for (uint32_t i = 0; i < paths.size(); ++i) {
    const Path64& path = paths[i];
    if (path.empty()) continue;
    Signature sig{0, path[0], 0, i};
    for (size_t k = 0; k < path.size(); ++k) {
      const Point64& p = path[k];
      if (k > 0 && p == path[k - 1]) continue;
      if (k + 1 == path.size() && k > 0 && p == path[0]) continue;
      ++sig.count;
      if (std::tie(p.x, p.y) < std::tie(sig.lowest.x, sig.lowest.y)) sig.lowest = p;
      sig.sum += static_cast<uint64_t>(p.x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(p.y) * 0xC2B2AE3D27D4EB4Full;
    }
    signatures.push_back(sig);
  }
  const auto key = [](const Signature& g) { return std::tie(g.count, g.lowest.x, g.lowest.y, g.sum); };
  std::sort(signatures.begin(), signatures.end(), [&](const Signature& a, const Signature& b) {
    return key(a) < key(b) || (key(a) == key(b) && a.path < b.path);
  });
  std::vector<int> weights;
  for (size_t i = 0, j; i < signatures.size(); i = j) {
    for (j = i + 1; j < signatures.size() && key(signatures[j]) == key(signatures[i]); ++j) {}
    if (j - i < 2) continue;
    if (weights.empty()) weights.assign(paths.size(), 1);
    // Each path from its lowest point, forwards and backwards.
    struct Walk {
      Path64 forward, backward;
      bool usable;
      uint32_t path;
    };
    std::vector<Walk> walks;
    for (size_t m = i; m < j; ++m) {
      const Path64 ring = cleaned(paths[signatures[m].path]);
      const size_t n = ring.size();
      const size_t at = static_cast<size_t>(std::find(ring.begin(), ring.end(), signatures[m].lowest) - ring.begin());
      Walk walk{{}, {}, std::count(ring.begin(), ring.end(), signatures[m].lowest) == 1, signatures[m].path};
      for (size_t k = 0; k < n; ++k) {
        walk.forward.push_back(ring[(at + k) % n]);
        walk.backward.push_back(ring[(at + n - k) % n]);
      }
      walks.push_back(std::move(walk));
    }
    for (size_t m = 0; m < walks.size(); ++m) {
      if (!walks[m].usable || weights[walks[m].path] == 0) continue;
      for (size_t o = m + 1; o < walks.size(); ++o) {
        if (!walks[o].usable || weights[walks[o].path] == 0) continue;
        const int sense = walks[o].forward == walks[m].forward ? 1 : walks[o].forward == walks[m].backward ? -1 : 0;
        if (sense == 0) continue;
        weights[walks[m].path] += sense;
        weights[walks[o].path] = 0;
      }
    }
  }
  return weights;
}

// The paths whose weight is not 0, and each one's weight; all of them, once each, without
// weights.
Paths64 Weighted(const Paths64& paths, const std::vector<int>& weights, std::vector<int>& kept_weights,
                 std::vector<uint32_t>& kept) {
  Paths64 result;
  for (uint32_t i = 0; i < paths.size(); ++i) {
    const int weight = weights.empty() ? 1 : weights[i];
    if (weight == 0) continue;
    result.push_back(paths[i]);
    kept_weights.push_back(weight);
    kept.push_back(i);
  }
  return result;
}

}  // namespace

std::optional<std::vector<PathRole>> RolesOfApartPaths(const Paths64& subjects, const Paths64* clips, ClipType type,
                                                     FillRule rule, bool merge_copies) {
  // Copies of a path go in as one path counted as often as they wind.
  std::vector<int> subject_weights, clip_weights;
  if (merge_copies) {
    subject_weights = CopyWeights(subjects);
    if (clips) clip_weights = CopyWeights(*clips);
  }
  Paths64 own_subjects, own_clips;
  std::vector<int> path_weights;  // per path of the kept subjects, then clips
  std::vector<uint32_t> kept;     // the index of each, among the given subjects, then clips
  const bool weighted = !subject_weights.empty() || !clip_weights.empty();
  if (weighted) {
    own_subjects = Weighted(subjects, subject_weights, path_weights, kept);
    const size_t kept_subjects = kept.size();
    if (clips) own_clips = Weighted(*clips, clip_weights, path_weights, kept);
    for (size_t k = kept_subjects; k < kept.size(); ++k) kept[k] += static_cast<uint32_t>(subjects.size());
  }
  const Paths64& a = weighted ? own_subjects : subjects;
  const Paths64* b = weighted ? (clips ? &own_clips : nullptr) : clips;

  const FlatRings rings(a, b);
  const Chains runs(rings);
  if (RingsMeet(rings, runs)) return std::nullopt;
  std::vector<int> weights;  // per ring
  if (weighted)
    for (uint32_t r = 0; r < rings.RingCount(); ++r) weights.push_back(path_weights[rings.source[r]]);
  std::vector<PathRole> roles(subjects.size() + (clips ? clips->size() : 0), PathRole{false, false});
  const ChainColumns columns(runs);
  for (uint32_t r = 0; r < rings.RingCount(); ++r) {
    const bool clip = r >= rings.first_of_b;
    const int weight = weighted ? weights[r] : 1;
    // The winding of the ring's own layer on its right, outside a counter-clockwise ring and
    // inside a clockwise one; `weight` more on its left.
    const auto [subject, other] =
        rings.RingCount() == 1 ? std::pair<int, int>{0, 0} : columns.WindingsAt(rings.points[rings.starts[r]], r, weights);
    const int own_outside = clip ? other : subject;
    const int cross = clip ? subject : other;
    const int right = RingOrientation(rings, r) > 0 ? own_outside : own_outside - weight;
    const auto filled = [&](int own) {
      return clip ? Combined(type, Fills(rule, cross), Fills(rule, own)) : Combined(type, Fills(rule, own), Fills(rule, cross));
    };
    const bool left_filled = filled(right + weight), right_filled = filled(right);
    roles[weighted ? kept[rings.source[r]] : rings.source[r]] = {left_filled != right_filled, right_filled};
  }
  return roles;
}

std::optional<Paths64> BooleanOfApartPaths(const Paths64& subjects, const Paths64* clips, ClipType type, FillRule rule) {
  const std::optional<std::vector<PathRole>> roles = RolesOfApartPaths(subjects, clips, type, rule, true);
  if (!roles) return std::nullopt;
  const auto straight = [](const Point64& a, const Point64& b, const Point64& c) { return Orientation(a, b, c) == 0; };
  Paths64 result;
  for (size_t i = 0; i < roles->size(); ++i) {
    if (!(*roles)[i].bounds) continue;
    const Path64& path = i < subjects.size() ? subjects[i] : (*clips)[i - subjects.size()];
    // Repeated and collinear vertices left out, as the library leaves them out.
    Path64 ring;
    ring.reserve(path.size());
    for (const Point64& p : path) {
      if (!ring.empty() && ring.back() == p) continue;
      while (ring.size() >= 2 && straight(ring[ring.size() - 2], ring.back(), p)) ring.pop_back();
      ring.push_back(p);
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    size_t start = 0;
    for (bool changed = true; changed && ring.size() - start >= 3;) {
      changed = false;
      if (straight(ring[ring.size() - 2], ring.back(), ring[start])) {
        ring.pop_back();
        changed = true;
      } else if (straight(ring.back(), ring[start], ring[start + 1])) {
        ++start;
        changed = true;
      }
    }
    ring.erase(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start));
    if ((*roles)[i].turned) std::reverse(ring.begin(), ring.end());
    result.push_back(std::move(ring));
  }
  return result;
}

}  // namespace clip::bridge
