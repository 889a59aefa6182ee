#include "artwork/clip/open_direction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace clip::bridge {
namespace {

// A cut point is rounded to the grid, so it may lie a unit or so beside the edge it cuts.
constexpr long double kOnEdgeUnits = 2;

using Wide = __int128;

// Whether p lies in the box of a-b grown by the rounding of a cut point: a cheap first test.
bool InEdgeBox(const Point64& a, const Point64& b, const Point64& p) {
  constexpr int64_t m = static_cast<int64_t>(kOnEdgeUnits);
  return p.x >= std::min(a.x, b.x) - m && p.x <= std::max(a.x, b.x) + m && p.y >= std::min(a.y, b.y) - m &&
         p.y <= std::max(a.y, b.y) + m;
}

// Whether p lies on the segment a-b within the rounding of a cut point: near its line and
// between its ends.
bool OnSegment(const Point64& a, const Point64& b, const Point64& p) {
  if (!InEdgeBox(a, b, p)) return false;
  const Wide dx = Wide{b.x} - a.x, dy = Wide{b.y} - a.y;
  const Wide px = Wide{p.x} - a.x, py = Wide{p.y} - a.y;
  const long double length = std::sqrt(static_cast<long double>(dx * dx + dy * dy));
  if (length == 0) return false;
  const long double cross = static_cast<long double>(dx * py - dy * px);
  if (std::fabs(cross) > kOnEdgeUnits * length) return false;
  const long double along = static_cast<long double>(dx * px + dy * py) / length;
  return along >= -kOnEdgeUnits && along <= length + kOnEdgeUnits;
}

// +1 when the piece's edge p-q runs along the subjects' edges that hold it, -1 when it runs
// against them, 0 when none holds it or they disagree (a subject that doubles back on itself).
int EdgeDirection(const Paths64& subjects, const Point64& p, const Point64& q) {
  int found = 0;
  for (const Path64& subject : subjects)
    for (size_t i = 1; i < subject.size(); ++i) {
      const Point64& a = subject[i - 1];
      const Point64& b = subject[i];
      if (!OnSegment(a, b, p) || !OnSegment(a, b, q)) continue;
      const Wide dot = (Wide{q.x} - p.x) * (Wide{b.x} - a.x) + (Wide{q.y} - p.y) * (Wide{b.y} - a.y);
      const int sign = dot > 0 ? 1 : dot < 0 ? -1 : 0;
      if (sign == 0 || (found != 0 && sign != found)) return 0;
      found = sign;
    }
  return found;
}

}  // namespace

void OrientOpenPieces(const Paths64& subjects, Paths64& pieces) {
  for (Path64& piece : pieces)
    for (size_t i = 1; i < piece.size(); ++i) {
      if (piece[i] == piece[i - 1]) continue;
      const int direction = EdgeDirection(subjects, piece[i - 1], piece[i]);
      if (direction == 0) continue;
      if (direction < 0) std::reverse(piece.begin(), piece.end());
      break;
    }
}

}  // namespace clip::bridge
