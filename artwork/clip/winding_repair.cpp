#include "artwork/clip/winding_repair.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "artwork/clip/measures.h"
#include "artwork/clip/touching_edges.h"

namespace clip::bridge {
namespace {

using Wide = __int128;
using WidePoint = Point<Wide>;

struct Edge {
  Point64 from;
  Point64 to;
  bool clip;
};

// The non-vertical input edges in buckets over x, so that a vertical line meets only the
// edges of its bucket.
class EdgeIndex {
 public:
  EdgeIndex(const Paths64& subjects, const Paths64* clips) {
    Add(subjects, false);
    if (clips) Add(*clips, true);
    if (edges_.empty()) return;
    int64_t lo = edges_[0].from.x, hi = lo;
    for (const Edge& e : edges_) {
      lo = std::min({lo, e.from.x, e.to.x});
      hi = std::max({hi, e.from.x, e.to.x});
    }
    lo_ = lo;
    // About 2 * sqrt(n) buckets: long edges sit in many of them, short ones in one or two.
    const size_t wanted = std::clamp<size_t>(static_cast<size_t>(2 * std::sqrt(static_cast<double>(edges_.size()))), 1, 4096);
    width_ = std::max<Wide>(1, (static_cast<Wide>(hi) - lo) / static_cast<Wide>(wanted) + 1);
    buckets_.resize(static_cast<size_t>((static_cast<Wide>(hi) - lo) / width_) + 1);
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Edge& e = edges_[i];
      const size_t first = Bucket(std::min(e.from.x, e.to.x)), last = Bucket(std::max(e.from.x, e.to.x));
      for (size_t b = first; b <= last; ++b) buckets_[b].push_back(static_cast<uint32_t>(i));
    }
  }

  // Windings of subjects and clips at the point p2 / 2 (coordinates doubled to stay on
  // integers), counted along an upward ray.
  struct Windings {
    int subject = 0, clip = 0;
  };
  Windings WindingsAt(const Point64& p2) const {
    Windings windings;
    if (edges_.empty()) return windings;
    const Wide px = p2.x, py = p2.y;
    const Wide lo2 = static_cast<Wide>(lo_) * 2;
    if (px < lo2) return windings;
    const size_t b = static_cast<size_t>((px - lo2) / (width_ * 2));
    if (b >= buckets_.size()) return windings;
    for (uint32_t i : buckets_[b]) {
      const Edge& e = edges_[i];
      const bool rightward = e.from.x < e.to.x;
      const Point64& l = rightward ? e.from : e.to;
      const Point64& r = rightward ? e.to : e.from;
      // Half-open in x, so a vertex on the ray is met by one of its two edges.
      if (!(static_cast<Wide>(l.x) * 2 <= px && px < static_cast<Wide>(r.x) * 2)) continue;
      // > 0: the point lies below the edge.
      const WidePoint wide_l(l);
      const Wide side = (WidePoint(r) - wide_l).Cross(wide_l * 2 - WidePoint(px, py));
      if (side <= 0) continue;
      // Above a point, a leftward edge adds one (the top of a counter-clockwise ring).
      (e.clip ? windings.clip : windings.subject) += rightward ? -1 : 1;
    }
    return windings;
  }

 private:
  void Add(const Paths64& paths, bool clip) {
    for (const Path64& path : paths)
      for (size_t i = 0, prev = path.size() - 1; i < path.size() && path.size() > 1; prev = i++)
        if (path[prev].x != path[i].x) edges_.push_back({path[prev], path[i], clip});
  }
  size_t Bucket(int64_t x) const { return static_cast<size_t>((static_cast<Wide>(x) - lo_) / width_); }

  std::vector<Edge> edges_;
  std::vector<std::vector<uint32_t>> buckets_;
  int64_t lo_ = 0;
  Wide width_ = 1;
};

bool Fills(FillRule rule, int winding) {
  switch (rule) {
    case FillRule::EvenOdd: return winding % 2 != 0;
    case FillRule::NonZero: return winding != 0;
    case FillRule::Positive: return winding > 0;
    case FillRule::Negative: return winding < 0;
  }
  return false;
}

bool Filled(const FillQuestion& q, int subject, int clip) {
  const bool s = Fills(q.rule, subject), c = Fills(q.rule, clip);
  switch (q.type) {
    case ClipType::Intersection: return s && c;
    case ClipType::Union: return s || c;
    case ClipType::Difference: return s && !c;
  }
  return false;
}

// Result vertices are rounded to the grid, so a result edge lies up to a unit off the input
// edge it follows: each side is sampled this many units away from the edge's middle.
constexpr double kSampleDistance = 4;
constexpr size_t kEdgesSampled = 8;

// +1 when the filled region lies on the left of edge a-b, -1 on its right, 0 when both sides
// (or neither) are filled.
int FilledSide(const EdgeIndex& index, const FillQuestion& question, const Point64& a, const Point64& b) {
  const PointD d(b - a);
  // Vertically from the middle, far enough to be kSampleDistance away from the edge.
  const double lift = std::ceil(kSampleDistance * d.Length() / std::fabs(d.x));
  if (!(lift < 1e15)) return 0;
  const int64_t up = static_cast<int64_t>(lift) * 2;
  const Point64 middle2 = a + b;
  const EdgeIndex::Windings above = index.WindingsAt({middle2.x, middle2.y + up});
  const EdgeIndex::Windings below = index.WindingsAt({middle2.x, middle2.y - up});
  const bool filled_above = Filled(question, above.subject, above.clip);
  if (filled_above == Filled(question, below.subject, below.clip)) return 0;
  // The left of a rightward edge is above it.
  return (a.x < b.x) == filled_above ? 1 : -1;
}

// A point inside `ring` (doubled coordinates), just beside the middle of one of its
// non-vertical edges, or nothing when every such spot lies outside the ring (a ring thinner
// than the distance).
std::optional<Point64> InsidePoint(const Path64& ring) {
  const EdgeIndex own(Paths64{ring}, nullptr);
  for (size_t i = 0, prev = ring.size() - 1; i < ring.size(); prev = i++) {
    const Point64 &a = ring[prev], &b = ring[i];
    if (a.x == b.x) continue;
    const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
    const double lift = std::ceil(kSampleDistance * std::hypot(dx, dy) / std::fabs(dx));
    if (!(lift < 1e15)) continue;
    const int64_t up = static_cast<int64_t>(lift) * 2;
    for (const int64_t side : {up, -up}) {
      const Point64 p2{a.x + b.x, a.y + b.y + side};
      if (own.WindingsAt(p2).subject != 0) return p2;
    }
  }
  return std::nullopt;
}

}  // namespace

bool RepairOrientation(const FillQuestion& question, bool reversed, Paths64& result) {
  if (result.empty()) return false;
  // Only a ring that runs along an edge where the input touches itself can have come out the
  // wrong way round: the others need no check.
  const NearSegments touching(TouchingEdges(*question.subjects, question.clips));
  if (touching.empty()) return false;
  std::optional<EdgeIndex> index;
  bool turned = false;
  std::vector<size_t> sampled, undecided;
  for (size_t r = 0; r < result.size(); ++r) {
    Path64& ring = result[r];
    if (std::none_of(ring.begin(), ring.end(), [&](const Point64& p) { return touching.Near(p); })) continue;
    if (!index) index.emplace(*question.subjects, question.clips);
    // The ring's flatter edges first (steeper ones when it has too few), until two samples
    // agree, so that one sample landing across a neighbouring edge does not decide.
    sampled.clear();
    for (int pass = 0; pass < 2 && sampled.size() < kEdgesSampled; ++pass)
      for (size_t i = 0, prev = ring.size() - 1; i < ring.size() && sampled.size() < kEdgesSampled; prev = i++) {
        const Point64 d = ring[i] - ring[prev];
        if (d.x == 0) continue;
        const bool flat = static_cast<double>(std::abs(d.x)) >= static_cast<double>(std::abs(d.y));
        if (flat == (pass == 0)) sampled.push_back(i);
      }
    int votes = 0;
    for (size_t i : sampled) {
      votes += FilledSide(*index, question, ring[i == 0 ? ring.size() - 1 : i - 1], ring[i]);
      if (std::abs(votes) >= 2) break;
    }
    if (votes == 0) undecided.push_back(r);
    if (votes != 0 && (votes > 0) == reversed) {
      std::reverse(ring.begin(), ring.end());
      turned = true;
    }
  }
  // A ring none of whose sampled edges bounds the filled region (all along input edges that
  // two paths run, which even-odd leaves unfilled on both sides or filled on both) still
  // decides how the result winds inside it: there the result must wind once where the input
  // fills and not at all elsewhere, the other rings as they are.
  for (size_t r : undecided) {
    Path64& ring = result[r];
    const std::optional<Point64> inside = InsidePoint(ring);
    if (!inside) continue;
    const EdgeIndex::Windings in = index->WindingsAt(*inside);
    const int wanted = Filled(question, in.subject, in.clip) ? (reversed ? -1 : 1) : 0;
    const int winding = EdgeIndex(result, nullptr).WindingsAt(*inside).subject;
    // Turning the ring changes the winding inside it by twice its own.
    const int own = Area(ring) > 0 ? 1 : -1;
    if (winding != wanted && winding - 2 * own == wanted) {
      std::reverse(ring.begin(), ring.end());
      turned = true;
    }
  }
  return turned;
}

}  // namespace clip::bridge
