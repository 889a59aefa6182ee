/*
 * Carries paths and fill rules over to the Clipper 1 library and its rings back, keeping the order
 * of the points. The union takes the cheapest way that fits: loops lying apart need no sweep,
 * others go to the library whole, or strip by strip when cuts are found, and the strips' rings are
 * then joined. Exceptions the library throws end here as a false return.
 */
#include "artwork/clip/library_bridge.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "artwork/clip/range_error.h"
#include "artwork/clip/strips.h"
#include "artwork/clip/touching_edges.h"

namespace clip::bridge {

ClipperLib::Paths ToLibrary(const Paths64& paths) {
  ClipperLib::Paths result(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    ClipperLib::Path& out = result[i];
    out.reserve(paths[i].size());
    for (const Point64& p : paths[i]) out.emplace_back(p.x, p.y);
  }
  return result;
}

Path64 FromLibrary(const ClipperLib::Path& path) {
  Path64 out;
  out.reserve(path.size());
  for (const ClipperLib::IntPoint& p : path) out.emplace_back(p.X, p.Y);
  return out;
}

Paths64 FromLibrary(const ClipperLib::Paths& paths) {
  Paths64 result;
  result.reserve(paths.size());
  for (const ClipperLib::Path& path : paths) result.push_back(FromLibrary(path));
  return result;
}

ClipperLib::PolyFillType ToLibrary(FillRule rule) {
  switch (rule) {
    case FillRule::EvenOdd: return ClipperLib::pftEvenOdd;
    case FillRule::NonZero: return ClipperLib::pftNonZero;
    case FillRule::Positive: return ClipperLib::pftPositive;
    case FillRule::Negative: return ClipperLib::pftNegative;
  }
  return ClipperLib::pftNonZero;
}

bool UnionClosed(const Paths64& paths, FillRule rule, bool reverse, Paths64& solution) {
  // Loops that meet nowhere (a smooth outline grown or shrunk) need no sweep.
  if (std::optional<Paths64> apart = BooleanOfApartPaths(paths, nullptr, ClipType::Union, rule)) {
    solution = std::move(*apart);
    // The shortcut is not told of `reverse`, so its rings are turned here; on the other way
    // ReverseSolution does it.
    if (reverse)
      for (Path64& ring : solution) std::reverse(ring.begin(), ring.end());
    return true;
  }
  const auto unite = [&](const Paths64& loops, Paths64& rings) {
    ClipperLib::Paths out;
    try {
      ClipperLib::Clipper clipper;
      clipper.ReverseSolution(reverse);
      // Nothing with area (points and slivers only) unites to nothing; the library would fail.
      if (!clipper.AddPaths(ToLibrary(loops), ClipperLib::ptSubject, true)) {
        rings.clear();
        return true;
      }
      if (!clipper.Execute(ClipperLib::ctUnion, out, ToLibrary(rule))) return false;
    } catch (const ClipperLib::clipperException&) {
      return false;
    }
    rings = FromLibrary(out);
    return true;
  };
  // Many short edges across the page: in strips, joined along the lines between them.
  const std::vector<int64_t> cuts = StripCuts(paths, {});
  if (cuts.empty()) return unite(paths, solution);
  solution.clear();
  for (size_t s = 0; s <= cuts.size(); ++s) {
    // There is one strip more than cuts, the outer two open-ended: cuts 10 and 20 give min to 10,
    // 10 to 20 and 20 to max.
    const int64_t left = s == 0 ? std::numeric_limits<int64_t>::min() : cuts[s - 1];
    const int64_t right = s == cuts.size() ? std::numeric_limits<int64_t>::max() : cuts[s];
    Paths64 strip;
    // Rings of earlier strips stay in `solution` on failure, so a caller must discard it.
    if (!unite(PathsInStrip(paths, left, right), strip)) return false;
    for (Path64& ring : strip) solution.push_back(std::move(ring));
  }
  // The order matters: strips may divide their common line at different points, so vertices go
  // into the edges they lie on first, letting the join match whole edges. The cuts' own points can
  // go only after that.
  PutTouchesIntoEdges(solution);
  JoinAcrossCuts(solution, cuts);
  RemoveCutPoints(solution, cuts);
  return true;
}

}  // namespace clip::bridge
