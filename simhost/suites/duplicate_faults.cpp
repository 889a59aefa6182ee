#include "simhost/suites/duplicate_faults.h"

#include <functional>
#include <vector>

#include "simhost/host.h"

namespace simhost {
namespace {

Point Moved(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }

// The paths of the copy's own tree (a shared child is the source's), in walk order.
void ForEachPath(Document& doc, ArtId id, const std::function<void(Art&)>& visit) {
  Art* a = doc.art(id);
  if (a->kind() == ArtKind::Path) visit(*a);
  const std::vector<ArtId> children = a->children();
  for (ArtId child : children) {
    if (doc.art(child) != nullptr && doc.art(child)->parent() == id) ForEachPath(doc, child, visit);
  }
}

}  // namespace

void ApplyDuplicateFaults(Document& doc, ArtId source, ArtId copy) {
  const DuplicateFaults* faults = Host::Current().FindService<DuplicateFaults>();
  if (faults == nullptr) return;
  // A copy without children has none to share.
  if (faults->shareLastChild) static_cast<void>(doc.ShareLastChild(copy, source));
  const Point shift = faults->shift;
  if (shift.x != 0 || shift.y != 0) {
    ForEachPath(doc, copy, [&](Art& path) {
      for (Segment& s : path.segments) {
        s.p = Moved(s.p, shift);
        s.in = Moved(s.in, shift);
        s.out = Moved(s.out, shift);
      }
    });
  }
  const Point handle = faults->outHandleShift;
  if (handle.x != 0 || handle.y != 0) {
    bool moved = false;
    ForEachPath(doc, copy, [&](Art& path) {
      if (moved || path.segments.empty()) return;
      path.segments.front().out = Moved(path.segments.front().out, handle);
      moved = true;
    });
  }
}

}  // namespace simhost
