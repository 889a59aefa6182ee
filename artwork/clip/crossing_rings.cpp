#include "artwork/clip/crossing_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace clip::bridge {
namespace {

struct Edge {
  Point64 from, to;
};

// An edge at a crossing, by the direction in which it leaves the crossing point.
struct Spoke {
  double angle;  // a pseudo-angle from 0 to 4, rising with the angle counter-clockwise from +x
  size_t edge;
  bool incoming;
  bool below;  // its other end has the larger y: the sweep meets it before the crossing
  Point64 other;  // its other end
};

// Rises with the angle of d counter-clockwise from +x, as atan2 does, from 0 to 4.
double PseudoAngle(const PointD& d) {
  const double t = d.y / (std::fabs(d.x) + std::fabs(d.y));
  return d.x >= 0 ? (d.y >= 0 ? t : 4 + t) : 2 - t;
}

// Where the operands pass through the crossings: each passage a pair of directions along which
// a path arrives at the point and leaves it (the ends of an edge the point lies inside, or the
// neighbours of a vertex at the point). A ring that comes in along an operand's edge goes on
// along the same path where it can, as a sweep carries one edge on through a point it merely
// touches.
class Passages {
 public:
  Passages(const std::vector<const Paths64*>& inputs, std::vector<Point64> points) : points_(std::move(points)) {
    std::sort(points_.begin(), points_.end(), [](const Point64& a, const Point64& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    if (points_.empty()) return;
    BuildGrid();
    for (const Paths64* paths : inputs)
      for (const Path64& path : *paths) Add(path);
    std::sort(passages_.begin(), passages_.end(), [](const Passage& a, const Passage& b) { return std::tie(a.at.x, a.at.y) < std::tie(b.at.x, b.at.y); });
  }

  // The outgoing spoke the ring coming in along `in` goes on to along the operand it came by,
  // or nothing when no operand tells or they tell differently.
  std::optional<size_t> After(const Point64& at, const Spoke& in, std::span<const Spoke> spokes) const {
    auto it = std::lower_bound(passages_.begin(), passages_.end(), at, [](const Passage& p, const Point64& q) { return std::tie(p.at.x, p.at.y) < std::tie(q.x, q.y); });
    const auto first = it;
    auto last = it;
    while (last != passages_.end() && last->at == at) ++last;
    // The sweep ends the paths that turn back below the point (both neighbours of larger y)
    // before it runs along the horizontal edges there; those take every other edge they meet
    // across.
    const auto horizontal = [&](const Passage& p) { return p.towards[0].y == at.y || p.towards[1].y == at.y; };
    const auto through = [&](const Passage& p) { return (p.towards[0].y > at.y) != (p.towards[1].y > at.y) && !horizontal(p); };
    const auto begins = [&](const Passage& p) { return p.towards[0].y < at.y && p.towards[1].y < at.y; };
    const auto straight = [&](const Passage& p) {
      return p.towards[0].y == at.y && p.towards[1].y == at.y && (p.towards[0].x < at.x) != (p.towards[1].x < at.x);
    };
    const bool straight_level = std::any_of(first, last, straight);
    const bool late_level = std::any_of(first, last, [](const Passage& p) { return p.run == Run::kLate; });
    const bool any_through = std::any_of(first, last, through);
    const bool any_begins = std::any_of(first, last, begins);
    // Which passages carry: a path ending there (both neighbours of larger y) always, as the
    // sweep ends it first; one going on through the point only where no horizontal run lies
    // there; one beginning there unless a run beginning there too is swept after it; a run
    // straight through the point unless an edge it is swept across is there.
    const auto carries = [&](const Passage& p) {
      if (p.towards[0].y > at.y && p.towards[1].y > at.y) return true;
      if (through(p)) return !straight_level;
      if (begins(p)) return !late_level;
      if (straight(p))
        return !any_through && !(p.run == Run::kLate && any_begins);
      return false;
    };
    // A path turning back at the point around another one there: the sweep takes the inner
    // one's edges across the outer one's, which swaps what they carry.
    for (auto p = first; p != last; ++p)
      for (auto q = first; q != last; ++q)
        if (p != q && Holds(at, *p, *q)) return std::nullopt;
    // Two edges running along each other from the point leave the pairing open.
    for (size_t m = 0; m < spokes.size(); ++m)
      for (size_t k = m + 1; k < spokes.size(); ++k)
        if (Along(at, spokes[m].other, spokes[k].other) && Along(at, spokes[k].other, spokes[m].other)) return std::nullopt;
    std::optional<size_t> found;
    for (; it != last; ++it)
      for (int side = 0; side < 2; ++side) {
        if (!carries(*it)) continue;
        if (!Along(at, it->towards[side], in.other)) continue;
        // Another path crossing this one at the point swaps what the edges carry there.
        if (std::any_of(first, last, [&](const Passage& other) { return Cross(at, *it, other); })) return std::nullopt;
        for (size_t m = 0; m < spokes.size(); ++m) {
          if (spokes[m].incoming || !Along(at, it->towards[!side], spokes[m].other)) continue;
          if (found && *found != m) return std::nullopt;
          found = m;
        }
      }
    return found;
  }

 private:
  // Where the sweep meets a horizontal run of a path: before the ends of other paths there
  // (the path comes from below and goes on up, or ends there), or after them (it begins there,
  // both its ends going up).
  enum class Run { kNone, kEarly, kLate };
  struct Passage {
    Point64 at;
    Point64 towards[2];
    Run run = Run::kNone;
  };
  std::vector<Point64> points_;  // the crossings, in x, y order
  // The crossings by square cells of a grid over them, about one to a cell, so that a long
  // operand edge looks only at those near it.
  int64_t left_ = 0, top_ = 0, cell_ = 1;
  size_t columns_ = 1, rows_ = 1;
  std::vector<uint32_t> cell_start_, in_cell_;

  size_t Column(int64_t x) const { return static_cast<size_t>(std::clamp<int64_t>((x - left_) / cell_, 0, static_cast<int64_t>(columns_) - 1)); }
  size_t Row(int64_t y) const { return static_cast<size_t>(std::clamp<int64_t>((y - top_) / cell_, 0, static_cast<int64_t>(rows_) - 1)); }

  void BuildGrid() {
    int64_t right = points_.front().x, bottom = points_.front().y;
    left_ = right, top_ = bottom;
    for (const Point64& p : points_) {
      left_ = std::min(left_, p.x), right = std::max(right, p.x);
      top_ = std::min(top_, p.y), bottom = std::max(bottom, p.y);
    }
    const double width = static_cast<double>(right - left_) + 1, height = static_cast<double>(bottom - top_) + 1;
    const double side = std::max({1.0, std::sqrt(width * height / static_cast<double>(points_.size())), std::max(width, height) / 4096});
    cell_ = static_cast<int64_t>(std::ceil(side));
    columns_ = static_cast<size_t>((right - left_) / cell_ + 1);
    rows_ = static_cast<size_t>((bottom - top_) / cell_ + 1);
    cell_start_.assign(columns_ * rows_ + 1, 0);
    for (const Point64& p : points_) ++cell_start_[Row(p.y) * columns_ + Column(p.x) + 1];
    for (size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
    in_cell_.resize(points_.size());
    std::vector<uint32_t> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (uint32_t i = 0; i < points_.size(); ++i) in_cell_[fill[Row(points_[i].y) * columns_ + Column(points_[i].x)]++] = i;
  }

  // Calls f with every crossing in the cells the edge from a to b passes through.
  template <typename F>
  void NearEdge(const Point64& a, const Point64& b, F&& f) const {
    const int64_t lo_y = std::min(a.y, b.y), hi_y = std::max(a.y, b.y);
    if (hi_y < top_ || lo_y > top_ + static_cast<int64_t>(rows_) * cell_) return;
    for (size_t r = Row(lo_y), last_row = Row(hi_y); r <= last_row; ++r) {
      // The edge's x over the band of this row.
      const int64_t band_lo = std::max(lo_y, top_ + static_cast<int64_t>(r) * cell_);
      const int64_t band_hi = std::min(hi_y, top_ + static_cast<int64_t>(r + 1) * cell_);
      int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      if (a.y != b.y) {
        const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
        const double xa = a.x + (band_lo - a.y) * slope, xb = a.x + (band_hi - a.y) * slope;
        x0 = std::max(x0, static_cast<int64_t>(std::floor(std::min(xa, xb))) - 1);
        x1 = std::min(x1, static_cast<int64_t>(std::ceil(std::max(xa, xb))) + 1);
      }
      for (size_t c = Column(x0), last_column = Column(x1); c <= last_column; ++c)
        for (uint32_t k = cell_start_[r * columns_ + c]; k < cell_start_[r * columns_ + c + 1]; ++k) f(points_[in_cell_[k]]);
    }
  }
  std::vector<Passage> passages_;

  // Whether b passes through a at their point from one side of a to the other.
  static bool Cross(const Point64& at, const Passage& a, const Passage& b) {
    const auto angle = [&](const Point64& p) { return PseudoAngle(PointD(p - at)); };
    double a0 = angle(a.towards[0]), a1 = angle(a.towards[1]);
    if (a0 > a1) std::swap(a0, a1);
    const auto side = [&](const Point64& p) {
      const double t = angle(p);
      return t == a0 || t == a1 ? 0 : (t > a0 && t < a1 ? 1 : -1);
    };
    return side(b.towards[0]) * side(b.towards[1]) < 0;
  }

  // Whether a turns back at the point (both its neighbours on one side of the point's
  // horizontal) with one of b's directions strictly between its own, on the side they go to.
  static bool Holds(const Point64& at, const Passage& a, const Passage& b) {
    const int64_t dy0 = a.towards[0].y - at.y, dy1 = a.towards[1].y - at.y;
    if (dy0 == 0 || dy1 == 0 || (dy0 > 0) != (dy1 > 0)) return false;
    const auto angle = [&](const Point64& p) { return PseudoAngle(PointD(p - at)); };
    double a0 = angle(a.towards[0]), a1 = angle(a.towards[1]);
    if (a0 > a1) std::swap(a0, a1);
    // Both directions lie in one half turn (0 to 2 below the point, 2 to 4 above it), so the
    // side they go to is the angle between them.
    for (const Point64& p : b.towards) {
      const double t = angle(p);
      if (a0 < t && t < a1) return true;
    }
    return false;
  }

  // Whether `end` lies on the ray from `at` through `towards`, within the unit a result's rounded
  // vertex may lie off the edge it follows.
  static bool Along(const Point64& at, const Point64& towards, const Point64& end) {
    const PointD ray(towards - at), d(end - at);
    const double cross = ray.Cross(d);
    return ray.Dot(d) > 0 && cross * cross <= ray.LengthSquared();
  }

  void Add(const Path64& path) {
    const size_t n = path.size();
    if (n < 2) return;
    using Wide = __int128;
    for (size_t i = 0; i < n; ++i) {
      const Point64& a = path[i];
      const Point64& b = path[(i + 1) % n];
      if (a == b) continue;
      NearEdge(a, b, [&](const Point64& p) {
        if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y) || p == b) return;
        if (static_cast<Wide>(b.x - a.x) * (p.y - a.y) != static_cast<Wide>(b.y - a.y) * (p.x - a.x)) return;
        if (p != a) {
          passages_.push_back({p, {a, b}, a.y == b.y ? RunAt(path, i) : Run::kNone});
          return;
        }
        // At a vertex: from the last distinct point before it to the next one after it.
        size_t before = (i + n - 1) % n;
        while (before != i && path[before] == a) before = (before + n - 1) % n;
        if (before != i) passages_.push_back({p, {path[before], b}, path[before].y == a.y && a.y == b.y ? RunAt(path, i) : Run::kNone});
      });
    }
  }

  // How the sweep meets the horizontal run holding edge i of the path, from the heights the
  // path comes from and goes to.
  static Run RunAt(const Path64& path, size_t i) {
    const size_t n = path.size();
    const int64_t y = path[i].y;
    size_t before = i, after = (i + 1) % n;
    for (size_t k = 0; k < n && path[before].y == y; ++k) before = (before + n - 1) % n;
    for (size_t k = 0; k < n && path[after].y == y; ++k) after = (after + 1) % n;
    if (path[before].y == y) return Run::kEarly;  // flat: no sweep crosses it
    return path[before].y < y && path[after].y < y ? Run::kLate : Run::kEarly;
  }
};

// The inputs' horizontal edges, each with the way the sweep runs along it: from the end where
// its path arrives from below (larger y) or, where the path arrives from above, from the other
// end, as a bound climbing from its lowest point takes the edge. A horizontal spoke of a crossing
// that points back to where the sweep along its edge began counts as met before the crossing.
class Horizontals {
 public:
  explicit Horizontals(const std::vector<const Paths64*>& inputs) {
    for (const Paths64* paths : inputs)
      for (const Path64& path : *paths) Add(path);
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return std::tie(a.y, a.left) < std::tie(b.y, b.left); });
  }

  // Whether the spoke from `at` along its horizontal edge, towards the larger x if `rightwards`,
  // runs back to where the sweep along that edge began.
  bool PointsToStart(const Point64& at, bool rightwards) const {
    auto it = std::lower_bound(runs_.begin(), runs_.end(), at.y, [](const Run& r, int64_t y) { return r.y < y; });
    for (; it != runs_.end() && it->y == at.y && it->left <= at.x; ++it) {
      const bool covers = rightwards ? at.x < it->right : it->left < at.x;
      if (covers && it->right >= at.x) return it->rightwards != rightwards;
    }
    return false;
  }

 private:
  struct Run {
    int64_t y, left, right;
    bool rightwards;  // the sweep runs along it towards the larger x
  };
  std::vector<Run> runs_;

  void Add(const Path64& path) {
    const size_t n = path.size();
    if (n < 3) return;
    // Start after an edge that changes height, so that every horizontal run is reached from
    // the vertex before it; a flat path has none, and no sweep crosses it.
    size_t start = 0;
    while (start < n && path[start].y == path[(start + 1) % n].y) ++start;
    if (start == n) return;
    bool from_below = false;
    for (size_t step = 1; step <= n; ++step) {
      const size_t i = (start + step) % n;
      const Point64& before = path[(i + n - 1) % n];
      const Point64& a = path[i];
      const Point64& b = path[(i + 1) % n];
      if (before.y != a.y) from_below = before.y > a.y;
      if (a.y != b.y || a.x == b.x) continue;
      runs_.push_back({a.y, std::min(a.x, b.x), std::max(a.x, b.x), from_below == (b.x > a.x)});
    }
  }
};



class Rings {
 public:
  explicit Rings(const Paths64& rings) {
    for (const Path64& ring : rings) {
      const size_t first = edges_.size();
      for (size_t i = 0; i < ring.size(); ++i) {
        edges_.push_back({ring[i], ring[(i + 1) % ring.size()]});
        next_.push_back(first + (i + 1) % ring.size());
        ring_.push_back(joins_.size());
      }
      joins_.push_back(joins_.size());
    }
    prev_.resize(next_.size());
    for (size_t e = 0; e < next_.size(); ++e) prev_[next_[e]] = e;
    starts_.reserve(edges_.size());
    for (size_t e = 0; e < edges_.size(); ++e) starts_.push_back({edges_[e].from, e});
    std::sort(starts_.begin(), starts_.end(), [](const auto& a, const auto& b) {
      return a.first.x < b.first.x || (a.first.x == b.first.x && (a.first.y < b.first.y || (a.first.y == b.first.y && a.second < b.second)));
    });
    group_.resize(edges_.size());
    for (size_t i = 0, j; i < starts_.size(); i = j) {
      for (j = i; j < starts_.size() && starts_[j].first == starts_[i].first; ++j) group_[starts_[j].second] = i;
    }
  }

  // The points with exactly two edges in and two out, alternating around them, from the
  // largest y down (then by x), with their edges in counter-clockwise order. Every point has
  // as many edges in as out, so the edges leaving it tell how many meet there.
  std::vector<std::array<Spoke, 4>> Crossings(const Horizontals& horizontals) const {
    std::vector<std::pair<Point64, size_t>> kept;
    if (!removed_.empty()) {
      kept.reserve(starts_.size());
      for (const auto& start : starts_)
        if (!removed_[start.second]) kept.push_back(start);
    }
    const std::vector<std::pair<Point64, size_t>>& starts = removed_.empty() ? starts_ : kept;
    std::vector<std::array<Spoke, 4>> crossings;
    for (size_t i = 0, j; i < starts.size(); i = j) {
      for (j = i; j < starts.size() && starts[j].first == starts[i].first; ++j) {}
      if (j - i != 2) continue;
      const Point64& at = starts[i].first;
      std::array<Spoke, 4> spokes;
      const size_t edges[4] = {starts[i].second, starts[i + 1].second, prev_[starts[i].second], prev_[starts[i + 1].second]};
      for (size_t m = 0; m < 4; ++m) {
        const bool incoming = m >= 2;
        const Point64& other = incoming ? edges_[edges[m]].from : edges_[edges[m]].to;
        const bool below = other.y == at.y ? horizontals.PointsToStart(at, other.x > at.x) : other.y > at.y;
        const PointD d(other - at);
        spokes[m] = {PseudoAngle(d), edges[m], incoming, below, other};
      }
      std::sort(spokes.begin(), spokes.end(), [](const Spoke& a, const Spoke& b) { return a.angle < b.angle; });
      if (spokes[0].incoming == spokes[1].incoming || spokes[1].incoming == spokes[2].incoming) continue;
      crossings.push_back(spokes);
    }
    // Sorted by their points, through an order of indices.
    std::vector<std::pair<Point64, size_t>> order(crossings.size());
    for (size_t i = 0; i < crossings.size(); ++i) order[i] = {At(crossings[i]), i};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.first.y > b.first.y || (a.first.y == b.first.y && a.first.x < b.first.x);
    });
    std::vector<std::array<Spoke, 4>> sorted(crossings.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = crossings[order[i].second];
    return sorted;
  }

  // The point of a crossing.
  const Point64& At(const std::array<Spoke, 4>& spokes) const {
    const Edge& e = edges_[spokes[0].edge];
    return spokes[0].incoming ? e.to : e.from;
  }

  // Joins the rings on the two sides of every edge that two rings run along both ways: both
  // edges go, and each ring carries on into the other. A ring running along itself is left so.
  // Both ends of such an edge have edges of two rings leaving them, so only points where more
  // than one edge starts are looked at, and the edges between two of them, in the order of
  // their index.
  bool JoinAlongSharedEdges() {
    removed_.assign(edges_.size(), false);
    const auto lower_x_y = [](const Point64& a, const Point64& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    // The edges starting at the point where edge e starts.
    const auto group_of = [&](size_t e) {
      const size_t lo = group_[e];
      size_t hi = lo;
      while (hi < starts_.size() && starts_[hi].first == starts_[lo].first) ++hi;
      return std::make_pair(lo, hi);
    };
    bool joined = false;
    std::vector<size_t> along, done;
    for (size_t i = 0, j; i < starts_.size(); i = j) {
      for (j = i; j < starts_.size() && starts_[j].first == starts_[i].first; ++j) {}
      if (j - i < 2) continue;
      const Point64& u = starts_[i].first;
      done.clear();
      for (size_t k = i; k < j; ++k) {
        const size_t edge = starts_[k].second;
        const Point64& v = edges_[edge].to;
        // Each edge between u and v once, from its lower end.
        if (!lower_x_y(u, v) || std::find_if(done.begin(), done.end(), [&](size_t d) { return edges_[d].to == v; }) != done.end())
          continue;
        done.push_back(edge);
        // The edge after this one in its ring starts at v.
        const auto [lo, hi] = group_of(next_[edge]);
        if (hi - lo < 2) continue;
        along.clear();
        for (size_t m = i; m < j; ++m)
          if (edges_[starts_[m].second].to == v) along.push_back(starts_[m].second);
        const size_t forward = along.size();
        for (size_t m = lo; m < hi; ++m)
          if (edges_[starts_[m].second].to == u) along.push_back(starts_[m].second);
        if (along.size() == forward) continue;
        std::sort(along.begin(), along.end());
        for (size_t m = 0; m < along.size(); ++m)
          for (size_t o = m + 1; o < along.size(); ++o) {
            const size_t e = along[m], f = along[o];
            // Both ways along the edge, from two rings: within one ring they would part it in two.
            if (removed_[e] || removed_[f] || edges_[e].from != edges_[f].to || Root(ring_[e]) == Root(ring_[f])) continue;
            const size_t pe = prev_[e], ne = next_[e], pf = prev_[f], nf = next_[f];
            joins_[Root(ring_[e])] = Root(ring_[f]);
            next_[pe] = nf, prev_[nf] = pe;
            next_[pf] = ne, prev_[ne] = pf;
            removed_[e] = removed_[f] = true;
            joined = true;
          }
      }
    }
    return joined;
  }

  // Pairs the edges at a crossing so that the ring turns round a filled wedge, or round an
  // unfilled one. The filled side of an edge is on its left: counter-clockwise from an
  // outgoing edge to the next (incoming) one is filled.
  void Pair(const std::array<Spoke, 4>& spokes, bool round_filled) {
    for (size_t m = 0; m < 4; ++m) {
      if (!spokes[m].incoming) continue;
      const Spoke& out = spokes[round_filled ? (m + 3) % 4 : (m + 1) % 4];
      next_[spokes[m].edge] = out.edge;
      prev_[out.edge] = spokes[m].edge;
    }
  }

  // Whether, going back from `in` along the rings as they are paired so far, `out` is reached
  // without leaving the part already swept (y not below the crossing's).
  bool ClosedBelow(size_t in, size_t out) const {
    const int64_t y = edges_[in].to.y;
    for (size_t e = in, steps = 0; steps < edges_.size(); ++steps) {
      if (edges_[e].from.y < y) return false;
      e = prev_[e];
      if (e == out) return true;
      if (edges_[e].from == edges_[in].to) return false;
    }
    return false;
  }

  Paths64 Traced() const {
    Paths64 result;
    std::vector<bool> done(edges_.size(), false);
    for (size_t start = 0; start < edges_.size(); ++start) {
      if (done[start] || (!removed_.empty() && removed_[start])) continue;
      Path64 ring;
      for (size_t e = start; !done[e]; e = next_[e]) {
        done[e] = true;
        // Out along an edge and straight back (a ring joined to another along one edge, which
        // then runs along itself on the next): a spike of no area, which goes.
        if (ring.size() >= 2 && ring[ring.size() - 2] == edges_[e].from)
          ring.pop_back();
        else
          ring.push_back(edges_[e].from);
      }
      // The same where the ring closes: at its last point, or at its first.
      while (ring.size() >= 3) {
        if (ring[ring.size() - 2] == ring.front()) {
          ring.resize(ring.size() - 2);
        } else if (ring.back() == ring[1]) {
          ring.erase(ring.begin());
          ring.pop_back();
        } else {
          break;
        }
      }
      // What is left of a ring whose edges were joined away, or a spoke pair closed on itself,
      // has no area.
      if (ring.size() >= 3) result.push_back(std::move(ring));
    }
    return result;
  }

 private:
  std::vector<Edge> edges_;
  std::vector<std::pair<Point64, size_t>> starts_;  // each edge by its start, in x, y order
  std::vector<size_t> group_;  // per edge, where the edges from its start begin in starts_
  std::vector<size_t> next_, prev_;
  std::vector<bool> removed_;
  std::vector<size_t> ring_;   // the input ring of each edge
  std::vector<size_t> joins_;  // rings joined so far, as a union-find forest

  size_t Root(size_t r) {
    while (joins_[r] != r) r = joins_[r] = joins_[joins_[r]];
    return r;
  }
};

// Splits edges where an edge of another ring running the other way along the same line starts
// or ends inside them, so that rings sharing part of an edge share it whole.
Paths64 SplitAtOverlaps(const Paths64& rings) {
  using Wide = __int128;
  struct Along {
    int64_t dx, dy;  // the line's direction, reduced and pointing right (or up)
    Wide offset;     // which of its parallels
    Wide t;          // position of the point along it
    size_t ring, index;
    bool forward;
    Wide t_to;
  };
  const auto along = [](size_t ring, size_t index, const Paths64& paths) {
    const Point64& a = paths[ring][index];
    const Point64& b = paths[ring][(index + 1) % paths[ring].size()];
    Point64 d = b - a;
    d = d / std::gcd(d.x, d.y);
    const bool forward = d.x > 0 || (d.x == 0 && d.y > 0);
    if (!forward) d = -d;
    const int64_t dx = d.x, dy = d.y;
    const auto position = [&](const Point64& p) { return static_cast<Wide>(p.x) * dx + static_cast<Wide>(p.y) * dy; };
    return Along{dx, dy, static_cast<Wide>(dy) * a.x - static_cast<Wide>(dx) * a.y, position(a), ring, index, forward, position(b)};
  };
  // Lines by a hash first, so that only the few met both ways are looked at exactly.
  struct Hashed {
    uint64_t hash;
    uint32_t ring, index;
    bool forward;
  };
  std::vector<Hashed> hashed;
  for (size_t r = 0; r < rings.size(); ++r)
    for (size_t i = 0; i < rings[r].size(); ++i) {
      if (rings[r][i] == rings[r][(i + 1) % rings[r].size()]) continue;
      const Along e = along(r, i, rings);
      uint64_t h = static_cast<uint64_t>(e.dx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(e.dy) * 0xC2B2AE3D27D4EB4Full;
      h ^= static_cast<uint64_t>(e.offset) * 0x165667B19E3779F9ull ^ static_cast<uint64_t>(e.offset >> 64);
      hashed.push_back({h, static_cast<uint32_t>(r), static_cast<uint32_t>(i), e.forward});
    }
  std::sort(hashed.begin(), hashed.end(), [](const Hashed& a, const Hashed& b) { return a.hash < b.hash; });
  std::vector<Along> edges;
  for (size_t i = 0, j; i < hashed.size(); i = j) {
    bool both = false;
    for (j = i; j < hashed.size() && hashed[j].hash == hashed[i].hash; ++j) both = both || hashed[j].forward != hashed[i].forward;
    if (both)
      for (size_t m = i; m < j; ++m) edges.push_back(along(hashed[m].ring, hashed[m].index, rings));
  }
  if (edges.empty()) return rings;
  const auto same_line = [](const Along& a, const Along& b) { return a.dx == b.dx && a.dy == b.dy && a.offset == b.offset; };
  std::sort(edges.begin(), edges.end(), [](const Along& a, const Along& b) {
    return std::tie(a.dx, a.dy, a.offset) < std::tie(b.dx, b.dy, b.offset);
  });
  // Per ring and edge, the points to put inside it.
  std::vector<std::vector<std::vector<std::pair<Wide, Point64>>>> inserts(rings.size());
  bool any = false;
  struct End {
    Wide t;
    size_t ring;
    Point64 at;
  };
  std::vector<End> ends[2];  // the ends of the line's backward and forward edges, by position
  for (size_t i = 0, j; i < edges.size(); i = j) {
    ends[0].clear(), ends[1].clear();
    for (j = i; j < edges.size() && same_line(edges[i], edges[j]); ++j) {
      const Along& e = edges[j];
      const Path64& ring = rings[e.ring];
      ends[e.forward].push_back({e.t, e.ring, ring[e.index]});
      ends[e.forward].push_back({e.t_to, e.ring, ring[(e.index + 1) % ring.size()]});
    }
    if (ends[0].empty() || ends[1].empty()) continue;
    for (std::vector<End>& list : ends)
      std::sort(list.begin(), list.end(), [](const End& a, const End& b) { return a.t < b.t; });
    for (size_t m = i; m < j; ++m) {
      const Along& e = edges[m];
      const std::vector<End>& opposite = ends[!e.forward];
      const Wide lo = std::min(e.t, e.t_to), hi = std::max(e.t, e.t_to);
      auto it = std::upper_bound(opposite.begin(), opposite.end(), lo, [](Wide t, const End& end) { return t < end.t; });
      for (; it != opposite.end() && it->t < hi; ++it) {
        // Within one ring the pieces would not be joined: left whole.
        if (it->ring == e.ring) continue;
        auto& slots = inserts[e.ring];
        if (slots.empty()) slots.resize(rings[e.ring].size());
        // Ordered along the edge's own direction.
        slots[e.index].push_back({e.t < e.t_to ? it->t : -it->t, it->at});
        any = true;
      }
    }
  }
  if (!any) return rings;
  Paths64 result(rings.size());
  for (size_t r = 0; r < rings.size(); ++r)
    for (size_t i = 0; i < rings[r].size(); ++i) {
      result[r].push_back(rings[r][i]);
      if (inserts[r].empty()) continue;
      auto& slot = inserts[r][i];
      std::sort(slot.begin(), slot.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (size_t k = 0; k < slot.size(); ++k)
        if (k == 0 || slot[k].second != slot[k - 1].second) result[r].push_back(slot[k].second);
    }
  return result;
}

}  // namespace

Paths64 ArrangeRings(const Paths64& input, const std::vector<const Paths64*>& operands, const Touches* touches) {
  Paths64 split;
  if (!touches) split = SplitAtOverlaps(input);
  const Paths64& rings = touches ? input : split;
  Rings graph(rings);
  const bool joined = (!touches || touches->along) && graph.JoinAlongSharedEdges();
  const std::vector<std::array<Spoke, 4>> crossings = graph.Crossings(Horizontals(operands));
  if (crossings.empty() && !joined) {
    Paths64 kept;
    kept.reserve(rings.size());
    for (const Path64& ring : rings)
      if (ring.size() >= 3) kept.push_back(ring);
    return kept;
  }
  std::vector<Point64> points;
  points.reserve(crossings.size());
  for (const std::array<Spoke, 4>& spokes : crossings) points.push_back(graph.At(spokes));
  const Passages passages(operands, std::move(points));
  for (const std::array<Spoke, 4>& spokes : crossings) {
    const Point64& at = graph.At(spokes);
    // An operand carrying a ring on through the point decides the pairing.
    std::optional<bool> carried;
    bool conflict = false;
    for (size_t m = 0; m < 4; ++m) {
      if (!spokes[m].incoming) continue;
      const std::optional<size_t> after = passages.After(at, spokes[m], spokes);
      if (!after) continue;
      const bool filled = *after == (m + 3) % 4;
      if (carried && *carried != filled) conflict = true;
      carried = filled;
    }
    bool round_filled = true;
    // The wedge between the two edges the sweep meets first: unfilled when, counter-clockwise,
    // it runs from an incoming edge to an outgoing one.
    const auto below = std::count_if(spokes.begin(), spokes.end(), [](const Spoke& s) { return s.below; });
    for (size_t m = 0; m < 4 && below == 2; ++m) {
      const Spoke& a = spokes[m];
      const Spoke& b = spokes[(m + 1) % 4];
      if (!a.below || !b.below || !a.incoming) continue;
      if (graph.ClosedBelow(a.edge, b.edge)) round_filled = false;
    }
    if (carried && !conflict) round_filled = *carried;
    graph.Pair(spokes, round_filled);
  }
  return graph.Traced();
}

}  // namespace clip::bridge
