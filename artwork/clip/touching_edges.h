// Finds where the input of a boolean operation touches itself: edges with a vertex of another
// edge on them, and the edges at that vertex. Shared vertices, a vertex on another edge and
// collinear overlaps (two collinear edges overlap only where an end of one lies on the other)
// are all found, exactly on the integer grid. The library emits rings the wrong way round only
// along such edges, so an input without them needs no orientation check. Never fails; used
// inside artwork/clip only.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "artwork/clip/types.h"

namespace clip::bridge {

class SegmentGrid;

struct Segment {
  Point64 a, b;
};

// The touching edges of the closed rings of `a` and `b` (b may be null), in no order.
// Consecutive repeated vertices count as one.
std::vector<Segment> TouchingEdges(const Paths64& a, const Paths64* b);

// Where the closed rings of a boolean's answer touch: whether any do (or one touches itself),
// and whether an edge may run along another the other way.
struct Touches {
  bool any = false;
  bool along = false;
};

// Puts every vertex of the rings that lies inside an edge of theirs (of another ring or of its
// own) into that edge, so that rings touching there share a vertex, and tells where they touch.
// The rings are left as they are when none touch.
Touches PutTouchesIntoEdges(Paths64& rings);

// Splits every ring that passes a point more than once into rings that pass it once, as the
// library's strictly simple mode does: walking the ring, each loop from a point to the next
// time the ring comes back to it becomes a ring of its own.
void SplitWhereRingsTouchThemselves(Paths64& rings);

// What each path of a boolean operation's input is to its result, when the paths are apart: no
// two of their edges meet but where one ends and the next begins (no path touches, crosses or
// runs along itself or another). Each path then either bounds the result, with the filled
// side on its left once turned if `turned`, or lies wholly inside or outside it.
struct PathRole {
  bool bounds;
  bool turned;
};

// The roles of the subjects, then the clips (b may be null), or nothing when the paths are not
// apart. Paths of fewer than two distinct points bound nothing. Cells crowded with paths count
// as not apart. With `merge_copies`, copies of a path within the subjects or the clips (the same
// points in the same cyclic order, either way round) count as one path winding as often as they
// do together, and the first of them takes the role (the others bound nothing).
std::optional<std::vector<PathRole>> RolesOfApartPaths(const Paths64& subjects, const Paths64* clips, ClipType type,
                                                     FillRule rule, bool merge_copies = false);

// The result of the operation on paths that are apart (copies of a path merged), as the library
// gives it up to the order of the rings and of their vertices (repeated and collinear vertices
// left out), or nothing when they are not apart.
std::optional<Paths64> BooleanOfApartPaths(const Paths64& subjects, const Paths64* clips, ClipType type, FillRule rule);

// Whether no two edges of the open paths meet but where one ends and the next begins (none
// touches, crosses or runs back along itself or another). Crowded cells count as meeting.
bool PolylinesApart(const Paths64& paths);

// Answers whether a point lies within a unit and a half of any of some segments (a result
// vertex is rounded to the grid, so it may lie beside the input edge it follows).
class NearSegments {
 public:
  explicit NearSegments(std::vector<Segment> segments);
  ~NearSegments();
  bool empty() const;
  bool Near(const Point64& p) const;

 private:
  std::vector<Segment> segments_;
  std::unique_ptr<SegmentGrid> grid_;
};

}  // namespace clip::bridge
