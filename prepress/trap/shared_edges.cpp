#include "prepress/trap/shared_edges.h"

#include <stdexcept>
#include <utility>

#include "artwork/clip/clipper.h"
#include "artwork/geometry/polygon_ops.h"
#include "artwork/geometry/primitives.h"

namespace pexa {
namespace {

// Joins polylines whose ends meet within `reach`, either way round, into as few as possible.
void JoinPieces(clip::PathsD& lines, double reach) {
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t j = i + 1;
    while (j < lines.size()) {
      clip::PathD& line = lines[i];
      clip::PathD& other = lines[j];
      if (PointDistance(line.back(), other.front()) <= reach) {
        line.insert(line.end(), other.begin() + 1, other.end());
      } else if (PointDistance(other.back(), line.front()) <= reach) {
        other.insert(other.end(), line.begin() + 1, line.end());
        line = std::move(other);
      } else {
        ++j;
        continue;
      }
      // The line that moves into place j is tried next.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
}

// Drops end points that lie within `reach` of their neighbour: the stubs where the outline turns
// into the tolerance band of the other region.
void TrimEnds(clip::PathD& line, double reach) {
  size_t first = 0;
  while (line.size() - first >= 3 && PointDistance(line[first], line[first + 1]) <= reach) ++first;
  line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(first));
  while (line.size() >= 3 && PointDistance(line[line.size() - 1], line[line.size() - 2]) <= reach) line.pop_back();
}

}  // namespace

clip::PathsD FindSharedEdges(const clip::PathsD& first, const clip::PathsD& second, double tol) {
  // Each outline as an open polyline that includes its closing edge.
  clip::PathsD opened;
  opened.reserve(first.size());
  for (const clip::PathD& path : first) {
    if (path.empty()) continue;
    opened.push_back(path);
    opened.back().push_back(path.front());
  }
  const clip::PathsD grown = clip::InflatePaths(second, tol, clip::JoinType::Miter, clip::EndType::Polygon, 2.0,
                                                kClipperPrecision, tol / 2);
  clip::ClipperD clipper(kClipperPrecision);
  clipper.AddOpenSubject(opened);
  clipper.AddClip(grown);
  clip::PathsD closed;
  clip::PathsD lines;
  if (!clipper.Execute(clip::ClipType::Intersection, clip::FillRule::NonZero, closed, lines))
    throw std::runtime_error("陷印共边计算失败");
  std::erase_if(lines, [](const clip::PathD& line) { return line.empty(); });
  JoinPieces(lines, 2 * tol);
  for (clip::PathD& line : lines) TrimEnds(line, 4 * tol);
  return lines;
}

}  // namespace pexa
