#include "artwork/clip/strips.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace clip::bridge {
namespace {

using Wide = __int128;

// Inputs with fewer edges are swept whole: cutting them saves less than it costs.
constexpr size_t kFewestEdges = 4000;
// A strip is at least this many times as wide as the input's edges on average, and its scan
// lines meet at least this many edges on average; at most this many strips.
constexpr double kEdgeWidthsPerStrip = 16;
constexpr double kEdgesPerScanLine = 8;
constexpr size_t kMostStrips = 32;
// The cut lines are placed by the x of this many vertices taken evenly through the input.
constexpr size_t kSampled = 4096;

template <typename Visit>
void ForEachEdge(const Paths64& paths, Visit visit) {
  for (const Path64& path : paths)
    for (size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) visit(path[prev], path[i]);
}

// Where edge a-b crosses the line at x (strictly between its ends), from its end of smaller x,
// so that the same edge gives the same point whichever way it runs; y rounded to the nearest.
Point64 Cut(const Point64& a, const Point64& b, int64_t x) {
  const Point64& p = a.x < b.x ? a : b;
  const Point64& q = a.x < b.x ? b : a;
  const Wide num = static_cast<Wide>(x - p.x) * (static_cast<Wide>(q.y) - p.y);
  const Wide den = static_cast<Wide>(q.x) - p.x;
  Wide y = num / den;
  const Wide rest = num % den;
  if (2 * (rest < 0 ? -rest : rest) >= den) y += num < 0 ? -1 : 1;
  return {x, static_cast<int64_t>(p.y + y)};
}

}  // namespace

std::vector<int64_t> StripCuts(const Paths64& subjects, const Paths64& clips) {
  size_t edges = 0;
  double sum_dx = 0, sum_dy = 0;
  int64_t lo_x = std::numeric_limits<int64_t>::max(), hi_x = std::numeric_limits<int64_t>::min();
  int64_t lo_y = lo_x, hi_y = hi_x;
  for (const Paths64* paths : {&subjects, &clips})
    ForEachEdge(*paths, [&](const Point64& a, const Point64& b) {
      ++edges;
      sum_dx += std::fabs(static_cast<double>(b.x) - static_cast<double>(a.x));
      sum_dy += std::fabs(static_cast<double>(b.y) - static_cast<double>(a.y));
      lo_x = std::min(lo_x, b.x), hi_x = std::max(hi_x, b.x);
      lo_y = std::min(lo_y, b.y), hi_y = std::max(hi_y, b.y);
    });
  if (edges < kFewestEdges) return {};
  const double width = static_cast<double>(hi_x) - static_cast<double>(lo_x);
  const double height = static_cast<double>(hi_y) - static_cast<double>(lo_y);
  if (!(width > 0 && height > 0)) return {};
  const double per_scan_line = sum_dy / height;
  const double mean_dx = sum_dx / static_cast<double>(edges);
  const double fit = std::min({width / (kEdgeWidthsPerStrip * mean_dx), per_scan_line / kEdgesPerScanLine,
                               static_cast<double>(kMostStrips)});
  if (!(fit >= 2)) return {};
  const size_t strips = static_cast<size_t>(fit);

  // Lines at the quantiles of a sample of the vertices' x.
  std::vector<int64_t> xs;
  const size_t step = std::max<size_t>(1, edges / kSampled);
  size_t index = 0;
  for (const Paths64* paths : {&subjects, &clips})
    for (const Path64& path : *paths)
      for (const Point64& p : path)
        if (index++ % step == 0) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  std::vector<int64_t> cuts;
  for (size_t s = 1; s < strips; ++s) {
    const int64_t x = xs[s * xs.size() / strips];
    if (x > lo_x && x < hi_x && (cuts.empty() || x > cuts.back())) cuts.push_back(x);
  }
  // Moved off any vertex, one unit at a time (a vertex on a line would be cut into both strips).
  for (bool moved = true; moved && !cuts.empty();) {
    moved = false;
    for (const Paths64* paths : {&subjects, &clips})
      for (const Path64& path : *paths)
        for (const Point64& p : path) {
          const auto it = std::lower_bound(cuts.begin(), cuts.end(), p.x);
          if (it != cuts.end() && *it == p.x) {
            ++*it;
            moved = true;
          }
        }
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  }
  return cuts;
}

Paths64 PathsInStrip(const Paths64& paths, int64_t left, int64_t right) {
  Paths64 result;
  const auto side = [&](const Point64& p) { return p.x < left ? -1 : p.x > right ? 1 : 0; };
  for (const Path64& path : paths) {
    if (path.size() < 3) continue;
    int64_t lo = path[0].x, hi = lo;
    for (const Point64& p : path) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    if (hi < left || lo > right) continue;
    if (lo >= left && hi <= right) {
      result.push_back(path);
      continue;
    }
    Path64 out;
    for (size_t i = 0, prev = path.size() - 1; i < path.size(); prev = i++) {
      const Point64 &a = path[prev], &b = path[i];
      const int sa = side(a), sb = side(b);
      if (sa != sb) {
        // The lines crossed from a to b, in the order met.
        const bool rightwards = a.x < b.x;
        const int64_t first = rightwards ? left : right, second = rightwards ? right : left;
        for (const int64_t x : {first, second})
          if (x != std::numeric_limits<int64_t>::min() && x != std::numeric_limits<int64_t>::max() &&
              std::min(a.x, b.x) < x && x < std::max(a.x, b.x)) {
            const Point64 c = Cut(a, b, x);
            if (out.empty() || out.back() != c) out.push_back(c);
          }
      }
      if (sb == 0 && (out.empty() || out.back() != b)) out.push_back(b);
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    if (out.size() >= 3) result.push_back(std::move(out));
  }
  return result;
}

void JoinAcrossCuts(Paths64& rings, const std::vector<int64_t>& cuts) {
  if (cuts.empty()) return;
  std::vector<Point64> points;
  std::vector<size_t> next;
  for (const Path64& ring : rings) {
    const size_t first = points.size();
    for (size_t i = 0; i < ring.size(); ++i) {
      points.push_back(ring[i]);
      next.push_back(i + 1 < ring.size() ? first + i + 1 : first);
    }
  }
  std::vector<size_t> prev(next.size());
  for (size_t e = 0; e < next.size(); ++e) prev[next[e]] = e;
  // The edges on the lines, by their line and ends, those running down first.
  struct OnLine {
    int64_t x, lo, hi;
    bool up;
    size_t edge;
  };
  std::vector<OnLine> along;
  for (size_t e = 0; e < next.size(); ++e) {
    const Point64 &a = points[e], &b = points[next[e]];
    if (a.x == b.x && a.y != b.y && std::binary_search(cuts.begin(), cuts.end(), a.x))
      along.push_back({a.x, std::min(a.y, b.y), std::max(a.y, b.y), b.y > a.y, e});
  }
  if (along.empty()) return;
  std::sort(along.begin(), along.end(), [](const OnLine& u, const OnLine& v) {
    return std::tie(u.x, u.lo, u.hi, u.up, u.edge) < std::tie(v.x, v.lo, v.hi, v.up, v.edge);
  });
  std::vector<bool> removed(next.size(), false);
  for (size_t i = 0, j; i < along.size(); i = j) {
    for (j = i; j < along.size() && along[j].x == along[i].x && along[j].lo == along[i].lo && along[j].hi == along[i].hi; ++j) {}
    size_t down = i, up = i;
    while (up < j && !along[up].up) ++up;
    for (size_t k = up; down < up && k < j; ++down, ++k) {
      const size_t e = along[down].edge, f = along[k].edge;
      // e and f run between the same points both ways: each ring carries on into the other.
      if (next[e] == f) {
        next[prev[e]] = next[f], prev[next[f]] = prev[e];
      } else if (next[f] == e) {
        next[prev[f]] = next[e], prev[next[e]] = prev[f];
      } else {
        const size_t pe = prev[e], ne = next[e], pf = prev[f], nf = next[f];
        next[pe] = nf, prev[nf] = pe;
        next[pf] = ne, prev[ne] = pf;
      }
      removed[e] = removed[f] = true;
    }
  }
  Paths64 result;
  std::vector<bool> done(next.size(), false);
  for (size_t start = 0; start < next.size(); ++start) {
    if (done[start] || removed[start]) continue;
    Path64 ring;
    for (size_t e = start; !done[e]; e = next[e]) {
      done[e] = true;
      ring.push_back(points[e]);
    }
    if (ring.size() >= 3) result.push_back(std::move(ring));
  }
  rings = std::move(result);
}

void RemoveCutPoints(Paths64& rings, const std::vector<int64_t>& cuts) {
  if (cuts.empty()) return;
  const auto on_cut = [&](int64_t x) { return std::binary_search(cuts.begin(), cuts.end(), x); };
  for (Path64& ring : rings) {
    if (std::none_of(ring.begin(), ring.end(), [&](const Point64& p) { return on_cut(p.x); })) continue;
    Path64 kept;
    kept.reserve(ring.size());
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      const Point64& p = ring[i];
      const Point64& before = kept.empty() ? ring[n - 1] : kept.back();
      const Point64& after = ring[(i + 1) % n];
      if (on_cut(p.x) && ((before.x < p.x && after.x > p.x) || (before.x > p.x && after.x < p.x))) continue;
      kept.push_back(p);
    }
    // The first vertex, checked against what is kept on either side of it.
    if (kept.size() >= 3 && on_cut(kept[0].x)) {
      const Point64 &before = kept.back(), &p = kept[0], &after = kept[1];
      if ((before.x < p.x && after.x > p.x) || (before.x > p.x && after.x < p.x)) kept.erase(kept.begin());
    }
    ring = std::move(kept);
  }
  std::erase_if(rings, [](const Path64& ring) { return ring.size() < 3; });
}

}  // namespace clip::bridge
