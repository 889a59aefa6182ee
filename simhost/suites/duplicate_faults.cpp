#include "simhost/suites/duplicate_faults.h"

#include <functional>
#include <vector>

namespace simhost {
namespace {

Point Moved(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }

// The paths of the duplicate's own tree (a shared child is the source's), in walk order.
void ForEachPath(Document& doc, ArtId id, const std::function<void(Art&)>& visit) {
  Art* a = doc.art(id);
  if (a->kind() == ArtKind::Path) visit(*a);
  const std::vector<ArtId> children = a->children();
  for (ArtId child : children) {
    if (doc.art(child) != nullptr && doc.art(child)->parent() == id) ForEachPath(doc, child, visit);
  }
}

void ApplyToText(const DuplicateFaults& f, Document& doc, ArtId source, ArtId duplicate) {
  if (f.keepTextThreaded) doc.Thread(duplicate, source);
  if (f.changeFont) {
    Story* story = doc.story(doc.art(duplicate)->text().story);
    if (story != nullptr && f.changeFont->index < story->chars.size())
      story->chars[f.changeFont->index].font = f.changeFont->font;
  }
}

}  // namespace

void DuplicateFaults::Apply(Document& doc, ArtId source, ArtId duplicate) const {
  const Art* copy = doc.art(duplicate);
  if (copy == nullptr) return;
  if (copy->kind() == ArtKind::TextFrame) ApplyToText(*this, doc, source, duplicate);
  if (shareLastChild) static_cast<void>(doc.ShareLastChild(duplicate, source));
  if (shift.x != 0 || shift.y != 0) {
    ForEachPath(doc, duplicate, [&](Art& path) {
      for (Segment& s : path.segments) {
        s.p = Moved(s.p, shift);
        s.in = Moved(s.in, shift);
        s.out = Moved(s.out, shift);
      }
    });
  }
  if (outHandleShift.x != 0 || outHandleShift.y != 0) {
    bool moved = false;
    ForEachPath(doc, duplicate, [&](Art& path) {
      if (moved || path.segments.empty()) return;
      path.segments.front().out = Moved(path.segments.front().out, outHandleShift);
      moved = true;
    });
  }
  if (afterDuplicate) afterDuplicate(doc, source);
}

}  // namespace simhost
