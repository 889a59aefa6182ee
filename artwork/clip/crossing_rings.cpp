#include "artwork/clip/crossing_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace clip::bridge {
namespace {

struct Edge {
  Point64 from, to;
};

// An edge at a crossing, by the direction in which it leaves the crossing point.
struct Spoke {
  double angle;
  size_t edge;
  bool incoming;
  bool below;  // its other end has the larger y: the sweep meets it before the crossing
};

class Rings {
 public:
  explicit Rings(const Paths64& rings) {
    for (const Path64& ring : rings) {
      const size_t first = edges_.size();
      for (size_t i = 0; i < ring.size(); ++i) {
        edges_.push_back({ring[i], ring[(i + 1) % ring.size()]});
        next_.push_back(first + (i + 1) % ring.size());
      }
    }
    prev_.resize(next_.size());
    for (size_t e = 0; e < next_.size(); ++e) prev_[next_[e]] = e;
  }

  // The points with exactly two edges in and two out, alternating around them, from the
  // largest y down (then by x), with their edges in counter-clockwise order. Every point has
  // as many edges in as out, so the edges leaving it tell how many meet there.
  std::vector<std::array<Spoke, 4>> Crossings() const {
    std::vector<std::pair<Point64, size_t>> starts(edges_.size());
    for (size_t e = 0; e < edges_.size(); ++e) starts[e] = {edges_[e].from, e};
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) {
      return a.first.x < b.first.x || (a.first.x == b.first.x && (a.first.y < b.first.y || (a.first.y == b.first.y && a.second < b.second)));
    });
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
        spokes[m] = {std::atan2(static_cast<double>(other.y - at.y), static_cast<double>(other.x - at.x)), edges[m],
                     incoming, other.y > at.y};
      }
      std::sort(spokes.begin(), spokes.end(), [](const Spoke& a, const Spoke& b) { return a.angle < b.angle; });
      if (spokes[0].incoming == spokes[1].incoming || spokes[1].incoming == spokes[2].incoming) continue;
      crossings.push_back(spokes);
    }
    const auto point = [&](const std::array<Spoke, 4>& spokes) -> const Point64& {
      const Edge& e = edges_[spokes[0].edge];
      return spokes[0].incoming ? e.to : e.from;
    };
    std::sort(crossings.begin(), crossings.end(), [&](const auto& a, const auto& b) {
      const Point64 &p = point(a), &q = point(b);
      return p.y > q.y || (p.y == q.y && p.x < q.x);
    });
    return crossings;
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
      if (done[start]) continue;
      Path64& ring = result.emplace_back();
      for (size_t e = start; !done[e]; e = next_[e]) {
        done[e] = true;
        ring.push_back(edges_[e].from);
      }
    }
    return result;
  }

 private:
  std::vector<Edge> edges_;
  std::vector<size_t> next_, prev_;
};

}  // namespace

Paths64 PairRingsAtCrossings(const Paths64& rings) {
  Rings graph(rings);
  const std::vector<std::array<Spoke, 4>> crossings = graph.Crossings();
  if (crossings.empty()) return rings;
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
