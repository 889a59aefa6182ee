#include "artwork/clip/trim_collinear.h"

#include <cstddef>

namespace clip {
namespace {

// Whether the edges prev-shared and shared-next lie on one line (either way along it), exactly:
// scaled coordinates stay below 2^61, so the products fit 128 bits.
bool Collinear(const Point64& prev, const Point64& shared, const Point64& next) {
  const __int128 a = shared.x - prev.x;
  const __int128 b = next.y - shared.y;
  const __int128 c = shared.y - prev.y;
  const __int128 d = next.x - shared.x;
  return a * b == c * d;
}

}  // namespace

Path64 TrimCollinear(const Path64& path, bool is_open_path) {
  const size_t n = path.size();
  if (n < 3) {
    if (!is_open_path || n < 2 || path[0] == path[1]) return {};
    return path;
  }
  size_t first = 0;
  size_t last = n - 1;
  if (!is_open_path) {
    // A closed path may start or end inside a straight run: its ends go first.
    while (first != last && Collinear(path[last], path[first], path[first + 1])) ++first;
    while (first != last && Collinear(path[last - 1], path[last], path[first])) --last;
    if (first == last) return {};
  }
  Path64 kept;
  kept.reserve(last - first + 1);
  size_t prev = first;
  kept.push_back(path[prev]);
  for (size_t i = first + 1; i < last; ++i) {
    if (Collinear(path[prev], path[i], path[i + 1])) continue;
    prev = i;
    kept.push_back(path[i]);
  }
  if (is_open_path) {
    kept.push_back(path[last]);
  } else if (!Collinear(path[prev], path[last], kept[0])) {
    kept.push_back(path[last]);
  } else {
    while (kept.size() > 2 && Collinear(kept[kept.size() - 1], kept[kept.size() - 2], kept[0])) kept.pop_back();
    if (kept.size() < 3) return {};
  }
  return kept;
}

PathD TrimCollinear(const PathD& path, int precision, bool is_open_path) {
  const double scale = ScaleForPrecision(precision);
  const Paths64 scaled = ScalePathsToInt(PathsD{path}, scale);
  return ScalePathsToDouble(Paths64{TrimCollinear(scaled[0], is_open_path)}, 1.0 / scale)[0];
}

}  // namespace clip
