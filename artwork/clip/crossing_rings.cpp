#include "artwork/clip/crossing_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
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

// Rises with the angle of d counter-clockwise from +x, as atan2 does, from 0 to 4.
double PseudoAngle(const PointD& d) {
  const double t = d.y / (std::fabs(d.x) + std::fabs(d.y));
  return d.x >= 0 ? (d.y >= 0 ? t : 4 + t) : 2 - t;
}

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
        spokes[m] = {PseudoAngle(d), edges[m], incoming, below};
      }
      std::sort(spokes.begin(), spokes.end(), [](const Spoke& a, const Spoke& b) { return a.angle < b.angle; });
      if (spokes[0].incoming == spokes[1].incoming || spokes[1].incoming == spokes[2].incoming) continue;
      crossings.push_back(spokes);
    }
    const auto point = [&](const std::array<Spoke, 4>& spokes) -> const Point64& {
      const Edge& e = edges_[spokes[0].edge];
      return spokes[0].incoming ? e.to : e.from;
    };
    // Sorted by their points, through an order of indices.
    std::vector<std::pair<Point64, size_t>> order(crossings.size());
    for (size_t i = 0; i < crossings.size(); ++i) order[i] = {point(crossings[i]), i};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return a.first.y > b.first.y || (a.first.y == b.first.y && a.first.x < b.first.x);
    });
    std::vector<std::array<Spoke, 4>> sorted(crossings.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = crossings[order[i].second];
    return sorted;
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
  for (const std::array<Spoke, 4>& spokes : crossings) {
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
    graph.Pair(spokes, round_filled);
  }
  return graph.Traced();
}

}  // namespace clip::bridge
